#pragma once
// The game manager: entry of all game logic. It owns the run state machine,
// the time scale (normal, aiming slow motion, the pause freeze), the run flags
// every other part reads to know whether the frog may be steered, and the
// stage counters. Widgets reach it through the context's slots
// (ctx().slots.Get<GameManager>()); the play field knows it only as its
// RunLink (flow/GameManagerRunLink.cpp).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/LanguageType.h"
#include "flow/PlayerState.h"
#include "flow/TimeController.h"
#include "host/Audio.h"
#include "host/Tween.h"
#include "host/Component.h"
#include "host/ui/Ui.h"
#include "playfield/MoonAnimation.h"
#include "playfield/PatternLoader.h"
#include "playfield/RunLink.h"
#include "playfield/SoundType.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageColors.h"
#include "progression/PlayerInventory.h"
#include "services/AnalyticsModify.h"
#include "services/SDKManager.h"

namespace host {
enum class UploadFailure;
class GifRecorder;
class GifPlayer;
class Prefs;
class Tweener;
class Localization;
class ParticleSystem;
}

namespace plimo {

class Frog;
class Blur;
class Fader;
class CircleProgress;
class RewardReel;
class Moon;
class ToggleObjects;
class CameraFollow;
class BackgroundScrollDown;
class ThemedScenery;

class GameManager : public host::Component, public RunLink {
public:
    GameManager();
    ~GameManager() override;

    static constexpr float SLOW_MOTION_FACTOR = 0.05f;         // time scale while aiming
    static constexpr float ENDING_SLOW_MOTION_FACTOR = 0.25f;  // first second of the ending
    static constexpr double WS_ENDING = 1.0;                     // (real seconds) of that slow motion
    static constexpr float ZERO_SCALE_FACTOR = 0.0f;           // paused
    static constexpr float ORIGIN_SCALE_FACTOR = 1.0f;         // normal speed
    static constexpr float FIXED_TIME_OFFSET = 0.02f;          // physics step at normal speed (s)
    static constexpr float SCROLL_DEST_POS_OFFSET_Y = 20;      // (world units above the goal line)
    static constexpr float STAGE_PROGRESS_COMPLETE = 1;
    static constexpr float PROGRESS_MULTIPLIER = 0.111f;
    static constexpr int BG_CHANGE_INTERVAL = 5;   // stages per background colour set
    static constexpr int BG_CHANGE_PERIOD = 12;    // number of colour sets
    static constexpr int TUTORIAL_STAGE_MAX = 10;
    static constexpr const char* MOON_LOBBY_IDLE = "lobby_idle";
    static constexpr double WS_CONTINUE = 1.0;         // (real seconds) before the continue message
    static constexpr double GAMEOVER_DELAY = 2.0;
    static constexpr double BANNER_DELAY = 2.0;        // (s) from the start to the first banner      // (real seconds) from death to the game-over screen
    static constexpr float CONTINUE_ALPHA = 0.7f;      // final alpha of the continue message and the dimmed offer
    static constexpr float TUTORIAL_RESTART_PROGRESS = 0.5f;
    static constexpr float TUTORIAL_RESTART_HEIGHT = 95;
    static constexpr int STARS_PER_BOX = 20;
    static constexpr int MaxStageClearVideoCount = 5;
    static constexpr const char* USER_LANGUAGE = "UserLanguage";

    // ---- stage assembly: the stage builder owns the pools and the placed stage ----
    using PatternType = StageBuilder::PatternType;
    using PlacedPattern = StageBuilder::PlacedPattern;
    static const char* TypeName(PatternType t) { return StageBuilder::TypeName(t); }
    StageBuilder& Builder() { return stage_; }
    const StageBuilder& Builder() const { return stage_; }

