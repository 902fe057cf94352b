#pragma once
// The full-screen fade in front of every screen: to black, a run state is
// entered behind it, back from black. Restarts, stage picks, the endless
// start and screen buttons go through it so the change is never seen. The
// game manager owns it (GameManager::fader) and is the run it changes.

#include <functional>

#include "host/ui/Ui.h"

namespace plimo {

class GameManager;

class Fader : public host::Component {
public:
    static constexpr host::Color RESET_COLOR{0, 0, 0, 0};
    static constexpr double FADE_TIME = 0.5;           // (real seconds) each way
    static constexpr double FADE_TIME_GAMEOVER = 0.25;  // from the game-over screen

    host::ui::Image* fadeImage = nullptr;
    GameManager* gm = nullptr;  // whose state it changes behind the black

    bool IsPlaying() const { return isPlaying; }
    // Fades out, enters `destPlayerState` (a PlayerState value; others change
    // nothing), fades back in. Ignored while a fade runs or while hidden.
    void FadeOutAndIn(int destPlayerState);
    void ResetFader();

    void Awake() override;

private:
    host::Routine PlayFadeOutAndIn(int dest);
    bool isPlaying = false;
};

}  // namespace plimo
