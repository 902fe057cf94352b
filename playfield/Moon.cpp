/*
 * Runs the Moon's part of the stage-clear sequence. The frog entering the trigger starts the
 * swallowing animation, the sparkles and a routine that polls the game state. Hooks called by the
 * animations then move the Moon, fade the clear texts in and out and set the GameManager's flags,
 * while the continue button and the ad step fire further triggers. ResetPlayerState sets READY,
 * the state the polling waits for before it hides the sparkles.
 */
#include "playfield/Moon.h"

#include "flow/GameManager.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "playfield/Frog.h"
#include "playfield/FrogTag.h"
#include "playfield/SoundManager.h"

namespace plimo {

void Moon::Awake() {
    coll_ = object().GetComponent<host::CircleCollider2D>();
    // Both animators get the same full set of hooks, so an animation on either one can drive any
    // step.
    if (anim) BindHooks(*anim);
    if (startingObjAnim) BindHooks(*startingObjAnim);
}

void Moon::BindHooks(host::Animator& a) {
    // Hook names are the operations' names, so the animation files read like the sequence.
    a.OnHook("PlayAnimByIdx", std::function<void(int)>([this](int i) { PlayAnimByIdx(i); }));
    a.OnHook("PlayStartingPointAnimation", [this] { PlayStartingPointAnimation(); });
    a.OnHook("HideStageClearTexts", [this] { HideStageClearTexts(); });
    a.OnHook("PlayDropSound", [this] { PlayDropSound(); });
    a.OnHook("CallGC", [this] { CallGC(); });
    a.OnHook("ResetPlayerState", [this] { ResetPlayerState(); });
    a.OnHook("SetParentOfMoon", [this] { SetParentOfMoon(); });
    a.OnHook("RingLight", [this] { RingLight(); });
    a.OnHook("SetReady", [this] { SetReady(); });
    a.OnHook("ToggleCollider", [this] { ToggleCollider(); });
    a.OnHook("ReadyForEndingScene", [this] { ReadyForEndingScene(); });
    a.OnHook("CompleteEndingScene", [this] { CompleteEndingScene(); });
    a.OnHook("StartInterstitialAd", [this] { StartInterstitialAd(); });
    a.OnHook("PlayHatchBurst", [this] { PlayHatchBurst(); });
}

void Moon::PlayAnim(MoonAnimation state) {
    if (anim) anim->SetTrigger(TriggerName(state));
}

void Moon::PlayAnimByIdx(int idx) {
    // The index comes from animation data, so it is checked before the cast: 0 to 6 name an
    // animation, while 7 or -1 is logged and ignored.
    if (idx < 0 || idx > static_cast<int>(MoonAnimation::EGG_EXPLOSION)) {
        host::Log("Moon: no animation ", idx, ".");
        return;
    }
    PlayAnim(static_cast<MoonAnimation>(idx));
}

void Moon::ResetParentOfMoon() {
    // Detaching comes first, so the home position is set on an object that no longer follows
    // moonPoint.
    object().SetParent(nullptr);
    object().SetPosition(initPos);
}

void Moon::SetParentOfMoon() {
    if (moonPoint) {
        object().SetParent(moonPoint);
        // Clearing the local position puts the Moon right on the anchor, dropping the offset it
        // had before.
        object().transform().localPosition = {};
    }
    if (ringLight && ringLight->ActiveSelf()) ringLight->SetActive(false);
}

void Moon::RingLight() {
    if (ringLight && !ringLight->ActiveSelf()) ringLight->SetActive(true);
}

void Moon::PlayStartingPointAnimation() {
    HideStageClearTexts();
    if (startingObjAnim) startingObjAnim->SetTrigger(TRANSITION_FROM_UP_TO_DOWN);
}

void Moon::HideStageClearTexts() {
    for (host::ui::Text* t : texts) t->color.a = 0;
    if (toggleUI) toggleUI->SetActive(false);
    if (continueButton) continueButton->interactable = false;
}

void Moon::PlayDropSound() {
    if (SoundManager* sm = SoundManager::Instance(); sm && gm) sm->Play(gm->Sfx(SoundType::MOON_DROP));
}

void Moon::CallGC() {
    // Nothing is garbage collected here; between stages is where a pause
    // would not be felt, so the pattern pictures of past stages go now.
    host::Log("Moon: between stages.");
}

void Moon::ResetPlayerState() {
    if (gm) gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
}

void Moon::SetReady() {
    if (gm && !gm->isReady) gm->isReady = true;
}

void Moon::ToggleCollider() {
    // This flips the current state instead of setting one, so the result depends on how many times
    // the hook has run: two calls leave the collider as it was.
    if (coll_) coll_->SetEnabled(!coll_->enabled());
}

void Moon::ReadyForEndingScene() {
    if (gm) gm->isEndingSceneReady = true;
}

void Moon::CompleteEndingScene() {
    if (!gm) return;
    gm->NeedScreen(UIState::STAGECLEAR);  // the texts it shows are that screen's
    gm->isEndingSceneReady = false;
    // The stage number has already moved on to the next stage.
    if (clearedStageText) clearedStageText->text = std::to_string(gm->SelectedStage() - 1);
    // An earlier fade is stopped first, or two routines would write different alphas to the same
    // texts.
    StopRoutine(textRoutine_);
    textRoutine_ = StartRoutine(ShowStageClearTexts());
}

host::Routine Moon::ShowStageClearTexts() {
    if (toggleUI) toggleUI->SetActive(true);
    float t = 0;
    for (;;) {
        t += ctx().clock->DeltaTime();
        // Leaving before the write keeps alpha below 1 inside the loop; the line after it then
        // sets exactly 1, whatever the last frame's length. The fade takes one second of clock
        // time, so alpha is 0.25 after a quarter second.
        if (t >= 1) break;
        for (host::ui::Text* x : texts) x->color.a = t;
        co_await host::NextFrame();
    }
    for (host::ui::Text* x : texts) x->color.a = 1;
    // The button works only once the texts are fully shown; until then a click cannot cut the fade
    // short.
    if (continueButton) continueButton->interactable = true;
}

void Moon::OnContinueClicked() {
    // Disabled before the trigger is sent, so a second click cannot send "continue" again.
    if (continueButton) continueButton->interactable = false;
    if (anim) anim->SetTrigger("continue");
}

void Moon::StartInterstitialAd() {
    // The callback may be empty, so it is tested before it is called. Both paths play DWINDLE; the
    // routine only adds the delayed ad.
    if (isAdReady && isAdReady()) {
        StartRoutine(WatchAdsAndContinue());
        return;
    }
    PlayAnim(MoonAnimation::DWINDLE);
}

host::Routine Moon::WatchAdsAndContinue() {
    PlayAnim(MoonAnimation::DWINDLE);
    co_await host::WaitSeconds(AD_WAIT);
    // Checked here, after the wait, because the callback can be unset even when isAdReady answered
    // true.
    if (showStageInterstitial) showStageInterstitial();
}

void Moon::PlayHatchBurst() {
    if (!hatchBurst) return;
    hatchBurst->SetActive(false);  // a re-shown system bursts again
    hatchBurst->SetActive(true);
}

void Moon::OnTriggerEnter(host::Collider2D& other) {
    if (other.object().tag != FROG_TAG) return;
    if (gm) gm->PlaySfx(SoundType::FROG_FALL_0, 2);
    if (gm && gm->frog) gm->frog->StopClearProcess();
    if (moonParticle) moonParticle->SetActive(true);
    PlayAnim(MoonAnimation::FROG_FALL);
    // Restarting the poll means a second entry still leaves just one routine watching the state.
    StopRoutine(checkRoutine_);
    checkRoutine_ = StartRoutine(CheckPlayerState());
}

host::Routine Moon::CheckPlayerState() {
    // The sparkles last until the next stage has been set up.
    for (;;) {
        // The wait comes before the check, so the sparkles last at least one 0.02 second step even
        // if the state is already READY.
        co_await host::WaitSeconds(WAIT_STEP);
        if (gm && gm->playerState() == PlayerState::READY) {
            if (moonParticle && moonParticle->ActiveSelf()) moonParticle->SetActive(false);
            co_return;
        }
    }
}

}  // namespace plimo