    // ---- run state ----
    PlayerState _playerState = PlayerState::DEFAULT;
    PlayerState prevState = PlayerState::NONE;
    int currStage = 1;  // highest unlocked stage
    int selectedStageStarCount = 0;
    bool isLaunched = false;
    bool isReady = true;
    bool isEndingSceneReady = false;
    bool isStageClear = false;
    bool isRestartFromDeathPoint = false;
    bool isGameOver = false;
    bool isPaused = false;
    bool isSlowMotion = false;
    bool isTutorialPause = false;
    bool isTutorialInputPause = false;
    bool isEditMode = false;
    float stageProgress = 0;
    float scrollProgress = 0;
    float scrollDestPos_Y = 0;
    int bgIdx = 0;
    float screenHeightHalf = 0, screenWidthHalf = 0;
    // ---- stage theming (flow/GameManagerTheme.cpp) ----
    StageColors stageColors = StageColors::BuiltIn();  // one entry per theme
    ThemedScenery* scenery = nullptr;                   // where the colours go
    host::ParticleSystem* bubble = nullptr;
    std::vector<std::string> fishNames;                 // pool keys of the fish kinds
    std::vector<host::Object*> fishes;                  // out of the pool in this run, until their swims end
    int fishCount = 0;                                  // swimming now
    static constexpr int FISH_COUNT_MAX = 6;
    static constexpr double FISH_SPAWN_INTERVAL = 0.5;  // (game seconds)
    host::Vec3 initPosHorizontalOffset{-2.5f, 0, 0};    // spawn margin beyond the view's edge
    static constexpr float initPosVerticalOffset = 20;
    static constexpr float DEST_POS_OFFSET = 4;
    void SetStageColor(int idx);
    int BGIdx() const { return bgIdx; }
    void GenerateFish() { StartRoutine(FishSpawner()); }
    void ResetFishes();
    void SetBubble(bool isOn);
    // ---- player data: the inventory keeps the coins and skins in the save file ----
    static constexpr int SKIN_MAX_COUNT = PlayerInventory::SKIN_MAX_COUNT;
    static constexpr const char* USER_SKIN_SELECTED = PlayerInventory::USER_SKIN_SELECTED;
    PlayerInventory& Inventory() { return inventory_; }
    const PlayerInventory& Inventory() const { return inventory_; }
    host::ui::Text* coinText = nullptr;
    std::vector<host::ui::Text*> skinCountText;
    std::vector<class SkinFigure*> inGameSkinHeartObjs;  // the spare frogs of the run
    std::function<void()> onInventoryChanged;           // the shop's dots

