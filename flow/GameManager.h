#pragma once
// The game manager: entry of all game logic. It owns the run state machine,
// the time scale (normal, aiming slow motion, the pause freeze), the run flags
// every other part reads to know whether the frog may be steered, and the
// stage counters. Screens and play-field parts reach it through Instance().

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/PlayerState.h"
#include "flow/SkinData.h"
#include "flow/TimeController.h"
#include "host/Audio.h"
#include "host/Tween.h"
#include "host/Component.h"
#include "host/ui/Ui.h"
#include "playfield/MoonAnimation.h"
#include "playfield/PatternLoader.h"
#include "playfield/SoundType.h"

namespace host {
class Prefs;
class Tweener;
class Localization;
}

namespace plimo {

class Frog;
class Blur;
class Fader;
class CircleProgress;
class Moon;
class ToggleObjects;
class CameraFollow;
class BackgroundScrollDown;

class GameManager : public host::Component {
public:
    // The first manager made is the instance; a later one removes its own object.
    static GameManager* Instance() { return instance_; }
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
    static constexpr double GAMEOVER_DELAY = 2.0;      // (real seconds) from death to the game-over screen
    static constexpr float CONTINUE_ALPHA = 0.7f;      // final alpha of the continue message and the dimmed offer
    static constexpr float TUTORIAL_RESTART_PROGRESS = 0.5f;
    static constexpr float TUTORIAL_RESTART_HEIGHT = 95;
    static constexpr int STARS_PER_BOX = 20;
    static constexpr int MaxStageClearVideoCount = 5;
    static constexpr const char* USER_LANGUAGE = "UserLanguage";

