#pragma once
// Our colour quantiser for the replay GIF: median cut over a colour
// histogram, no dithering (the replay is small and moving; dither noise
// would only make the file larger and the LZW slower).
//
// Colours are packed 0x00RRGGBB (the alpha byte of an ARGB pixel is ignored).
//
// A frame is quantised on its own as it is recorded, to its own palette of up
// to 256 colours and one index a pixel; at saving, the frames' palettes,
// weighted by how many pixels use each entry, are cut once more into the
// file's one global palette, and each frame's indices are remapped through a
// 256-entry table. The expensive part (the histogram and the per-pixel
// mapping) is therefore done once per frame on the recorder's worker, and the
// save itself is a table lookup per pixel plus the LZW.

#include <cstdint>
#include <vector>

namespace host {

struct ColorPoint {
    uint32_t rgb = 0;     // 0x00RRGGBB
    uint32_t weight = 0;  // pixels of this colour
};

// Up to `maxColors` colours for the points, and for each point the index of
// its colour (`assignment`, one per point, in the same order). Each colour is
// the weighted mean of the points it stands for.
std::vector<uint32_t> MedianCut(const std::vector<ColorPoint>& points, int maxColors,
                                std::vector<uint8_t>* assignment = nullptr);

// The palette entry nearest to `rgb` (squared distance in RGB).
int NearestColor(const std::vector<uint32_t>& palette, uint32_t rgb);

struct QuantizedFrame {
    std::vector<uint32_t> palette;  // up to 256 colours
    std::vector<uint32_t> counts;   // pixels of each palette entry
    std::vector<uint8_t> indices;   // width * height
};

// `quality` is the speed knob: the histogram looks at one pixel in `quality`
// (1 looks at every pixel, 30 at one in thirty), spread over rows and columns;
// every pixel is still mapped to its nearest colour. Values outside 1..30 are
// clamped.
static constexpr int GIF_QUALITY_MIN = 1, GIF_QUALITY_MAX = 30;
QuantizedFrame QuantizeFrame(const uint32_t* pixels, int width, int height, int quality);

}  // namespace host
