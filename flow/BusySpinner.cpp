/*
 * Adds each frame's unscaled turn to the angle, which fmod keeps under 360 degrees either way.
 */
#include "flow/BusySpinner.h"

#include <cmath>

#include "host/Clock.h"
#include "host/Object.h"

namespace plimo {

void BusySpinner::Update() {
    float& r = object().transform().localRotation;
    r = std::fmod(r + degreesPerSecond * ctx().clock->UnscaledDeltaTime(), 360.0f);
}

}  // namespace plimo
