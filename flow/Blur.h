#pragma once
// The blur behind the screens: one on the play camera (behind the pause,
// game-over and stage-clear screens) and one on the screen camera (behind the
// screen messages). Each drives one PostBlur, which the renderer applies
// while this component is enabled, and fades a dark overlay with it.
//
// Build it disabled; callers enable it before they animate it. A blurring out
// disables it at its end.

#include <functional>
#include <vector>

#include "flow/PlayerState.h"
#include "host/ui/Ui.h"

namespace plimo {

class Blur : public host::Component {
public:
    static constexpr int MAX_ITERATIONS = 6;
    static constexpr float MAX_SPREAD = 1;
    static constexpr float MAX_ALPHA = 0.2f;   // of the overlay, which is black
    static constexpr float SPEED = 10;          // progress per real second: 0.1 s
    static constexpr float SPEED_GAMEOVER = 5;  // the game-over screen takes its time: 0.2 s
    // The waits between steps: real seconds while no run is set up, the next
    // physics step while the egg waits to be aimed, the next frame otherwise.
    static constexpr double WS = 0.02;
    using WS_FIXED = host::NextPhysicsStep;

    int iterations = 3;      // cone-filter passes
    float blurSpread = 0.6f;  // (reduced pixels) per pass
    host::ui::Image* fader = nullptr;  // the dark overlay shown with the blur

    host::PostBlur* postBlur = nullptr;  // the camera's blur or a canvas's blur behind
    // The screens' raycasters, switched off while an animation runs so that no
    // tap lands on a screen that is still appearing.
    std::vector<host::ui::Canvas*> graphicRayCasters;
    // The run state, which sets the pace; unset, the component behaves as in play (PLAYING).
    std::function<PlayerState()> runState;

    bool IsPlaying() const { return m_IsPlaying; }
    // Blurs in (or out); a request while an animation runs is ignored. The
    // overlay follows the blur out only when `isFadeIn` is set.
    void SetBlur(bool isBlurIncreasing, bool isFadeIn = true);
    // Full blur and overlay at once.
    void SetBlurImmediate();
    // No blur, component off, screens tappable again.
    void ResetBlur();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    host::Routine Animate(bool isBlurIncreasing, bool isFadeIn);
    void Show(float e, bool withOverlay);
    void SetOverlayAlpha(float a);
    void SetRaycasters(bool on);
    void EndAnimation();
    void Apply();
    PlayerState State() const { return runState ? runState() : PlayerState::PLAYING; }

    bool m_IsPlaying = false;
    std::vector<host::RoutineId> m_Animations;  // the running animation, at most one
};

}  // namespace plimo