    // ---- scene references (set by the scene builder) ----
    Frog* frog = nullptr;
    CameraFollow* cam = nullptr;
    BackgroundScrollDown* bgScroll = nullptr;
    Moon* moon = nullptr;
    ToggleObjects* toggle = nullptr;  // the starting point
    host::Object* playObj = nullptr;
    host::Object* addtionUi = nullptr;
    host::Object* dieParticle = nullptr;
    host::Object* tutorialAnim = nullptr;
    class JumpTutorial* jumpTutorial = nullptr;  // stage one's, begun on every entry into PLAYING there
    class FreeSkinTutorial* freeSkinTutorial = nullptr;  // stage five's, once per installation
    host::Object* inGameSkinHeartObjRoot = nullptr;
    host::ui::Button* pauseButton = nullptr;
    host::ui::Text* stageText = nullptr;
    host::ui::Text* endlessBestStageText = nullptr;
    host::ui::Text* mainMenuStageText = nullptr;
    host::Object* endlessModeCirclePoint = nullptr;  // where every new floor is entered
    host::Object* endlessCannotTipObj = nullptr;     // endless mode is not open yet
    std::array<host::Object*, UI_STATE_COUNT> toggleUI{};
    // Builds a screen the first time it is needed (the scene builder's); the
    // screen's references above are null until then.
    std::function<void(UIState)> buildScreen;
    void NeedScreen(UIState s) {
        if (buildScreen) buildScreen(s);
    }
    // Screens (blur, overlay messages, dots, the star-box badge).
    Blur* blur = nullptr;
    Blur* UIcamBlur = nullptr;
    std::vector<host::ui::Canvas*> graphicRayCasters;
    host::Object* UICanvas_screenOverlay = nullptr;
    std::vector<host::Object*> UICanvas_screenOverlayMessages;
    std::vector<host::Object*> notifications;
    host::ui::Text* pauseTipText = nullptr;
    host::Object* starBoxCountTipTrs = nullptr;
    host::ui::Text* starBoxCanOpenCountText = nullptr;
    host::ui::Text* starBoxStarProgressText = nullptr;
    std::function<void(bool animate)> starBoxBadgeAnimation;  // plays (true) or pauses and rests (false) the badge
    // Progress and stage texts.
    std::array<host::ui::Image*, 2> progressBar{};  // [0] in game, [1] game over
    host::ui::Text* progressText = nullptr;
    host::ui::Text* stageText_gameover = nullptr;
    host::ui::Image* mainMenuStageProgress = nullptr;
    // Game over.
    std::array<host::Object*, 2> gameoverUI{};  // [0] the revive offer, [1] the continue part
    std::vector<host::ui::Image*> gameoverImg;
    std::array<host::ui::Text*, 3> gameoverTexts{};
    host::ui::Button* reviveButton = nullptr;
    host::ui::Button* continueButton = nullptr;
    Fader* fader = nullptr;
    host::Tweener* tweener = nullptr;
    // The replay of the run's last seconds and its sharing (flow/GameManagerReplay.cpp).
    host::GifRecorder* gifRecorder = nullptr;  // on the play camera
    host::GifPlayer* gifPlayer = nullptr;      // shows the recording in replayImg
    host::ui::Image* replayImg = nullptr;
    host::Object* replayBtnObj = nullptr;
    host::Object* replayContentObj = nullptr;
    host::Object* replayShareMask = nullptr;
    std::string shareGifUrl;  // this run's uploaded replay; empty until uploaded
    // This run's replay kept on this machine (no upload address is set): the
    // file the player was told of; empty until saved.
    std::string savedGifPath;
    bool isPlayedGif = false;
    static constexpr int GIF_FRAME_PER_SECOND = 30;
    static constexpr float GIF_BUFFER_SIZE = 5;  // (s)
    static constexpr int GIF_REPEAT = 0;         // loops for ever
    static constexpr int GIF_QUALITY = 15;
    static constexpr int GIF_SCREEN_DIVISOR = 3;
    static constexpr double GIF_PAUSE_DELAY = 1.0;  // (real seconds) after the game over
    void OnGameReplayButtonClick(bool isShow);
    void OnGameReplayShareButtonClick();
    void OnFileSavedAndShare(int workerId, std::string path);
    void ShareGifContent(std::string url);
    std::string GetShareContentStr() const;
    // A kept replay's name in `folder`: plimo_YYYYMMDD_HHMMSS.gif in local
    // time, with _2, _3 ... when that name is taken.
    static std::string KeptReplayName(const std::string& folder);
    // The term that tells the player what failed in an upload.
    static const char* UploadFailureTerm(host::UploadFailure failure);
    static constexpr const char* UPLOAD_FAILED_TITLE = "gif上传失败";
    // Replays kept in the data folder; older ones are removed as new ones are saved.
    static constexpr size_t GIF_FILES_KEPT = 5;
    // The recorder's size for a screen: a third of each side, the rest dropped.
    static std::pair<int, int> GifSizeFor(int screenWidth, int screenHeight) {
        return {screenWidth / GIF_SCREEN_DIVISOR, screenHeight / GIF_SCREEN_DIVISOR};
    }
    bool ReplayPanelOpen() const;
    // Stage clear.
    host::Object* stageClearStarObj = nullptr;
    std::vector<host::Object*> stageClearStarList;
    CircleProgress* stageClearVideoProgress = nullptr;
    host::ui::CanvasGroup* stageClearVideoCanvasGroup = nullptr;
    // The video button in that group: drawn greyed whenever the group takes no tap.
    host::ui::Button* stageClearVideoButton = nullptr;
    host::Object* stageRewardView = nullptr;
    host::Object* stageRewardTips = nullptr;
    host::ui::Text* stageRewardMustTip = nullptr;
    RewardReel* stageClearVideoRewardScroll = nullptr;
    host::Object* moonPoint = nullptr;
    host::Object* stageClearRect = nullptr;
    // Languages.
    std::vector<host::ui::Button*> languageButtons;
    host::Localization* localization = nullptr;
    // Whether a rewarded video could be shown now; none until ads exist.
    std::function<bool()> isVideoReady;
    std::function<int()> allStarCount;  // every star earned (stage select); 0 until it exists
    host::Prefs* prefs = nullptr;
    bool levelEditMode = false;  // the level editor's switch
    // The effect clips, indexed by SoundType.
    std::vector<host::AudioClipPtr> soundEffects;
    std::string assetDir;     // the installed game's read-only asset directory
    int coinsCollected = 0;   // in this run

