/*
 * Enabling starts a routine that turns elapsed time into the ring's size and opacity frame by
 * frame, with scale zero as its hidden state.
 */
#include "playfield/RingLight.h"

#include <cmath>

#include "host/Clock.h"
#include "playfield/RunLink.h"

namespace plimo {

void RingLight::OnEnable() { wave_ = StartRoutine(Wave()); }

void RingLight::OnDisable() {
    wave_ = 0;
    Show(0, 1);
}

void RingLight::Show(float scale, float alpha) {
    object().transform().localScale = UNIT_SCALE * scale;
    if (ringSprite) ringSprite->color = {1, 1, 1, alpha};
}

host::Routine RingLight::Wave() {
    constexpr float PI = 3.14159265f;
    Show(0, 1);
    float t = 0;
    for (;;) {
        RunLink* run = ctx().slots.Get<RunLink>();
        // While the egg isn't ready, t stands still, so a pulse under way freezes and later
        // resumes.
        if (run && !run->EggReady()) {
            co_await host::NextFrame();
            continue;
        }
        if (t >= 1) {
            t = 0;
            Show(0, 1);
            co_await host::WaitSeconds(REST);
            // Tested only at scale zero, so ending here leaves no ring showing.
            if (run && run->RunState() == PlayerState::PLAYING) co_return;
            co_await host::NextFrame();
            continue;
        }
        t += ctx().clock->DeltaTime();
        // Quick to swell, slow to fade; a little ahead, so it never starts from nothing.
        float e = host::Clamp01(std::sin(t * PI / 2) + 0.075f);
        // At t = 0.5, e is about 0.78: scale 1.96, alpha 0.22. From about t = 0.75 e is clamped to
        // 1, fully faded.
        Show(host::Lerp(0.0f, MAX_SCALE, e), host::Lerp(1.0f, 0.0f, e));
        co_await host::NextFrame();
    }
}

}  // namespace plimo
