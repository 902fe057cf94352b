#include "flow/CiclularProgress.h"

#include <algorithm>

#include "host/Clock.h"
#include "host/Log.h"

namespace plimo {

void CiclularProgress::Awake() {
    ring_ = object().GetComponent<host::ui::Image>();
    if (!ring_) host::Log("CiclularProgress on '", object().name, "' has no image to fill.");
}

void CiclularProgress::OnEnable() {
    StopRoutine(routine_);
    routine_ = 0;
    progress_ = 0;
    if (ring_) ring_->fillAmount = 0;
    routine_ = StartRoutine(RadialProgress());
}

void CiclularProgress::OnDisable() {
    StopRoutine(routine_);
    routine_ = 0;
}

host::Routine CiclularProgress::RadialProgress() {
    // In floating point: a whole-number rate (1 / 3 == 0) would never fill.
    // A time of 0 or less fills at the first frame.
    const float rate = timeToComplete > 0 ? 1.0f / static_cast<float>(timeToComplete) : 1e9f;
    progress_ = 0;
    while (progress_ < 1) {
        co_await host::NextFrame();
        progress_ += ctx().clock->DeltaTime() * rate;
        if (ring_) ring_->fillAmount = std::min(progress_, 1.0f);
    }
    routine_ = 0;
}

}  // namespace plimo
