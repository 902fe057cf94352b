#pragma once
// The sky behind the play field: a gradient that fills the view and clouds
// that drift past slower than the world, so the climb reads as height.

#include <array>
#include <functional>

#include "host/Camera.h"
#include "host/Drawable.h"
#include "playfield/SceneryArt.h"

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
    host::Color cloudTint;     // the theme's colour of the drifting clouds
    // Paints the sky for a gradient; a theme's change of colours repaints it
    // once rather than tinting a whole view of pixels every frame.
    std::function<host::TexturePtr(const scenery::SkyGradient&)> paintSky;

    // (real seconds) A sky already on screen fades into its new colours over this.
    float fadeSeconds = 1.2f;

    const scenery::SkyGradient& Gradient() const { return gradient_; }
    // The sky's colours from now on; repainted only when they change.
    void SetGradient(const scenery::SkyGradient& g);
    // The old sky still showing over the new one.
    bool Fading() const { return fading_ != nullptr; }

    void Update() override;
    void Draw(host::Renderer& r) override;

private:
    scenery::SkyGradient gradient_;  // what `sky` shows
    host::TexturePtr fading_;        // the sky before, fading out
    float fade_ = 0;                 // (real seconds) into the fade
    bool shown_ = false;             // drawn in a frame: a change is seen, not just made
};

}  // namespace plimo
