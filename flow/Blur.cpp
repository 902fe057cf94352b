#include "flow/Blur.h"

#include <algorithm>
#include <cmath>

#include "host/Clock.h"

namespace plimo {

namespace {
constexpr float PI = 3.14159265358979f;
}

void Blur::SetBlur(bool isBlurIncreasing, bool isFadeIn) {
    if (!m_Animations.empty()) return;
    if (host::RoutineId id = StartRoutine(Animate(isBlurIncreasing, isFadeIn))) m_Animations.push_back(id);
}

void Blur::SetBlurImmediate() {
    if (fader) fader->object().SetAsFirstSibling();
    iterations = MAX_ITERATIONS;
    blurSpread = MAX_SPREAD;
    SetOverlayAlpha(MAX_ALPHA);
    Apply();
}

void Blur::ResetBlur() {
    iterations = 0;
    blurSpread = 0;
    if (postBlur) ++postBlur->generation;
    Apply();
    SetEnabled(false);
    SetRaycasters(true);
}

void Blur::OnEnable() { Apply(); }

void Blur::OnDisable() {
    // Switching the component off ends its routines; an animation cut short
    // must not leave the screens untappable or block the next request.
    if (m_IsPlaying) EndAnimation();
    if (postBlur) {
        postBlur->enabled = false;
        ++postBlur->generation;
    }
}

// Fields set from outside take effect in the next picture.
void Blur::LateUpdate() { Apply(); }

host::Routine Blur::Animate(bool isBlurIncreasing, bool isFadeIn) {
    SetRaycasters(false);
    m_IsPlaying = true;
    const float rate = State() == PlayerState::GAMEOVER ? SPEED_GAMEOVER : SPEED;
    if (isBlurIncreasing && fader) fader->object().SetAsFirstSibling();
    const host::Clock& clock = *ctx().clock;
    float p = 0;
    while (p < 1) {
        p += rate * clock.UnscaledDeltaTime();
        // The last step overshoots 1; past it the blur out's curve turns back up.
        float q = std::min(p, 1.0f);
        float e = isBlurIncreasing ? q * q * q * (q * (6 * q - 15) + 10) : 1 - std::sin(q * PI / 2);
        Show(e, isBlurIncreasing || isFadeIn);
        switch (State()) {
            case PlayerState::DEFAULT: co_await host::WaitRealSeconds(WS); break;
            case PlayerState::READY: co_await WS_FIXED{}; break;
            default: co_await host::NextFrame(); break;
        }
    }
    if (isBlurIncreasing) {
        iterations = MAX_ITERATIONS;
        blurSpread = MAX_SPREAD;
        SetOverlayAlpha(MAX_ALPHA);
        Apply();
        EndAnimation();
    } else {
        iterations = 0;
        blurSpread = 0;
        if (isFadeIn) SetOverlayAlpha(0);
        Apply();
        EndAnimation();
        SetEnabled(false);  // last: it ends this routine
    }
}

void Blur::Show(float e, bool withOverlay) {
    iterations = static_cast<int>(e * MAX_ITERATIONS);
    blurSpread = e * MAX_SPREAD;
    if (withOverlay) SetOverlayAlpha(e * MAX_ALPHA);
    Apply();
}

void Blur::SetOverlayAlpha(float a) {
    if (fader) fader->color = {0, 0, 0, a};
}

void Blur::SetRaycasters(bool on) {
    for (host::ui::Canvas* c : graphicRayCasters)
        if (c) c->raycastersEnabled = on;
}

void Blur::EndAnimation() {
    m_Animations.clear();
    m_IsPlaying = false;
    SetRaycasters(true);
}

void Blur::Apply() {
    if (!postBlur) return;
    postBlur->enabled = ActiveAndEnabled();
    postBlur->iterations = iterations;
    postBlur->spread = blurSpread;
    // Settled at full strength behind a screen: the renderer may show the
    // same blur again until something changes.
    postBlur->still = !m_IsPlaying && iterations == MAX_ITERATIONS;
}

}  // namespace plimo
