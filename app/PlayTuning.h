#pragma once
// The play field's tuning, read from content/tuning/play.json: the frog's
// body, the camera and the side walls. Every value must lie in a range this
// game plays well in; one outside it (or of the wrong type) keeps the built-in
// value with a line in the log. The ranges also keep every number that reaches
// Box2D or the renderer finite and modest, so a damaged file cannot trip the
// physics' assertions.

#include <string>

namespace plimo {

struct PlayTuning {
    float frogMass = 1, frogGravityScale = 1.6f, frogLinearDrag = 0.05f, frogRadius = 0.48f;
    float frogBounciness = 0.55f, frogFriction = 0.2f;
    float cameraSize = 9.6f, cameraStartY = 7.5f, cameraDamping = 4;
    float wallThickness = 1, wallHeight = 60, wallBounciness = 0.6f;

    // Reads the file; a missing or unreadable one leaves every built-in value.
    static PlayTuning Load(const std::string& path);
    static PlayTuning Parse(const std::string& text, const std::string& file);
};

// Where each value lives in play.json and the range it must lie in.
struct TuningField {
    const char* group;
    const char* key;
    float PlayTuning::*member;
    float lo, hi;
};

inline constexpr TuningField TUNING_FIELDS[] = {
    // (kg) A launch is an impulse, so the mass divides the launch speed.
    {"frog", "mass", &PlayTuning::frogMass, 0.25f, 4},
    // Gravity on the frog as a multiple of the world's; without it the frog never comes down.
    {"frog", "gravityScale", &PlayTuning::frogGravityScale, 0.25f, 5},
    // (1/s) Air drag; above a few the frog stops in mid-air.
    {"frog", "linearDrag", &PlayTuning::frogLinearDrag, 0, 5},
    // (world units) The collider; the picture is 2 units wide, the body about 1.2.
    {"frog", "radius", &PlayTuning::frogRadius, 0.2f, 1.2f},
    // Restitution and friction as Box2D takes them: above 1 a bounce would add energy.
    {"frog", "bounciness", &PlayTuning::frogBounciness, 0, 1},
    {"frog", "friction", &PlayTuning::frogFriction, 0, 1},
    // (world units) Half the view's height; the screens are laid out for about 9.6.
    {"camera", "orthographicSize", &PlayTuning::cameraSize, 5, 20},
    // (world y) Where the view starts, near the egg at the bottom of the first slot.
    {"camera", "startY", &PlayTuning::cameraStartY, -10, 40},
    // (1/s) How fast the camera closes on the frog; it moves by damping x frame time, so this stays below 1/0.02.
    {"camera", "damping", &PlayTuning::cameraDamping, 0.5f, 30},
    // (world units) The walls beside the view; they must cover the whole view height (2 x 20 at most).
    {"walls", "thickness", &PlayTuning::wallThickness, 0.2f, 5},
    {"walls", "height", &PlayTuning::wallHeight, 40, 400},
    {"walls", "bounciness", &PlayTuning::wallBounciness, 0, 1},
};

}  // namespace plimo
