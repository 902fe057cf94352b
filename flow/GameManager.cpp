#include "flow/GameManager.h"
#include "host/GifRecorder.h"
#include "flow/AdsModify.h"

#include <algorithm>
#include <cmath>

#include "flow/FreeSkinTutorial.h"
#include "flow/JumpTutorial.h"
#include "flow/ProgressWidgets.h"
#include "flow/StarFrogReward.h"
#include "flow/ToggleObjects.h"
#include "flow/TimeController.h"
#include "host/Localization.h"

#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "host/Timers.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "playfield/SoundManager.h"
#include "progression/StageStars.h"
#include "services/VoskSDK.h"

namespace plimo {

GameManager::GameManager() { ListenToInventory(); }

GameManager::~GameManager() = default;

void GameManager::Awake() {
    // Until the save is read in Start the player counts as new, on stage 1.
    selectedStage_ = currStage;
    AddPatternsFromAssetBundles();
    InitializeLanguage();
    UpdateCurrStageProgress();
    if (cam) {
        if (auto* c = cam->object().GetComponent<host::Camera>()) {
            screenHeightHalf = c->orthographicSize;
            screenWidthHalf = screenHeightHalf * 0.5625f;
        }
    }
}

void GameManager::Start() {
    SetTimeScale(ORIGIN_SCALE_FACTOR, FIXED_TIME_OFFSET);
    LoadPlayerData();
    UpdateSkinCount();
    UpdateSelectedSkinIdx();
    // The theme is the one of the furthest stage unlocked, which only the save
    // knows: worked out before it, a returning player would see stage 1's.
    bgIdx = ((currStage - 1) / BG_CHANGE_INTERVAL) % BG_CHANGE_PERIOD;
    SetStageColor(bgIdx);
    // The game begins in DEFAULT without a state change: only the menu is shown.
    ShowUI(UIState::MAINMENU);
    ListenToRemoteConfiguration();
    // The banner comes a little after the start, once the ad library has had
    // a moment to fill it.
    ctx().timers->After(BANNER_DELAY, [this] {
        if (AdsModify* ads = ctx().slots.Get<AdsModify>()) ads->ShowBanner();
    });
    SetupReplay();
}

void GameManager::ListenToRemoteConfiguration() {
    vosk_ = ctx().slots.Get<VoskSDK>();
    if (!vosk_) return;
    voskListener_ = vosk_->OnJsonComplete.Add([this] {
        if (auto* tc = ctx().slots.Get<TimeController>()) {
            std::string all = vosk_->getConfigJson();
            tc->SetDefaultLoadData(&all);
        }
    });
}

void GameManager::OnDestroy() {
    *replayAlive_ = false;
    if (vosk_) vosk_->OnJsonComplete.Remove(voskListener_);
    vosk_ = nullptr;
}

void GameManager::SetTimeScale(float scale, float fixedStep) {
    host::Clock& c = *ctx().clock;
    c.timeScale = scale;
    c.fixedDeltaTime = fixedStep;
}

// ---- state machine -----------------------------------------------------------

void GameManager::SetState(PlayerState state) {
    // The screen a state writes to exists before the state's first write.
    switch (state) {
        case PlayerState::READY:
        case PlayerState::PLAYING: NeedScreen(UIState::INGAME); break;
        case PlayerState::PAUSING: NeedScreen(UIState::PAUSE); break;
        case PlayerState::GAMEOVER: NeedScreen(UIState::GAMEOVER); break;
        case PlayerState::STAGECLEAR: NeedScreen(UIState::STAGECLEAR); break;
        default: break;
    }
    if (state == PlayerState::PAUSING) return EnterPausing();
    if (state == PlayerState::PLAYING) return EnterPlaying();
    _playerState = state;
    switch (state) {
        case PlayerState::READY: EnterReady(); break;
        case PlayerState::GAMEOVER: EnterGameOver(); break;
        case PlayerState::STAGECLEAR: EnterStageClear(); break;
        case PlayerState::DEFAULT: EnterDefault(); break;
        default: break;  // NONE changes nothing more
    }
}

void GameManager::SetStateByIdx(int i) {
    if (i < 0 || i > 5) return;
    SetState(static_cast<PlayerState>(i));
}

void GameManager::EnterPausing() {
    // A second pause (back key, lost focus, a timer) while paused only shows the
    // pause screen again: remembering PAUSING as the state to return to would
    // make every resume pause once more.
    if (_playerState == PlayerState::PAUSING) {
        ShowUI(UIState::PAUSE);
        return;
    }
    isPaused = true;
    prevState = _playerState;
    _playerState = PlayerState::PAUSING;
    ShowUI(UIState::PAUSE);
    if (frog) frog->StoreCurrVelocity();
    isSlowMotion = false;
    ctx().clock->timeScale = ZERO_SCALE_FACTOR;  // the physics step is left as it was
}

void GameManager::EnterPlaying() {
    if (_playerState == PlayerState::DEFAULT) {
        ShowUI(UIState::MAINMENU);
        return;
    }
    _playerState = PlayerState::PLAYING;
    if (gifRecorder) gifRecorder->Record();
    isPlayedGif = false;
    shareGifUrl.clear();
    savedGifPath.clear();
    if (addtionUi) addtionUi->SetActive(false);
    if (tutorialAnim) tutorialAnim->SetActive(false);
    isTutorialPause = SelectedStage() == 1;
    if (isTutorialPause && !isEditMode && jumpTutorial) jumpTutorial->TutorialJump();
    ShowUI(UIState::INGAME);
    if (isLaunched && !isRestartFromDeathPoint) {
        isPaused = false;
        StartRoutine(Restore());
        if (frog) frog->ResetFiring();
    } else if (isRestartFromDeathPoint) {
        isGameOver = false;
        ResetDieParticle();
        if (frog) {
            frog->object().SetActive(true);
            frog->TogglePointer(true);
            frog->RestartFrogInDeathPoint();
        }
        // The world waits in slow motion for the next aim; isSlowMotion stays
        // false, so that aim's release returns to normal speed.
        SetTimeScale(SLOW_MOTION_FACTOR, SLOW_MOTION_FACTOR * FIXED_TIME_OFFSET);
        isRestartFromDeathPoint = false;
        GameOverUIInitialize();
    }
}

void GameManager::GetFreeRandomSkinTutorialSequence() {
    if (freeSkinTutorial) freeSkinTutorial->GetFreeRandomSkinTutorialSequence();
}

void GameManager::SetFreeRandomSkinTutorialSignal(int signal) {
    if (freeSkinTutorial) freeSkinTutorial->SetFreeRandomSkinTutorialSignal(signal);
}

void GameManager::EnterReady() {
    if (currStage == 8 && SelectedStage() == 8 && prefs && prefs->GetInt("IS_SHOW_TUTORIAL_STAR_FROG", 0) == 0) {
        prefs->SetInt("IS_SHOW_TUTORIAL_STAR_FROG", 1);
        prefs->Flush();
        ctx().timers->After(1.0, [this] { ShowUI(UIState::TUTORIAL_STAR_FROG); });
    }
    if (currStage == FreeSkinTutorial::STAGE && SelectedStage() == FreeSkinTutorial::STAGE && !IsEndlessMode())
        GetFreeRandomSkinTutorialSequence();
    if (currStage == ENDLESS_UNLOCK_STAGE && SelectedStage() == ENDLESS_UNLOCK_STAGE) GoToEndlessPauseTip();
    if (!IsEndlessMode())
        if (AnalyticsModify* a = Analytics()) a->StageEnter(SelectedStage());
    // "Drag and release to jump" waits with the egg, but not while stage
    // five's spotlight takes every tap: it would ask for what cannot be done.
    if (addtionUi) addtionUi->SetActive(!(freeSkinTutorial && freeSkinTutorial->Running()));
    SetInGameObjs(true);
    bgIdx = ((SelectedStage() - 1) / BG_CHANGE_INTERVAL) % BG_CHANGE_PERIOD;
    if (!levelEditMode) {
        if (moon) moon->ResetParentOfMoon();
        scrollProgress = 0;
        if (isStageClear) {
            // The next stage: the starting point comes down from above and the
            // scenery rises back into place, while the Moon drops to the start.
            if (toggle) toggle->Activate(true, StartingPointAnimation::TRANSITION_FROM_UP_TO_DOWN);
            if (bgScroll) bgScroll->Initialize(true);
        } else {
            if (toggle) toggle->Activate(true, StartingPointAnimation::SCALE_DOWN);
            if (moon) moon->PlayAnim(MoonAnimation::EGG_IDLE);
            if (bgScroll) bgScroll->Initialize(false);
        }
    }
    if (frog) {
        frog->object().SetActive(true);
        frog->ToggleFrogAppearance(true);
    }
    InitializeSettings();
    ShowUI(UIState::INGAME);
    SetPatterns();
    scrollDestPos_Y = (GoalLine() ? GoalLine()->Position().y : 0) + SCROLL_DEST_POS_OFFSET_Y;
    GenerateFish();
    SetSelectedStageStarCount(IsEndlessMode() ? 2 : 3);
    if (inGameSkinHeartObjRoot) inGameSkinHeartObjRoot->SetActive(!IsEndlessMode());
    if (!IsEndlessMode() && SelectedStage() <= 2 && tutorialAnim) {
        host::Object* hint = tutorialAnim;
        ctx().timers->After(1.2, [this, hint] {
            // The hint belongs to the wait before the first launch.
            if (_playerState == PlayerState::READY) hint->SetActive(true);
        });
    }
    // isReady comes back with the Moon's ready hook, once the start has played.
}

void GameManager::EnterGameOver() {
    if (isGameOver) return;
    isReady = false;
    isGameOver = true;
    isSlowMotion = false;
    if (pauseButton) pauseButton->interactable = false;
    SetTimeScale(ORIGIN_SCALE_FACTOR, FIXED_TIME_OFFSET);
    if (dieParticle && frog) {
        dieParticle->SetPosition(frog->object().Position());
        dieParticle->SetActive(true);
    }
    // The frog may die below where it came in (an endless floor's entry) or
    // past the goal line: the player is shown how far the climb got, 0 to 100%.
    float shownProgress = host::Clamp01(stageProgress);
    if (progressBar[1]) progressBar[1]->fillAmount = shownProgress;
    if (progressText) progressText->text = std::to_string(static_cast<int>(std::lround(shownProgress * 100))) + "%";
    if (stageText_gameover) {
        if (IsEndlessMode())
            stageText_gameover->text = host::FormatText(Term("EndlessStageDescription"), {std::to_string(EndlessStage())});
        else
            stageText_gameover->text = std::to_string(SelectedStage()) + "/" +
                                       std::to_string(static_cast<int>(std::ceil(SelectedStage() * 0.1)) * 10);
    }
    // The replay keeps the death itself, then holds still for the screen.
    auto alive = replayAlive_;
    ctx().timers->After(GIF_PAUSE_DELAY, [this, alive] {
        // A run already playing again (a restart within the second) keeps recording.
        if (*alive && gifRecorder && _playerState != PlayerState::PLAYING) gifRecorder->Pause();
    });
    StopAllRoutines();
    ShowUI(UIState::GAMEOVER);
    PlaySfx(SoundType::GAME_OVER);
    if (frog) frog->Die();
    LogLastPattern();
}

void GameManager::EnterStageClear() {
    // The stage-clear sequence starts here: from now on hazards are ignored
    // and the frog takes no aim.
    isStageClear = true;
    isReady = false;
    isTutorialPause = false;
    int s = SelectedStage();
    SetSelectedStage(s + 1);
    // The run's lives are the stars it earned; the furthest stage cleared opens the next.
    if (StageStars* stars = ctx().slots.Get<StageStars>()) {
        stars->RecordClear(s, SelectedStageStarCount(), currStage);
        if (prefs) prefs->Flush();  // kept as surely as the save file beside them
    }
    if (s >= currStage) currStage = s + 1;
    SavePlayerData();
    if (frog) frog->TogglePointer(false);
    StageClearProcess();
    ShowUI(UIState::STAGECLEAR);
    PlaySfx(SoundType::GAME_CLEAR_0, 2);
    if (toggle) toggle->Activate(true, StartingPointAnimation::SCALE_UP);
}

void GameManager::StageClearProcess() {
    isStageClear = true;
    isReady = false;
    SetBubble(false);
    StartRoutine(ToggleEndingSlowMotion());
    if (stageClearStarObj) stageClearStarObj->SetActive(false);
    if (stageClearVideoCanvasGroup) stageClearVideoCanvasGroup->alpha = 0;
    SetStageClearVideoUsable(false);
    if (stageRewardView) stageRewardView->SetActive(false);
    int calculated = prefs ? prefs->GetInt("GetSkinCalculateKey", 0) : 0;
    if (stageRewardMustTip) {
        stageRewardMustTip->SetTerm("StageClearMustGetSkinTip", {std::to_string(20 - calculated)});
        stageRewardMustTip->object().SetActive(StoredInt(TimeCtrlKey::StageClearRewardSkin) == 0);
    }
}

host::Routine GameManager::ToggleEndingSlowMotion() {
    // A second of slow motion over the goal, then the frog's flight to the Moon.
    isSlowMotion = false;
    SetTimeScale(ENDING_SLOW_MOTION_FACTOR, ENDING_SLOW_MOTION_FACTOR * FIXED_TIME_OFFSET);
    co_await host::WaitRealSeconds(WS_ENDING);
    SetTimeScale(ORIGIN_SCALE_FACTOR, FIXED_TIME_OFFSET);
    if (frog) frog->StageClear();
    co_await host::WaitSeconds(2.0);
    ShowStageClearStars();
    if (stageClearVideoCanvasGroup) {
        // The reward ring fades in over a second and a half.
        host::ui::CanvasGroup* g = stageClearVideoCanvasGroup;
        StartRoutine([](host::ui::CanvasGroup* group, host::Clock* clock) -> host::Routine {
            float t = 0;
            while (t < 1.5f) {
                t += clock->DeltaTime();
                group->alpha = host::Clamp01(t / 1.5f);
                co_await host::NextFrame();
            }
            group->alpha = 1;
        }(g, ctx().clock));
    }
    if (stageClearVideoProgress) {
        // Over the Moon: its screen point, as a point of the stage-clear area.
        auto* ring = stageClearVideoProgress->object().GetComponent<host::ui::RectTransform>();
        auto* area = stageClearRect ? stageClearRect->GetComponent<host::ui::RectTransform>() : nullptr;
        if (ring && area && moonPoint && ctx().camera) {
            host::Vec2 screen = ctx().camera->WorldToScreen(moonPoint->Position().xy());
            host::ui::Canvas* canvas = area->canvas();
            float k = canvas ? canvas->ScaleFactor() : 1;
            host::Rect r = area->ScreenRect();
            // Reference units from the area's centre, y up.
            ring->anchoredPosition = {(screen.x - r.Center().x) / k, (r.Center().y - screen.y) / k};
        }
        int l = StoredInt(TimeCtrlKey::StageClearVideoProgress);
        stageClearVideoProgress->SetProgress(static_cast<float>(l) / MaxStageClearVideoCount);
        int m = std::clamp(l + 1, 0, MaxStageClearVideoCount);
        SetStoredInt(TimeCtrlKey::StageClearVideoProgress, m);
        stageClearVideoProgress->SetTarget(static_cast<float>(m) / MaxStageClearVideoCount);
        SetStageClearVideoUsable(m > 4);
    }
}

void GameManager::SetStageClearVideoUsable(bool usable) {
    // The button, its look and the tip that the reward is ready say the same
    // thing: a live-looking button that does nothing is a fault to a player.
    if (stageClearVideoCanvasGroup) stageClearVideoCanvasGroup->interactable = usable;
    if (stageClearVideoButton) stageClearVideoButton->interactable = usable;
    if (stageRewardTips) stageRewardTips->SetActive(usable);
}

void GameManager::ShowStageClearStars() {
    if (stageClearStarObj) stageClearStarObj->SetActive(true);
    starDrop_.Kill();
    starSpin_.Kill();
    if (tweener) {
        starDrop_ = tweener->Sequence();
        starSpin_ = tweener->Sequence();
    }
    // Awarded stars drop in one every 0.6 s from up and right, each spinning as it lands.
    for (int i = 0; i < static_cast<int>(stageClearStarList.size()); ++i) {
        host::Object* star = stageClearStarList[i];
        star->SetActive(false);
        if (i >= SelectedStageStarCount()) continue;
        auto* rt = star->GetComponent<host::ui::RectTransform>();
        if (!tweener || !rt) {
            star->SetActive(true);
            continue;
        }
        starDrop_.AppendCallback([star] { star->SetActive(true); });
        starDrop_.AppendCallback([this] { PlaySfx(SoundType::COIN_0, 4); });
        starDrop_.Append(host::Tween::MoveFrom(*rt, rt->anchoredPosition + host::Vec2{300, 300}, 0.6f));
        for (int turn = 0; turn < 3; ++turn) starSpin_.Append(host::Tween::RotateBy(*star, 360, 0.2f));
    }
}

int GameManager::StarsShown() const {
    int n = 0;
    if (!stageClearStarObj || !stageClearStarObj->ActiveInHierarchy()) return 0;
    for (host::Object* s : stageClearStarList) n += s->ActiveSelf() ? 1 : 0;
    return n;
}

void GameManager::EnterDefault() {
    InitializeSettings();
    isTutorialPause = false;
    SetInGameObjs(false);
    ShowUI(UIState::MAINMENU);
    if (bgScroll) bgScroll->Toggle(false, ScrollObject::NONE);
    if (moon) moon->ResetParentOfMoon();
    PlayMoonAnimation(MoonAnimation::MOON_LOBBY_IDLE);
}

void GameManager::InitializeSettings() {
    isGameOver = isStageClear = isSlowMotion = isPaused = isLaunched = isRestartFromDeathPoint = false;
    SetTimeScale(ORIGIN_SCALE_FACTOR, FIXED_TIME_OFFSET);
    initPosHorizontalOffset = {-2.5f, 0, 0};
    stageProgress = 0;
    for (host::ui::Image* bar : progressBar)
        if (bar) bar->fillAmount = 0;
    if (progressText) progressText->text.clear();
    UpdateCurrStageProgress();
    RefreshStageText();
    if (endlessBestStageText) {
        if (IsEndlessMode())
            endlessBestStageText->SetTerm("EndlessStageBest", {std::to_string(StoredInt(TimeCtrlKey::EndlessBestStage, 1))});
        else {
            endlessBestStageText->SetTerm("");
            endlessBestStageText->text.clear();
        }
    }
    prevState = PlayerState::NONE;
    scrollDestPos_Y = 0;
    if (cam) cam->Initialize();
    if (frog) frog->Initialize();
    ResetFishes();
    ResetPatterns();
    SetBubble(true);
    coinsCollected = 0;
    ResetDieParticle();
    GameOverUIInitialize();
    StopAllRoutines();
}

void GameManager::RefreshStageText() {
    if (!stageText) return;
    if (IsEndlessMode()) stageText->SetTerm("EndlessStageDescription", {std::to_string(EndlessStage())});
    else {
        stageText->SetTerm("");
        stageText->text = host::FormatText("{0} {1}", {Term("STAGE"), std::to_string(SelectedStage())});
    }
}

GameManager::StageGroup GameManager::StageGroupFor(int selected, int curr) {
    auto groupOf = [](int stage) { return static_cast<int>(std::ceil(stage * 0.1)) * 10; };
    if (selected == 1) return {curr + 9, 0};
    if (selected >= 2 && selected <= 9) return {groupOf(curr), PROGRESS_MULTIPLIER * (curr - 1)};
    if (selected % 10 == 0) return {curr + 10, 0};
    return {groupOf(curr), (curr % 10) * 0.1f};
}

void GameManager::UpdateCurrStageProgress() {
    StageGroup g = StageGroupFor(SelectedStage(), currStage);
    if (mainMenuStageText) mainMenuStageText->text = std::to_string(currStage) + "/" + std::to_string(g.groupEnd);
    if (mainMenuStageProgress) mainMenuStageProgress->fillAmount = g.fill;
}

// ---- time and input ----------------------------------------------------------

bool GameManager::IsFrogControllable() const {
    return !isPaused && !isStageClear && !isGameOver && !isTutorialInputPause && isReady &&
           ctx().input->TouchCount() < 2;
}

void GameManager::ToggleSlowMotion() {
    if (isSlowMotion) {
        isSlowMotion = false;
        SetTimeScale(ORIGIN_SCALE_FACTOR, FIXED_TIME_OFFSET);
    } else {
        isSlowMotion = true;
        SetTimeScale(SLOW_MOTION_FACTOR, SLOW_MOTION_FACTOR * FIXED_TIME_OFFSET);
    }
}

void GameManager::FrogFirstFire() {
    SetState(PlayerState::PLAYING);
    StartRoutine(ShowProgressBar());
    isLaunched = true;
}

host::Routine GameManager::ShowProgressBar() {
    // The climb as fractions: the frog's height of the goal's, and the camera's
    // rise of the scroll distance (which the background reads).
    float camStart = cam ? cam->InitPos_Y() : 0;
    while (stageProgress <= STAGE_PROGRESS_COMPLETE) {
        float goalY = GoalLine() ? GoalLine()->Position().y : 0;
        if (frog && goalY > 0) stageProgress = frog->object().Position().y / goalY;
        if (cam && scrollDestPos_Y > 0) scrollProgress = (cam->object().Position().y - camStart) / scrollDestPos_Y;
        if (progressBar[0]) progressBar[0]->fillAmount = stageProgress;
        co_await host::WaitSeconds(0.02);
    }
}

void GameManager::DelayedResume() {
    // Only a paused run resumes, and only once: a second resume before the
    // first has run would return to NONE and leave the run dead.
    if (_playerState != PlayerState::PAUSING || IsRoutineRunning(resumeRoutine_)) return;
    resumeRoutine_ = StartRoutine(Resume());
}

host::Routine GameManager::Resume() {
    co_await host::NextFrame();
    SetState(prevState);
    ctx().clock->timeScale = ORIGIN_SCALE_FACTOR;
    prevState = PlayerState::NONE;
}

host::Routine GameManager::Restore() {
    co_await host::NextFrame();
    if (frog) frog->RestoreVelocity();
}

void GameManager::PlayMoonAnimation(MoonAnimation state) {
    if (levelEditMode) return;  // the editor shows a stage without its Moon
    if (moon) moon->PlayAnim(state);
}

void GameManager::SetInGameObjs(bool on) {
    if (playObj) playObj->SetActive(on);
}

void GameManager::ResetDieParticle() {
    if (dieParticle && dieParticle->ActiveSelf()) dieParticle->SetActive(false);
}

bool GameManager::IsDieParticleEnd() const { return !dieParticle || !dieParticle->ActiveSelf(); }

// ---- sound -------------------------------------------------------------------

host::AudioClipPtr GameManager::Sfx(SoundType t) const {
    size_t i = static_cast<size_t>(t);
    return i < soundEffects.size() ? soundEffects[i] : nullptr;
}

void GameManager::PlaySfx(SoundType first, int count) {
    SoundManager* sm = ctx().slots.Get<SoundManager>();
    if (!sm) return;
    int pick = static_cast<int>(first) + (count > 1 ? ctx().random->Range(0, count) : 0);
    sm->Play(Sfx(static_cast<SoundType>(pick)));
}

// ---- application -------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    // Leaving the game mid-run pauses it as the pause button would, so an
    // interruption never costs the run.
    if (paused && (_playerState == PlayerState::READY || _playerState == PlayerState::PLAYING) && !isGameOver &&
        !isStageClear)
        SetState(PlayerState::PAUSING);
}

void GameManager::OnApplicationQuit() {
    // A star box open at the quit is the player's: its stars are spent.
    if (currUIState_ == UIState::STAR_BOX)
        if (StarFrogReward* box = StarBoxPanel()) box->OnHidePanel();
    SavePlayerData();
    if (prefs) prefs->Flush();
}

}  // namespace plimo
