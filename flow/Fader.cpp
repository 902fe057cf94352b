/*
 * Runs one coroutine that raises the image's alpha to 1, asks the game manager for the new state
 * and lowers the alpha again. The playing flag spans both halves, so a request made meanwhile is
 * dropped, not queued.
 */
#include "flow/Fader.h"

#include "flow/GameManager.h"
#include "host/Clock.h"

namespace plimo {

void Fader::Awake() {
    if (!fadeImage) fadeImage = object().GetComponent<host::ui::Image>();
}

void Fader::ResetFader() {
    if (fadeImage) fadeImage->color = RESET_COLOR;
}

void Fader::FadeOutAndIn(int dest) {
    if (isPlaying) return;
    object().SetAsLastSibling();
    if (object().ActiveInHierarchy()) StartRoutine(PlayFadeOutAndIn(dest));
}

host::Routine Fader::PlayFadeOutAndIn(int dest) {
    // Picked before the state changes, so a fade begun in GAMEOVER keeps 0.25 s for both halves.
    double fadeTime = gm && gm->playerState() == PlayerState::GAMEOVER ? FADE_TIME_GAMEOVER : FADE_TIME;
    isPlaying = true;
    // While it fades nothing behind it can be pressed.
    if (fadeImage) fadeImage->raycastTarget = true;
    auto setAlpha = [this](float a) {
        if (fadeImage) fadeImage->color.a = a;
    };
    double t = 0;
    while (t < 1) {
        // Unscaled time keeps the fade moving while a pause holds the time scale at zero. With 0.5
        // s, a 0.1 s frame adds 0.2.
        t += ctx().clock->UnscaledDeltaTime() / fadeTime;
        setAlpha(static_cast<float>(std::min(t, 1.0)));
        if (t < 1) co_await host::NextFrame();
    }
    setAlpha(1);
    if (gm) {
        switch (dest) {
            case static_cast<int>(PlayerState::PLAYING): gm->SetStateByIdx(dest); break;
            case static_cast<int>(PlayerState::READY):
                gm->SetStateByIdx(dest);
                while (gm->IsGameOver()) co_await host::NextFrame();
                break;
            case static_cast<int>(PlayerState::DEFAULT):
                // Entering DEFAULT starts the Moon's lobby idle; the black holds until the Moon
                // reports it.
                gm->SetStateByIdx(dest);
                while (!gm->IsMoonPlayingLobbyIdle()) co_await host::NextFrame();
                break;
            default: break;
        }
    }
    t = 0;
    while (t < 1) {
        t += ctx().clock->UnscaledDeltaTime() / fadeTime;
        setAlpha(static_cast<float>(std::max(0.0, 1 - t)));
        if (t < 1) co_await host::NextFrame();
    }
    setAlpha(0);
    object().SetAsFirstSibling();
    if (fadeImage) fadeImage->raycastTarget = false;
    isPlaying = false;
}

}  // namespace plimo