    // ---- properties ----
    int CurrStage() const { return currStage; }
    int SelectedStage() const { return selectedStage_; }
    void SetSelectedStage(int s) { selectedStage_ = s; }
    int SelectedStageStarCount() const { return selectedStageStarCount; }
    void SetSelectedStageStarCount(int n);
    bool IsEndlessMode() const { return isEndlessMode_; }
    void SetEndlessMode(bool on) { isEndlessMode_ = on; }
    int EndlessStage() const { return endlessStage_; }
    void SetEndlessStage(int s) { endlessStage_ = s; }
    bool IsLaunched() const { return isLaunched; }
    bool IsGameOver() const { return isGameOver; }
    // Stage five's free skin tutorial: begun at the set-up of stage five while
    // it is the highest stage reached; its own taps move it on.
    void GetFreeRandomSkinTutorialSequence();
    void SetFreeRandomSkinTutorialSignal(int signal);
    bool IsFreeSkinGetTutorial() const { return isFreeSkinGetTutorial_; }
    void SetFreeSkinGetTutorial(bool on) { isFreeSkinGetTutorial_ = on; }
    float ScrollProgress() const { return scrollProgress; }
    float StageProgress() const { return stageProgress; }
    UIState CurrUIState() const { return currUIState_; }
    // The coin shop on screen was opened from the skin shop, where closing it returns.
    bool CoinShopFromSkins() const { return currUIState_ == UIState::SHOP && coinShopFromSkins_; }
    PlayerState playerState() const { return _playerState; }
    // The highest stage unlocked, as a save or the stage select leaves it.
    void SetCurrStage(int stage) { currStage = stage; }
    // How far up the stage the frog has come (0 to 1), as the progress bar shows it.
    void SetStageProgress(float progress) { stageProgress = progress; }
    bool IsReady() const { return isReady; }
    // The start has played (the Moon's ready hook): the frog may be aimed.
    void SetReady(bool ready) { isReady = ready; }
    bool IsTutorialPause() const { return isTutorialPause; }
    // Stage one's tutorial holds the frog (and the back key) until its first jump.
    void SetTutorialPause(bool on) { isTutorialPause = on; }
    // A tutorial's hand is showing: presses do not aim.
    void SetTutorialInputPause(bool on) { isTutorialInputPause = on; }
    // Where the run asks whether a rewarded video can be shown, and how many stars were earned.
    void SetVideoReadySource(std::function<bool()> ready) { isVideoReady = std::move(ready); }
    void SetAllStarCountSource(std::function<int()> count) { allStarCount = std::move(count); }

