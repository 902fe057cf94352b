#pragma once
// The screen the game believes it runs on, in pixels (portrait). Camera,
// layout and recorder rules read it; the window only shows a scaled picture.

namespace host {

struct Screen {
    int width = 1080;
    int height = 1920;
    float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 0.5625f; }
};

}  // namespace host