    // ---- stage assembly ----
    enum class PatternType { EASY = 0, NORMAL = 1, HARD = 2, FEVER = 3, START = 4 };
    static constexpr int PATTERN_TYPE_COUNT = 4;  // the drawable types, EASY to FEVER
    static constexpr std::array<int, 7> PATTERN_COMBI_boundary{11, 16, 31, 41, 81, 121, 255};
    static constexpr host::Vec3 INVERSED_SCALE_X{-1, 1, 1};
    static const char* TypeName(PatternType t);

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
    int skinIdx = 0;     // the worn skin
    int TrySkinIdx = 0;  // a skin lent for one run (0 = none)
    // ---- player data: coins and skins, kept in the save file ----
    static constexpr int SKIN_MAX_COUNT = 28;
    static constexpr const char* USER_SKIN_SELECTED = "UserSelectSkin";
    int currCoin = 0;
    std::vector<SkinData> currSkinData;  // the inventory, in the order acquired
    std::string saveDir;                 // where playerData.save lives (empty: nothing is saved)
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
    // Stage clear.
    host::Object* stageClearStarObj = nullptr;
    std::vector<host::Object*> stageClearStarList;
    CircleProgress* stageClearVideoProgress = nullptr;
    host::ui::CanvasGroup* stageClearVideoCanvasGroup = nullptr;
    host::Object* stageRewardView = nullptr;
    host::Object* stageRewardTips = nullptr;
    host::ui::Text* stageRewardMustTip = nullptr;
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
    // Pattern pools (templates), their draw bags, and the current stage's instances.
    std::vector<const host::Object*> patterns_easy, patterns_normal, patterns_hard, patterns_fever, patterns_start;
    std::map<PatternType, std::vector<const host::Object*>> unusedPatterns;
    std::vector<host::Object*> patterns_Instant;
    std::vector<host::Object*> patternLayout;  // slot anchors, bottom to top
    host::Object* goalLine = nullptr;
    int prevStage = -1;
    std::string assetDir;     // the installed game's read-only asset directory
    PatternKit patternKit;    // what pattern pieces are made with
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
    bool IsFreeSkinGetTutorial() const { return isFreeSkinGetTutorial_; }
    void SetFreeSkinGetTutorial(bool on) { isFreeSkinGetTutorial_ = on; }
    float ScrollProgress() const { return scrollProgress; }
    float StageProgress() const { return stageProgress; }
    UIState CurrUIState() const { return currUIState_; }
    PlayerState playerState() const { return _playerState; }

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
    void SelectLanguage(int langIdx);
    void UpdateLanguageButtonState(int langIdx);
    std::string Term(const std::string& term) const;
    // Stored values of the time controller (their defaults when it is absent).
    static int StoredInt(TimeCtrlKey key, int defV = 0);
    static void SetStoredInt(TimeCtrlKey key, int value);
    void RefreshStageText();
    int StarsShown() const;
    // The clip of a slot (empty while the sounds are missing).
    host::AudioClipPtr Sfx(SoundType t) const;
    // Plays one slot of a group [first, first + count) drawn uniformly.
    void PlaySfx(SoundType first, int count = 1);
    void AddPatternsFromAssetBundles();
    void AddPatternsToList(const std::string& commonPath, PatternType type);
    // A refused starting pattern leaves a gap from `first` on; a neighbour fills it.
    void FillStartGaps(size_t first);
    std::string GetBuildStreamingAssetsPath() const { return assetDir + "/Android"; }
    void ResetPatterns();
    void SetPatterns();
    void LogLastPattern();
    void GetCoin();
    void GetCoin(int coinCount);
    void LoadPlayerData();
    void SavePlayerData();
    std::string SaveFilePath() const { return saveDir.empty() ? std::string() : saveDir + "/playerData.save"; }
    void UpdateSelectedSkinIdx();
    void UpdateSkinCount();
    bool IsInInventory(int skin) const;
    bool IsInInventory(const SkinData& s) const { return IsInInventory(s.skinIdx); }
    void GetNewSkin(const SkinData& skinData, int price);
    void SelectSkin(int skin, const std::function<void()>& callBack = {});
    void SetTrySkin(int skin);
    // A skin's record from the build's data archive (skin 0 for a new player).
    bool LoadSkinData(int skin, SkinData& out) const;
    int CurrCoin() const { return currCoin; }
    int SkinIdx() const { return skinIdx; }
    void SetEndlessCircle();
    void OnPlayEndlessBtnClick();
    void GoToEndlessPauseTip();
    static constexpr int ENDLESS_FIRST_STAGE = 500;
    static constexpr int ENDLESS_UNLOCK_STAGE = 9;
    static constexpr const char* GO_TO_ENDLESS_PAUSE_TIP = "GoToEndlessPauseTip";
    std::vector<const host::Object*>& Pool(PatternType t);
    // What each placed instance is: pool, slot and mirroring, bottom first.
    struct PlacedPattern {
        std::string name;
        PatternType type;
        int slot;
        bool mirrored;
    };
    const std::vector<PlacedPattern>& PlacedPatterns() const { return placed_; }
    const host::Object* GoalLine() const { return goalLine; }

    // Application lifecycle (from the platform).
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    void Awake() override;
    void Start() override;

private:
    void EnterPausing();
    void EnterPlaying();
    void EnterReady();
    void EnterGameOver();
    void EnterStageClear();
    void EnterDefault();
    void InitializeSettings();
    void StageClearProcess();
    host::Routine ToggleEndingSlowMotion();
    void SetTimeScale(float scale, float fixedStep);
    void SelectPattern(std::vector<const host::Object*>& selected, PatternType type);
    void Place(const host::Object& templ, PatternType type, int slot, bool mirrored);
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
    int RestartSlot() const;

    static GameManager* instance_;
    int selectedStage_ = 1;
    bool isEndlessMode_ = false;
    int endlessStage_ = 0;
    bool isFreeSkinGetTutorial_ = false;
    UIState currUIState_ = UIState::MAINMENU;
    host::RoutineId resumeRoutine_ = 0;
    std::vector<std::unique_ptr<host::Object>> templates_;  // owns every loaded pattern
    std::vector<PlacedPattern> placed_;
    std::string lastFailKey_;
    host::Tween starDrop_, starSpin_;

public:
    // The event key of the last failure report ("Pattern_fail_EASY_03"), for tests.
    const std::string& LastFailKey() const { return lastFailKey_; }
};

}  // namespace plimo
