/*
 * Turns a column of prizes past a window by a single position and reports the end of the spin
 * through two callbacks. Run plays a list of legs, each a straight travel in real time, and
 * SetPosition lays out the prizes for each step. Finish is the one way a spin ends, whether Run
 * reaches its end, a new spin starts or the screen is disabled, and it calls the closing callback
 * once.
 */
#include "flow/RewardReel.h"

#include <algorithm>
#include <cmath>

#include "host/Clock.h"

namespace plimo {

namespace ui = host::ui;

void RewardReel::SetPosition(float p) {
    // Rounds to the nearest quarter, so the tick comes when the nearest rest place changes: 0.65
    // rounds to 3 and 0.60 to 2, which is one tick.
    int before = static_cast<int>(std::floor(position_ * 4 + 0.5f));
    position_ = p;
    int after = static_cast<int>(std::floor(position_ * 4 + 0.5f));
    if (before != after && onTick) onTick();
    for (const Item& it : items) {
        // Offset from the window's middle in prizes, wrapped into [-2, 2).
        float d = (position_ - it.stop) * 4;
        // At position 0 the prize with stop 1 has d = -4, and the wrap makes it 0. Positions 0 and
        // 1 therefore look the same, and a leg can start at 1 again without a visible jump.
        d -= 4 * std::floor((d + 2) / 4);
        auto* rt = it.obj->GetComponent<ui::RectTransform>();
        if (rt) rt->anchoredPosition.y = d * itemSpacing;
        float away = std::fabs(d);
        bool shown = away < 1.6f;
        it.obj->SetActive(shown);
        if (!shown) continue;
        float s = 1.0f - 0.3f * std::min(away, 1.0f);
        it.obj->transform().localScale = {s, s, 1};
        if (auto* g = it.obj->GetComponent<ui::CanvasGroup>()) g->alpha = std::clamp(1.3f - away, 0.0f, 1.0f);
    }
}

void RewardReel::Spin(float stop, std::function<void()> landed, std::function<void()> done) {
    StopAllRoutines();
    // This must come before the new callbacks are stored, or the old spin's ending would call the
    // new one's.
    Finish();  // a spin still going ends first
    landed_ = std::move(landed);
    done_ = std::move(done);
    spinning_ = true;
    StartRoutine(Run(stop));
}

host::Routine RewardReel::Run(float stop) {
    struct Leg {
        float from, to, seconds;
    };
    std::vector<Leg> legs;
    for (int i = 0; i < 5; ++i) legs.push_back({1, 0, 0.6f});
    for (int i = 0; i < 2; ++i) legs.push_back({1, 0, 1.0f});
    legs.push_back({1, stop, 1.5f});
    const host::Clock* clock = ctx().clock;
    for (const Leg& leg : legs) {
        SetPosition(leg.from);
        float t = 0;
        while (t < leg.seconds) {
            co_await host::NextFrame();
            t += clock ? static_cast<float>(clock->UnscaledDeltaTime()) : 1.0f / 60;
            SetPosition(leg.from + (leg.to - leg.from) * std::min(1.0f, t / leg.seconds));
        }
    }
    if (auto landed = std::move(landed_)) {
        landed_ = nullptr;
        landed();
    }
    // The prize in the window swells once as it is paid.
    host::Object* won = nullptr;
    for (const Item& it : items)
        if (std::fabs(it.stop - stop) < 1e-3f) won = it.obj;
    const float PULSE = 0.5f;
    for (float t = 0; won && t < PULSE;) {
        co_await host::NextFrame();
        t += clock ? static_cast<float>(clock->UnscaledDeltaTime()) : 1.0f / 60;
        float k = 1 + 0.25f * std::sin(3.14159265f * std::min(1.0f, t / PULSE));
        won->transform().localScale = {k, k, 1};
    }
    co_await host::WaitRealSeconds(1.5 - PULSE);
    Finish();
}

void RewardReel::Finish() {
    if (!spinning_) return;
    // Cleared before the callback runs, so a callback that disables the screen finds nothing left
    // to finish.
    spinning_ = false;
    landed_ = nullptr;  // the prize was paid before the spin; only its show is skipped
    if (auto done = std::move(done_)) {
        done_ = nullptr;
        done();
    }
}

void RewardReel::OnDisable() { Finish(); }

}  // namespace plimo
