#pragma once
// An RGBA picture in memory (straight alpha, 8 bits a channel). Art is drawn
// into images once when it is loaded and then uploaded as textures.

#include <cstdint>
#include <string>
#include <vector>

#include "host/Math.h"

namespace host {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    Color Pixel(int x, int y) const {
        const uint8_t* p = At(x, y);
        return Color::Rgb8(p[0], p[1], p[2], p[3]);
    }
    bool SavePng(const std::string& path) const;
    static bool LoadPng(const std::string& path, Image& out);
};

}  // namespace host
