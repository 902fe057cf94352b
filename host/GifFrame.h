#pragma once
// One recorded replay frame, kept small: its own palette and its indices,
// deflated. A 360 x 640 frame is 230 400 indices, which deflate to a few tens
// of kilobytes for the game's flat, smooth art; 150 of them stay far below
// what 150 frames of raw RGBA (138 MB at that size) would take.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/GifQuantizer.h"

namespace host {

struct PackedFrame {
    int width = 0, height = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB, up to 256
    std::vector<uint32_t> counts;   // pixels of each palette entry
    std::vector<uint8_t> deflated;  // the indices, zlib-compressed
    size_t Bytes() const { return sizeof(PackedFrame) + palette.size() * 8 + deflated.size(); }
};

PackedFrame PackFrame(const QuantizedFrame& q, int width, int height);
// The frame's indices back; false when the packed data is damaged.
bool UnpackIndices(const PackedFrame& f, std::vector<uint8_t>& indices);
// The frame as ARGB pixels (opaque), width * height; false when damaged.
bool UnpackArgb(const PackedFrame& f, std::vector<uint32_t>& argb);

}  // namespace host
