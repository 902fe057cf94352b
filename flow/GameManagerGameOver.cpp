// After a death: two seconds on the play field, then a restart from the point
// of death while lives last, or the game-over screen with its continue message
// (and in endless mode a revive offer).

#include <cmath>

#include "flow/AdsModify.h"
#include "flow/CrossPlatformManager.h"
#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"

namespace plimo {

namespace {
float Eased(float from, float to, float p) {
    float e = host::Smootherstep(host::Clamp01(p));
    return host::Clamp(from + (to - from) * e, std::min(from, to), std::max(from, to));
}
}  // namespace

host::Routine GameManager::ShowGameoverUI() {
    if (continueButton) continueButton->SetEnabled(false);
    double timer = 0;
    while (timer < GAMEOVER_DELAY) {
        timer += ctx().clock->UnscaledDeltaTime();
        if (timer < GAMEOVER_DELAY) co_await host::NextFrame();
    }
    if (AnalyticsModify* a = Analytics()) {
        if (IsEndlessMode()) a->EndlessGameover(EndlessStage());
        else a->StageGameover(SelectedStage(), SelectedStageStarCount());
    }
    if (SelectedStageStarCount() > 1 && !IsEndlessMode()) {
        // A life to spare in stage mode: straight back into the run behind
        // the fade. The game-over screen is not this death's, so it never
        // shows, not even for the frames before the fade has covered it.
        RestartFromDeathPoint();  // stops this manager's routines, this one included
        co_return;
    }
    constexpr int GAMEOVER = static_cast<int>(UIState::GAMEOVER);
    for (int i = 0; i < UI_STATE_COUNT; ++i)
        if (toggleUI[i]) toggleUI[i]->SetActive(i == GAMEOVER);
    if (SelectedStageStarCount() <= 1) {
        if (gameoverUI[0]) gameoverUI[0]->SetActive(false);
        if (gameoverUI[1]) gameoverUI[1]->SetActive(true);
        for (int k : {1, 2})
            if (gameoverTexts[k]) gameoverTexts[k]->color.a = CONTINUE_ALPHA;
        if (continueButton) continueButton->SetEnabled(true);
    } else {
        if (gameoverUI[0]) gameoverUI[0]->SetActive(isVideoReady && isVideoReady());
        if (gameoverUI[1]) gameoverUI[1]->SetActive(true);
        StartRoutine(ShowContinueMessage());
    }
    if (gameoverTexts[2]) gameoverTexts[2]->object().SetActive(IsEndlessMode());
    BlurIn();
}

host::Routine GameManager::ShowContinueMessage() {
    co_await host::WaitRealSeconds(WS_CONTINUE);
    float p = 0;
    while (p < 1) {
        p += 1.5f * ctx().clock->DeltaTime();
        for (int k : {1, 2})
            if (gameoverTexts[k]) gameoverTexts[k]->color.a = Eased(0, CONTINUE_ALPHA, p);
        co_await host::NextFrame();
    }
    for (int k : {1, 2})
        if (gameoverTexts[k]) gameoverTexts[k]->color.a = CONTINUE_ALPHA;
    if (continueButton) continueButton->SetEnabled(true);
}

void GameManager::SetGameoverUITransparent() { StartRoutine(GameoverUIProcess()); }

host::Routine GameManager::GameoverUIProcess() {
    host::Color c{1, 1, 1, 1};
    auto apply = [&] {
        for (host::ui::Image* img : gameoverImg)
            if (img) img->color = c;
        if (gameoverTexts[0]) gameoverTexts[0]->color = c;
    };
    float p = 0;
    while (p < 1) {
        p += 2.5f * ctx().clock->DeltaTime();
        c.a = Eased(1, CONTINUE_ALPHA, p);
        apply();
        co_await host::NextFrame();
    }
    c.a = CONTINUE_ALPHA;
    apply();
}

void GameManager::GameOverUIInitialize() {
    for (host::ui::Image* img : gameoverImg)
        if (img) img->color = {1, 1, 1, 1};
    if (gameoverTexts[0]) gameoverTexts[0]->color = {1, 1, 1, 1};
    for (int k : {1, 2})
        if (gameoverTexts[k]) gameoverTexts[k]->color = {1, 1, 1, 0};
    if (continueButton) continueButton->SetEnabled(false);
    // The replay panel closed, its button back beside the continue button.
    if (replayContentObj) replayContentObj->SetActive(false);
    if (replayBtnObj) replayBtnObj->SetActive(true);
    if (continueButton) continueButton->object().SetActive(true);
    if (replayShareMask) replayShareMask->SetActive(false);
}

int GameManager::RestartSlot() const {
    // The slot nearest the frog's height (the lower on a tie); the slot past
    // the last placed pattern holds only the goal, so the one below it is used.
    float fy = frog ? frog->object().Position().y : 0;
    int best = 0;
    float bestDiff = INFINITY;
    for (int i = 0; i < static_cast<int>(stage_.Slots().size()); ++i) {
        float diff = std::fabs(stage_.Slots()[i]->Position().y - fy);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = i;
        }
    }
    if (best == static_cast<int>(stage_.Instances().size()) && best > 0) --best;
    return best;
}

void GameManager::RestartFromDeathPoint() {
    SetSelectedStageStarCount(std::max(0, SelectedStageStarCount() - 1));
    if (SelectedStage() <= TUTORIAL_STAGE_MAX && stageProgress <= TUTORIAL_RESTART_PROGRESS) {
        // Early in a tutorial stage: the whole stage again, from the bottom.
        if (fader) fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
        return;
    }
    isRestartFromDeathPoint = true;
    StopAllRoutines();
    StartRoutine(ShowProgressBar());
    float y = TUTORIAL_RESTART_HEIGHT;
    if (SelectedStage() > TUTORIAL_STAGE_MAX && !stage_.Slots().empty()) y = stage_.Slots()[RestartSlot()]->Position().y;
    auto* platform = ctx().slots.Get<CrossPlatformManager>();
    bool tablet = platform && platform->bIsTablet;
    if (frog) frog->object().SetPosition({0, y + (tablet ? 2.5f : 0.0f), 0.1f});
    if (cam) cam->PlaceAt({0, y + (tablet ? 1.5f : 3.0f), -10});
    if (fader) fader->FadeOutAndIn(static_cast<int>(PlayerState::PLAYING));
    isReady = true;
}

void GameManager::WatchRewardAdAndRevive() {
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    bool ready = ads && ads->IsVideoReady();
    if (reviveButton) reviveButton->interactable = ready;
    if (!ads) return;
    // Only a video watched to the end revives; a skip, or one that never
    // reports back, leaves the game-over screen as it is.
    ads->ShowVideos(VideoId::REVIVE_ENDLESS, [this] { RestartFromDeathPoint(); });
}

void GameManager::LogTapToContinueButton() {
    LogKey(AnalyticsKey::WATCH_ADS_GAMEOVER);
    if (!IsEndlessMode()) return;
    if (EndlessStage() > 1) SetEndlessStage(EndlessStage() - 1);
    // The endless run's break: its own interstitial count.
    if (AdsModify* ads = ctx().slots.Get<AdsModify>()) ads->ShowInstal(true);
}

}  // namespace plimo