    // ---- operations ----
    void SetState(PlayerState state);
    void SetStateByIdx(int i);
    bool IsFrogControllable() const;
    void ToggleSlowMotion();
    void FrogFirstFire();
    void DelayedResume();
    void PlayMoonAnimation(MoonAnimation state);
    void SetInGameObjs(bool on);
    void ResetDieParticle();
    bool IsDieParticleEnd() const;
    void ShowUI(UIState dest);
    void ShowUI(int idx) { ShowUI(static_cast<UIState>(idx)); }
    void CancelUI();
    void SetAdditionalUIState(bool isOn);
    void ShowScreenMessage(int idx);
    void HideScreenMessage();
    void UpdateNotification();
    void DeactivateAllNotifications();
    void PlayButtonSound(bool isClose);
    void CancelBlur();
    void RefreshStarBoxBadge();
    // The star box screen's panel, once it is built.
    class StarFrogReward* StarBoxPanel() const;
    // ---- the shop's rewarded offers (flow/GameManagerOffers.cpp) ----
    class ScrollRectSnap* SkinShop() const;
    void WatchAdAndTrySkin();
    void WatchAdAndGetCoin();
    // A shop button's text follows its count for today and its cool-down,
    // until the returned call ends it.
    std::function<void()> InitShopGetCoinBtnText(host::ui::Text* text);
    std::function<void()> FollowOfferText(host::ui::Text* text, TimeCtrlKey count, TimeCtrlKey cooldown);
    struct StarBoxBadge {
        int boxes;
        std::string progress;  // "n/20"
    };
    static StarBoxBadge StarBoxBadgeFor(int earned, int spent);
    // Game over, continue and revive.
    void RestartFromDeathPoint();
    void WatchRewardAdAndRevive();
    void LogTapToContinueButton();
    void SetGameoverUITransparent();
    void GameOverUIInitialize();
    // The stage-clear reward every fifth clear (flow/GameManagerRewards.cpp):
    // the video button, and what a video watched to the end gives.
    void OnStageClearVideoProgressBtnClick();
    void StageClearRewardWatched();
    bool IsMoonPlayingLobbyIdle() const;
    // The main menu's stage text and fill.
    void UpdateCurrStageProgress();
    struct StageGroup {
        int groupEnd;
        float fill;
    };
    static StageGroup StageGroupFor(int selectedStage, int currStage);
    // Languages.
    void InitializeLanguage();
    // The language to open in: the stored "UserLanguage" when it names one,
    // else S_CHINESE (a value that names none is left alone, and logged when `log`).
    static int StartLanguage(const host::Prefs* prefs, bool log = true);
    void SelectLanguage(int langIdx);
    void UpdateLanguageButtonState(int langIdx);
    std::string Term(const std::string& term) const;
    // Stored values of the time controller (their defaults when it is absent).
    int StoredInt(TimeCtrlKey key, int defV = 0) const;
    void SetStoredInt(TimeCtrlKey key, int value);
    void RefreshStageText();
    int StarsShown() const;
    // The clip of a slot (empty while the sounds are missing).
    host::AudioClipPtr Sfx(SoundType t) const;
    // Plays one slot of a group [first, first + count) drawn uniformly.
    void PlaySfx(SoundType first, int count = 1);
    // Stage assembly for the selected stage (or endless floor), by the builder.
    void AddPatternsFromAssetBundles() { stage_.AddPatternsFromAssetBundles(GetBuildStreamingAssetsPath()); }
    void AddPatternsToList(const std::string& path, PatternType type) { stage_.AddPatternsToList(path, type); }
    std::string GetBuildStreamingAssetsPath() const { return assetDir + "/Android"; }
    void ResetPatterns();
    void SetPatterns();
    void LogLastPattern();
    void GetCoin();
    void GetCoin(int coinCount);
    void LoadPlayerData();
    void SavePlayerData();
    std::string SaveFilePath() const { return inventory_.SaveFilePath(); }
    void UpdateSelectedSkinIdx();
    void UpdateSkinCount();
    bool IsInInventory(int skin) const { return inventory_.IsInInventory(skin); }
    bool IsInInventory(const SkinData& s) const { return IsInInventory(s.skinIdx); }
    void GetNewSkin(const SkinData& skinData, int price);
    void SelectSkin(int skin, const std::function<void()>& callBack = {});
    void SetTrySkin(int skin);
    // A skin's record from the build's data archive (skin 0 for a new player).
    bool LoadSkinData(int skin, SkinData& out) const;
    int CurrCoin() const { return inventory_.Coins(); }
    int SkinIdx() const { return inventory_.WornSkin(); }  // the worn skin
    int TrySkinIdx() const { return inventory_.LentSkin(); }  // a skin lent for one run (0 = none)
    // The skin a new run is played in: a lent one (its loan ends) or the worn one.
    int TakeSkinForRun() { return inventory_.TakeSkinForRun(); }
    void SetEndlessCircle();
    void OnPlayEndlessBtnClick();
    // The main menu's more-games button: the publisher's page of its other
    // games, for this game's id (a setting) and the device.
    void OnShowMoreGameBtnClick();
    void GoToEndlessPauseTip();
    static constexpr int ENDLESS_FIRST_STAGE = 500;
    static constexpr int ENDLESS_UNLOCK_STAGE = 9;
    static constexpr const char* GO_TO_ENDLESS_PAUSE_TIP = "GoToEndlessPauseTip";
    const std::vector<const host::Object*>& Pool(PatternType t) const { return stage_.Pool(t); }
    const std::vector<PlacedPattern>& PlacedPatterns() const { return stage_.PlacedPatterns(); }
    host::Object* GoalLine() const { return stage_.GoalLine(); }

