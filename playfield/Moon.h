#pragma once
// The Moon: the goal character at the top of each stage and the menu's mascot.
// One animation state machine carries its moods — idling in the lobby, the egg
// the frog waits in, growing to receive the frog at the end of a stage,
// swallowing it, shrinking and dropping back to the start. The stage-clear
// sequence is driven by hooks its animations (and the starting point's) call
// at chosen moments; the names below are those hooks.

#include <vector>

#include "host/Animator.h"
#include "host/Physics.h"
#include "host/ui/Ui.h"
#include "playfield/MoonAnimation.h"

namespace plimo {

class RunLink;

class Moon : public host::Component {
public:
    static constexpr host::Vec3 initPos{0, 17.108f, 0};  // home, at the top of the first view
    static constexpr double WAIT_STEP = 0.02;           // (game seconds) between state checks
    static constexpr double AD_WAIT = 1.2;              // (game seconds) after DWINDLE before an ad
    static constexpr const char* TRANSITION_FROM_UP_TO_DOWN = "transitionfromuptodown";

    // ---- scene references ----
    host::Animator* anim = nullptr;
    host::Animator* startingObjAnim = nullptr;
    host::Object* moonPoint = nullptr;     // the anchor the Moon rides on during the ending
    host::Object* moonParticle = nullptr;  // sparkles while the frog is swallowed
    host::Object* toggleUI = nullptr;      // the panel of the stage-clear texts
    host::ui::Text* clearedStageText = nullptr;
    host::Object* ringLight = nullptr;
    std::vector<host::ui::Text*> texts;    // faded in together
    host::ui::Button* continueButton = nullptr;
    host::Object* hatchBurst = nullptr;    // shell crumbs thrown when the frog hatches
    // Whether an interstitial or full-screen video could be shown now, and the
    // ad policy's stage-mode opportunity; both empty until ads exist.
    std::function<bool()> isAdReady;
    std::function<void()> showStageInterstitial;

    host::CircleCollider2D* coll() const { return coll_; }

    // ---- called from code ----
    void PlayAnim(MoonAnimation state);
    void ResetParentOfMoon();
    // The stage-clear screen's continue button: the Moon sends the player on.
    void OnContinueClicked();

    // ---- animation hooks ----
    void PlayAnimByIdx(int idx);
    void PlayStartingPointAnimation();
    void HideStageClearTexts();
    void PlayDropSound();
    void CallGC();
    void ResetPlayerState();
    void SetParentOfMoon();
    void RingLight();
    void SetReady();
    void ToggleCollider();
    void ReadyForEndingScene();
    void CompleteEndingScene();
    void StartInterstitialAd();
    void PlayHatchBurst();

    bool IsCheckingPlayerState() const { return IsRoutineRunning(checkRoutine_); }

    void Awake() override;
    void OnTriggerEnter(host::Collider2D& other) override;

private:
    host::Routine CheckPlayerState();
    host::Routine ShowStageClearTexts();
    host::Routine WatchAdsAndContinue();
    void BindHooks(host::Animator& a);
    RunLink* run() const;

    host::CircleCollider2D* coll_ = nullptr;
    host::RoutineId checkRoutine_ = 0;
    host::RoutineId textRoutine_ = 0;
};

}  // namespace plimo
