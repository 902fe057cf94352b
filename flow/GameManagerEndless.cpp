// Endless mode: open from stage 9, a floor after another, each rebuilt from
// the pattern pools when the frog crosses the goal line; the best floor is kept.

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Timers.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"

namespace plimo {

void GameManager::OnPlayEndlessBtnClick() {
    if (currStage >= ENDLESS_UNLOCK_STAGE) {
        SetSelectedStage(ENDLESS_FIRST_STAGE);
        SetEndlessStage(1);
        SetEndlessMode(true);
        if (AnalyticsModify* a = Analytics()) a->EndlessEnter(1);
        if (fader) fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
        return;
    }
    if (!endlessCannotTipObj) return;
    endlessCannotTipObj->SetActive(true);
    host::Object* tip = endlessCannotTipObj;
    ctx().timers->After(1.5, [tip] { tip->SetActive(false); });
}

void GameManager::SetEndlessCircle() {
    SetEndlessStage(EndlessStage() + 1);
    SetSelectedStage(SelectedStage() + 1);
    SetSelectedStageStarCount(2);  // lives back for the new floor
    // The frog and the view go down to the floor's entry before the floor is
    // built: pieces measure the view they are made in (a falling rock stops a
    // little below its bottom edge), and built under the old top of the climb
    // every rock of the new floor would already lie below its end and never fall.
    if (endlessModeCirclePoint) {
        host::Vec2 entry = endlessModeCirclePoint->Position().xy();
        if (frog) frog->SetFrogPos(entry);
        if (cam) cam->SetCamPos(entry);
    }
    ResetPatterns();
    SetPatterns();
    // The floor number itself sets the theme here (a stage uses its number minus one).
    bgIdx = (EndlessStage() / BG_CHANGE_INTERVAL) % BG_CHANGE_PERIOD;
    SetStageColor(bgIdx);
    RefreshStageText();
    int best = StoredInt(TimeCtrlKey::EndlessBestStage, 1);
    if (best < EndlessStage()) {
        best = EndlessStage();
        SetStoredInt(TimeCtrlKey::EndlessBestStage, best);
    }
    if (endlessBestStageText) endlessBestStageText->SetTerm("EndlessStageBest", {std::to_string(best)});
    if (AnalyticsModify* a = Analytics()) a->EndlessEnter(EndlessStage());
    SavePlayerData();
}

void GameManager::GoToEndlessPauseTip() {
    if (!prefs || prefs->GetInt(GO_TO_ENDLESS_PAUSE_TIP, 0) != 0) return;
    prefs->SetInt(GO_TO_ENDLESS_PAUSE_TIP, 1);
    prefs->Flush();
    ctx().timers->After(0.5, [this] {
        NeedScreen(UIState::PAUSE);
        if (pauseTipText) pauseTipText->SetTerm("STAR_ENOUGHT_ENDLESS");
        SetState(PlayerState::PAUSING);
    });
}

}  // namespace plimo
