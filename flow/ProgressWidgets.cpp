/*
 * Drives two ring images through their fill amount. The countdown ring runs as a routine that
 * enabling starts and disabling stops, so the game manager hears of its end only when it ran out
 * while shown. The other ring eases towards a target each frame and places its handle by the same
 * value.
 */
#include "flow/ProgressWidgets.h"

#include <cmath>

#include "flow/GameManager.h"
#include "host/Clock.h"

namespace plimo {

void ProgressRadial::Awake() {
    if (!radialImg) radialImg = object().GetComponent<host::ui::Image>();
}

void ProgressRadial::OnEnable() {
    // Every showing starts full again.
    StopRoutine(routine_);
    routine_ = StartRoutine(RadialProgress());
}

void ProgressRadial::OnDisable() { StopRoutine(routine_); }

host::Routine ProgressRadial::RadialProgress() {
    if (radialImg) radialImg->fillAmount = PERC_MAX;
    // With 3 seconds the ring loses a third per second; a time of 0 or below makes the rate so
    // large that the first frame with any time in it ends the countdown.
    float rate = timeToComplete > 0 ? 1 / timeToComplete : 1e9f;
    float progress = 0;
    while (progress < 1) {
        progress += ctx().clock->UnscaledDeltaTime() * rate;
        if (radialImg) radialImg->fillAmount = std::max(0.0f, PERC_MAX - progress);
        co_await host::NextFrame();
    }
    if (GameManager* gm = ctx().slots.Get<GameManager>()) gm->SetGameoverUITransparent();
}

void CircleProgress::Start() {
    if (auto* rt = fillImg ? fillImg->object().GetComponent<host::ui::RectTransform>() : nullptr)
        _fillRadius = rt->sizeDelta.x / 2;
}

void CircleProgress::Update() {
    // A target of 0 or below, as at the start, leaves the value where SetProgress put it.
    if (_targetProgress > 0) progressValue = host::Lerp(progressValue, _targetProgress, ctx().clock->DeltaTime());
    if (fillImg) fillImg->fillAmount = progressValue;
    if (handleTrs && fillImg) {
        auto* fillRt = fillImg->object().GetComponent<host::ui::RectTransform>();
        host::Vec2 base = fillRt ? fillRt->anchoredPosition : host::Vec2{};
        float a = 2 * host::PI * progressValue;
        // From the right of the ring, clockwise.
        handleTrs->anchoredPosition = base + host::Vec2{_fillRadius * std::cos(a), -_fillRadius * std::sin(a)};
    }
}

}  // namespace plimo
