#pragma once
// A ring of light that swells out of the egg and fades, again and again,
// while the stage waits for the first launch: here is where to aim from.
// The Moon shows and hides its object; after the launch it finishes the
// pulse it is in, rests a second, and stops.

#include "host/Component.h"
#include "host/Drawable.h"

namespace plimo {

class RingLight : public host::Component {
public:
    static constexpr host::Vec3 ZERO_SCALE{0, 0, 0};
    static constexpr host::Vec3 UNIT_SCALE{1, 1, 1};
    static constexpr float MAX_SCALE = 2.5f;     // of the picture, at the end of a pulse
    static constexpr double REST = 1.0;          // (game seconds) between pulses
    host::SpriteRenderer* ringSprite = nullptr;  // the light's picture, on this object

    bool IsWaving() const { return IsRoutineRunning(wave_); }

    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine Wave();
    void Show(float scale, float alpha);
    host::RoutineId wave_ = 0;
};

}  // namespace plimo
