#pragma once
// The sky behind the play field: a gradient that fills the view and clouds
// that drift past slower than the world, so the climb reads as height.

#include <array>

#include "host/Camera.h"
#include "host/Drawable.h"

namespace plimo {

class SkyBackdrop : public host::Drawable {
public:
    host::Camera* cam = nullptr;
    host::TexturePtr sky;
    std::array<host::TexturePtr, 3> clouds;
    static constexpr std::array<float, 3> CLOUD_WIDTHS{3.0f, 3.8f, 4.6f};  // (world units) per picture
    float parallax = 0.55f;    // share of the camera's climb the clouds follow
    float cloudSpacing = 5.5f; // (world units between cloud rows)
    float drift = 0.12f;       // (world units per game second, sideways)
    bool drawSky = true;       // the gradient (the backmost layer)
    bool drawClouds = true;    // the drifting clouds (in front of the far scenery)

    void Draw(host::Renderer& r) override;
};

}  // namespace plimo