    // Application lifecycle (from the platform).
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- the run as the play field sees it ----
    PlayerState RunState() const override { return playerState(); }
    bool FrogMayBeSteered() const override;
    bool InAimSlowMotion() const override { return isSlowMotion; }
    bool EggReady() const override { return isReady; }
    bool InTutorialHold() const override { return isTutorialPause; }
    bool EndingBegun() const override { return isStageClear; }
    bool RunLost() const override { return IsGameOver(); }
    bool InEndless() const override { return IsEndlessMode(); }
    bool MoonAwaitsFrog() const override { return isEndingSceneReady; }
    int StageJustCleared() const override { return SelectedStage() - 1; }
    float ScrollFraction() const override { return ScrollProgress(); }
    int ColourSetIndex() const override { return bgIdx; }
    float GoalLineHeight() const override;
    int WornSkin() const override { return SkinIdx(); }
    int TakeLentSkin() override;
    host::AudioClipPtr SoundClip(SoundType t) const override { return Sfx(t); }
    void ToggleAimSlowMotion() override { ToggleSlowMotion(); }
    void FrogFirstFired() override { FrogFirstFire(); }
    void TutorialHoldReleased() override { isTutorialPause = false; }
    void CueMoon(MoonAnimation a) override { PlayMoonAnimation(a); }
    void PlaySound(SoundType first, int count) override { PlaySfx(first, count); }
    void FrogDied() override { SetState(PlayerState::GAMEOVER); }
    void FrogReachedGoal() override;
    void CoinTaken() override { GetCoin(); }
    void TabletScreen() override;
    void MoonOpenedForFrog() override { isEndingSceneReady = true; }
    void EndingSceneDone() override {
        NeedScreen(UIState::STAGECLEAR);  // the texts the Moon shows now are that screen's
        isEndingSceneReady = false;
    }
    void MoonBackAtStart() override { SetStateByIdx(static_cast<int>(PlayerState::READY)); }
    void EggInPlace() override { isReady = true; }

private:
    // After every attempted remote-configuration fetch the timed values take
    // their defaults from the whole cache.
    void ListenToRemoteConfiguration();
    class VoskSDK* vosk_ = nullptr;
    int voskListener_ = 0;
    // The rating prompt's hook at a stage set up in stage mode
    // (flow/GameManagerPatterns.cpp); its component is looked up once, on
    // the rating screen, and kept.
    void ExecuteRate();
    class RateModify* rateModify_ = nullptr;
    void SetupReplay();
    host::Routine StartGifPlayerNextFrame();
    // The share without an upload address: the saved file's path goes to the
    // clipboard, and the player is told where the file is.
    void ShowSavedReplay(const std::string& path);

    std::shared_ptr<bool> replayAlive_ = std::make_shared<bool>(true);
    void EnterPausing();
    void EnterPlaying();
    void EnterReady();
    void EnterGameOver();
    void EnterStageClear();
    void EnterDefault();
    void InitializeSettings();
    void StageClearProcess();
    host::Routine FishSpawner();
    host::Routine ToggleEndingSlowMotion();
    void SetTimeScale(float scale, float fixedStep);
    host::Routine Resume();
    host::Routine ShowProgressBar();
    host::Routine Restore();
    host::Routine ShowGameoverUI();
    host::Routine ShowContinueMessage();
    host::Routine GameoverUIProcess();
    void BlurIn();
    void BlurOut();
    void BlurReset();
    void ShowStageClearStars();
    // Whether the stage-clear video button can be used now.
    void SetStageClearVideoUsable(bool usable);
    int RestartSlot() const;
    // The coin and skin texts follow the inventory.
    void ListenToInventory();
    std::string DataArchivePath() const;

    int selectedStage_ = 1;
    bool isEndlessMode_ = false;
    int endlessStage_ = 0;
    bool isFreeSkinGetTutorial_ = false;
    UIState currUIState_ = UIState::MAINMENU;
    bool coinShopFromSkins_ = false;  // the coin shop showing now was opened from the skins
    host::RoutineId resumeRoutine_ = 0;
    host::Tween starDrop_, starSpin_;
    PlayerInventory inventory_;
    StageBuilder stage_;

public:
    // The event key of the last failure report ("Pattern_fail_EASY_03"), for tests.
    const std::string& LastFailKey() const { return stage_.LastFailKey(); }

private:
    // The analytics front the composition root put in the context; none in a
    // smaller world, where nothing is reported.
    AnalyticsModify* Analytics() const { return ctx().slots.Get<AnalyticsModify>(); }
    // Keys go through the SDKs' front; a smaller world that put in only the
    // analytics reports them there.
    void LogKey(const std::string& key) {
        if (SDKManager* sdk = ctx().slots.Get<SDKManager>()) sdk->LogEvent(key);
        else if (AnalyticsModify* a = Analytics()) a->LogKey(key);
    }
};

}  // namespace plimo
