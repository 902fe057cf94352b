#pragma once
// Pictures of the pattern pieces, drawn once per kind, look and size at the
// density they are shown at, and shared by every copy.

#include <map>
#include <string>
#include <tuple>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Renderer.h"

namespace plimo {

class PatternArt {
public:
    PatternArt(host::Renderer* renderer, float pixelsPerUnit) : renderer_(renderer), ppu_(pixelsPerUnit) {}
    host::TexturePtr Get(const std::string& kind, const std::string& look, host::Vec2 size);
    // A piece of `size` world units drawn into w x h pixels.
    static host::Image Draw(const std::string& kind, const std::string& look, host::Vec2 size, int w, int h);

private:
    host::Renderer* renderer_;
    float ppu_;
    std::map<std::tuple<std::string, std::string, int, int>, host::TexturePtr> cache_;
};

}  // namespace plimo
