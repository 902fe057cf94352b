#include "host/Clock.h"

#include <algorithm>

namespace host {

void Clock::BeginFrame(double realDt) {
    realDt = std::clamp(realDt, 0.0, MAX_FRAME_TIME);
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    unscaledTime_ += realDt;
    double scaled = realDt * std::max(0.0f, timeScale);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
    stepsThisFrame_ = 0;
}

bool Clock::TakePhysicsStep() {
    if (fixedDeltaTime <= 0) return false;
    // A tiny tolerance keeps float rounding from dropping a step that should fit
    // (0.05 x 0.02 is not exact in binary).
    if (accumulator_ + 1e-9 < fixedDeltaTime) return false;
    if (stepsThisFrame_ >= MAX_PHYSICS_STEPS_PER_FRAME) {
        accumulator_ = 0;  // drop what cannot be caught up
        return false;
    }
    accumulator_ -= fixedDeltaTime;
    if (accumulator_ < 0) accumulator_ = 0;
    ++stepsThisFrame_;
    ++physicsSteps_;
    return true;
}

}  // namespace host
