#pragma once
// Drawing helpers for the contact sheets the gallery tools write: pictures
// composed onto one big image to look at by eye.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/Image.h"
#include "host/Math.h"

namespace plimo::sheet {

// Straight-alpha "over", as the renderer blends a texture.
inline void Blit(host::Image& dst, const host::Image& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* s = src.At(x, y);
            uint8_t* d = dst.At(dx, dy);
            float sa = s[3] / 255.0f, da = d[3] / 255.0f, oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
}

// An opaque rectangle shaded from `top` to `bottom`, clipped to the image.
inline void FillRect(host::Image& img, int x0, int y0, int w, int h, host::Color top, host::Color bottom) {
    for (int y = std::max(0, y0); y < y0 + h && y < img.height; ++y) {
        host::Color c = host::Lerp(top, bottom, h > 1 ? static_cast<float>(y - y0) / (h - 1) : 0);
        for (int x = std::max(0, x0); x < x0 + w && x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
        }
    }
}

}  // namespace plimo::sheet
