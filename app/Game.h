#pragma once
// The composition root: builds the engine, the long-lived controllers and the
// scene, and wires their references, as a scene file would. A test makes a
// fresh Game, so no state leaks between tests.

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameParts.h"
#include "app/PlayTuning.h"
#include "app/ScreenPalette.h"
#include "flow/PlayerState.h"
#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/FolderLock.h"
#include "host/Image.h"
#include "host/Particles.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Tween.h"
#include "playfield/Synth.h"
#include "services/DesktopAdNetwork.h"
#include "services/MireoBuildSetting.h"
#include "services/MoreGameWebView.h"
#include "services/SandboxStore.h"
#include "services/Uploader.h"
#include "services/VoskSDK.h"
#include "host/ui/Ui.h"

namespace plimo {

class GameManager;
class Frog;
class FrogArt;
class CameraFollow;
class CrossPlatformManager;
class NativePopupManager;
class Wall;
class SoundManager;
class ObjectPoolManager;
class Moon;
class AnalyticsModify;
class AdsModify;
class AdSDK;
class IAPManger;
class JumpTutorial;
class FreeSkinTutorial;
class TutorialUIMask;
class DebugConsole;
class SDKManager;
struct ScreenKit;
}
namespace host {
class Localization;
struct FoundFont;
struct AnimatorController;
}
namespace plimo {
class ToggleObjects;
struct EffectTemplates;
struct ScreenKit;
class StageStars;
class StageSelectPanel;

struct GameOptions {
    bool headless = true;
    host::Screen screen;         // the phone the game believes in
    uint64_t seed = 1;
    std::string dataDir;         // empty: the user's data directory
    std::string contentDir;      // empty: the source tree's content folder
    std::string assetDir;        // empty: the build's packed archives
    bool render = true;          // false: no renderer (logic-only tests)
    bool persistent = true;      // false: preferences kept in memory only
    bool audio = true;           // false: no sound at all (logic-only tests)
    // Headless: mix the sound in memory through OpenAL, as a WAV written with
    // `audioOut` and the tests that listen need; false: nothing is mixed, the
    // voices only keep time (what plays is still known; host/Audio.h).
    bool mixSound = true;
    std::string audioOut;        // headless: write everything played to this WAV file
    int windowWidth = 540, windowHeight = 0;  // 0: the screen's shape (host::EngineOptions)
    // false: the sounds are ready when the game is made, so a headless run
    // plays the same every time; true (a window): they arrive on a later
    // frame, and no frame waits for them.
    bool soundsLater = false;
    // The configuration service (app/Settings); no address by default, so a
    // test or a run without settings asks the network nothing.
    VoskSettings remote;
    // The replay's FTP upload and the cross-promotion page (app/Settings);
    // none set by default: uploads fail at once and the page opens nothing.
    UploaderSettings upload;
    MoreGameSettings moreGame;
    // Open with the splash scene (our logo, then the game scene made behind a
    // black cover); false: straight into the game scene, as tests and scripts
    // that do not ask for it expect.
    bool splash = false;
    // Record the replay of the play field (the window always does). A
    // headless run has it only when asked: recording draws a picture every
    // other frame, which scripts and tests that never look at it need not pay.
    bool replay = false;
    // Overrides the build asset's splash-ad switch (tests; unset: the asset's).
    std::optional<bool> showSplashAd;
    // Seconds between the writers' attempts at progress the disk refused
    // (tests shorten it).
    double diskRetrySeconds = 2.0;
};

// How long each step of the start took, in milliseconds (bench/startup_bench
// prints them): the engine (SDL, the renderer, the sound device), the
// preference store, the content read before the scene (font, texts, tuning,
// effects), the sounds, the world and its art, the screens, the scene's
// awakening (the pattern archives) and the first frame drawn.
struct StartTimes {
    double engine = 0, preferences = 0, content = 0, sounds = 0, art = 0, screens = 0, awake = 0, firstFrame = 0;
};

class Game {
public:
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;

    // Another game holds the data folder: this one made nothing (no engine,
    // no window) and must not be used but for these and its destruction. The
    // message, in the player's language, for a message box or the terminal.
    bool Refused() const { return !refusal_.empty(); }
    const std::string& RefusalTitle() const { return refusalTitle_; }
    const std::string& RefusalMessage() const { return refusal_; }
    // Waits (at most `maxSeconds`) until the preference and save writers have
    // done what they can now, so that what is on the disk can be looked at
    // (the driver's dump, tests). No frame calls it.
    void SettleDisk(double maxSeconds = 10) const;
    class SaveGuard& saveGuard() { return *saveGuard_; }
    host::Prefs& receipts() { return *receipts_; }

    host::Engine& engine() { return *engine_; }
    // False while the splash shows and the game scene is still to be made:
    // until then only engine(), Frame, Dump and the quit and focus calls may be used.
    bool SceneLoaded() const { return gm_ != nullptr; }
    // Seeds the game's generator and the decorations' paces (the driver's `seed`).
    void Seed(uint64_t seed) {
        engine_->random.Seed(seed);
        paceRandom_.Seed(seed);
    }
    // The splash while it runs, else null.
    class SplashScene* splash() { return splash_; }
    GameManager& gm() { return *gm_; }
    Frog& frog() { return *frog_; }
    Moon& moon() { return *moon_; }
    ToggleObjects& startingPoint() { return *startingPoint_; }
    CameraFollow& cameraFollow() { return *cameraFollow_; }
    CrossPlatformManager& crossPlatform() { return *cpm_; }
    NativePopupManager& popups() { return *popups_; }
    host::Localization& localization() { return *localization_; }
    host::ui::Canvas& canvas() { return *canvas_; }
    host::Prefs& prefs() { return *prefs_; }
    SoundManager& sound() { return *sound_; }
    VoskSDK& vosk() { return *vosk_; }
    ObjectPoolManager& pool() { return *pool_; }
    Wall& walls() { return *wall_; }
    AnalyticsModify& analytics() { return *analytics_; }
    AdsModify& ads() { return *adsModify_; }
    AdSDK& adSdk() { return *adSdk_; }
    DesktopAdNetwork& adNetwork() { return *adNetwork_; }
    class ScrollRectSnap* skinShop() { return skinShop_; }  // once the skin shop is built
    class CoinShopPanel* coinShop() { return coinShop_; }
    SandboxStore& store() { return *store_; }
    IAPManger& iap() { return *iap_; }
    JumpTutorial& jumpTutorial() { return *jumpTutorial_; }
    FreeSkinTutorial& freeSkinTutorial() { return *freeSkinTutorial_; }
    const MireoBuildSetting& buildSetting() const { return build_; }
    SDKManager& sdk() { return *sdk_; }
    DebugConsole& console() { return *console_; }
    // The rating call's driver hook: `appraise` asks the store page with an
    // action that counts its reports.
    void AppraiseFromDriver();

    void Frame(double realDt, bool render);
    // The application going to the background (false) or coming back (true).
    void SetFocus(bool hasFocus);
    // Quit callbacks; after this the loop should stop.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    const StartTimes& startTimes() const { return startTimes_; }
    // Whether the sounds' synthesis has begun (a window's waits for its first frame).
    bool SynthesisStarted() const { return soundsReady_.valid() || soundsInstalled_; }
    // Whether a screen has been built (each is, the first time it is needed).
    bool ScreenBuilt(UIState s) const { return screenBuilt_[static_cast<size_t>(s)]; }

    // The observable state, keyed as the scripted driver documents.
    nlohmann::json Dump() const;
    // Where the visible interface elements stand on the screen (pixels), by
    // their path under the canvas, and the egg and the Moon while they show.
    nlohmann::json Rects() const;
    // Names of every button a tap could click now.
    std::vector<std::string> ClickableButtonNames() const;
    std::vector<host::ui::Button*> ClickableButtons() const;
    host::ui::Button* FindClickableButton(const std::string& name) const;

private:
    // The game scene: the world, the screens, the ads, the store and the
    // controllers, awakened. Made at once, or by the splash behind its cover.
    void BuildGameScene();
    // The splash scene (app/GameSplash.cpp).
    void BuildSplash();
    void BuildWorld(const PlayTuning& t);
    void BuildScreens();
    void BuildConsole();
    // Builds one screen the first time the game manager needs it.
    void BuildScreen(UIState which);
    // The star box screen (app/ScreenStarBox.cpp).
    host::Object& BuildStarBoxScreen(ScreenKit& kit);
    // The stage-clear reward's reel, in its view.
    void BuildRewardReel(ScreenKit& kit, host::Object& view);
    // The stage select (app/ScreenSelectStage.cpp).
    host::Object& BuildSelectStageScreen(ScreenKit& kit);
    host::Object& BuildSkinScreen(ScreenKit& kit);
    host::Object& BuildCoinShopScreen(ScreenKit& kit);
    // The rating prompt's screen (app/ScreenRate.cpp).
    host::Object& BuildRateScreen(ScreenKit& kit);
    host::Object& BuildStarFrogTutorialScreen(ScreenKit& kit);
    // The game-over screen's replay button (in `exits`), panel and share mask (app/ScreenReplay.cpp).
    void BuildReplayPanel(ScreenKit& kit, host::Object& over, host::Object& exits);
    // The message dialog's look, built the first time a dialog is asked for.
    const host::Object* BuildPopupTemplate();
    // The ad network, the ad bridges and the ad policy (app/GameAds.cpp).
    void BuildAds();
    AdView BuildAdView(AdKind kind, int creative, host::Object& parent);
    // The sandbox store, its purchase sheet and the purchase handler (app/GameStore.cpp).
    void BuildStore();
    StoreSheetView BuildStoreSheet(const StoreProduct& product, host::Object& parent);
    // Stage one's jump tutorial, stage five's free skin, and their spotlight (app/GameTutorial.cpp).
    void BuildTutorial();
    void BuildFreeSkinTutorial(host::ui::Canvas& canvas, host::Object& overlay, TutorialUIMask& mask);
    // The cross-promotion page's canvas and its two templates (app/ScreenMoreGame.cpp).
    void BuildMoreGameScreens();
    const host::Object* BuildMoreGameTemplate(bool landscape);
    static constexpr int MORE_GAME_SORT_ORDER = 25;  // over the fader, under the message dialog
    void BuildSound();
    void StartSynthesis();
    void PollSounds();
    void InstallSounds();
    void BuildPool();
    void LoadFont(const host::FoundFont& font);
    void BuildStage(host::Object& camObj);
    void BuildMoon(host::Object& camObj);
    // The colour themes, the fish, the bubbles and the egg's ring of light (app/GameTheme.cpp).
    void BuildTheming(host::Object& camObj);
    // The named particle settings of content/effects ("scene"); a missing
    // entry emits nothing, so its object simply shows no particles.
    host::ParticleSettings SceneParticles(const std::string& name) const;
    std::shared_ptr<host::AnimatorController> LoadController(const std::string& name) const;

    // Says why this game does not start (another holds the folder).
    void Refuse(const std::string& dataDir, long holder);
    std::unique_ptr<host::FolderLock> folderLock_;  // first made, last let go
    std::string refusal_, refusalTitle_;
    std::unique_ptr<host::Engine> engine_;
    std::unique_ptr<host::Prefs> prefs_;
    // The sandbox store's receipts, in a file of their own as a store keeps
    // them apart from the game's data: a lost preference store does not take
    // what the player bought with it.
    std::unique_ptr<host::Prefs> receipts_;
    class SaveGuard* saveGuard_ = nullptr;
    double diskRetrySeconds_ = 2.0;
    std::unique_ptr<StageStars> stageStars_;    // the stages' best stars, in the preferences
    StageSelectPanel* stageSelect_ = nullptr;  // once the stage select is built
    class ScrollRectSnap* skinShop_ = nullptr;  // once the skin shop is built
    class CoinShopPanel* coinShop_ = nullptr;   // once the coin shop is built
    std::unique_ptr<AnalyticsModify> analytics_;
    std::unique_ptr<VoskSDK> vosk_;  // the remote configuration; outlives the scene, which listens to it
    std::unique_ptr<SDKManager> sdk_;  // listens to vosk_, which it must not outlive
    DebugConsole* console_ = nullptr;
    int appraisedReports_ = 0;  // the driver's `appraise` actions that ran
    MireoBuildSetting build_;  // the "AndroidBuild" asset, with the settings' game id and channel
    std::unique_ptr<class AdsModify> adsModify_;
    class AdSDK* adSdk_ = nullptr;
    class DesktopAdNetwork* adNetwork_ = nullptr;
    host::ui::Canvas* adsCanvas_ = nullptr;
    SandboxStore* store_ = nullptr;
    IAPManger* iap_ = nullptr;
    JumpTutorial* jumpTutorial_ = nullptr;
    FreeSkinTutorial* freeSkinTutorial_ = nullptr;
    host::ui::Canvas* storeCanvas_ = nullptr;
    std::unique_ptr<FrogArt> frogArt_;
    std::unique_ptr<class ArtWorkers> artWorkers_;  // the first picture's scenery, drawn while the scene is built
    std::unique_ptr<EffectTemplates> effects_;
    std::unique_ptr<class PatternArt> patternArt_;
    std::vector<std::unique_ptr<host::Object>> fishTemplates_;  // the pool's fish
    std::vector<host::TexturePtr> keep_;  // art the scene draws
    std::vector<host::AudioClipPtr> soundClips_;  // by SoundType
    struct SoundWork {
        SoundBank bank;
        bool ok = false;
        std::string error;
    };
    std::future<SoundWork> soundsReady_;  // the worker's clips, until they are installed
    bool soundsLater_ = false;
    bool soundsInstalled_ = false;
    GameManager* gm_ = nullptr;
    Frog* frog_ = nullptr;
    Moon* moon_ = nullptr;
    host::Object* moonBody_ = nullptr;  // the Moon's disc and faces
    host::Object* egg_ = nullptr;
    class TimeController* timeController_ = nullptr;
    ToggleObjects* startingPoint_ = nullptr;
    CameraFollow* cameraFollow_ = nullptr;
    CrossPlatformManager* cpm_ = nullptr;
    host::ui::Canvas* canvas_ = nullptr;
    std::vector<host::ui::Canvas*> canvases_;  // topmost first
    host::ui::Button* endlessButton_ = nullptr;
    host::Object* canvasObj_ = nullptr;
    host::Object* overlayCanvasObj_ = nullptr;
    class UIManager* uiManager_ = nullptr;
    std::array<bool, UI_STATE_COUNT> screenBuilt_{};
    std::array<std::vector<host::ui::Button*>, UI_STATE_COUNT> closersOf_{};  // what the back key may press, by screen
    host::ui::Button* resumeButton_ = nullptr;
    NativePopupManager* popups_ = nullptr;
    std::unique_ptr<host::Object> popupTemplate_;
    MoreGameStage moreGameStage_;
    host::ui::Canvas* moreGameCanvas_ = nullptr;
    std::unique_ptr<host::Object> moreGameTemplates_[2];  // upright, lying down
    host::TexturePtr pillTex_;
    host::Tween starBoxSequence_;
    std::unique_ptr<host::Localization> localization_;
    Wall* wall_ = nullptr;
    SoundManager* sound_ = nullptr;
    ObjectPoolManager* pool_ = nullptr;
    class BackgroundScrollDown* bgScroll_ = nullptr;
    std::string contentDir_;
    std::string assetDir_;
    std::string saveDir_;  // empty: nothing is saved
    bool replay_ = false;        // the replay is recorded (GameOptions::replay)
    std::string dataDirOption_;  // the data directory asked for, kept by a game that saves nothing too
    PlayTuning tuning_;   // content/tuning/play.json, read once at start
    ScreenPalette palette_;  // content/tuning/screens.json
    float worldPx_ = 50;  // output pixels per world unit
    float landscapeWidth_ = 12;  // world units across the ground and background pictures
    int Px(float worldUnits) const { return std::max(4, static_cast<int>(worldUnits * worldPx_ + 0.5f)); }
    bool quitRequested_ = false;
    // The decorations' paces (the creepers' sway): a stream of their own, so
    // that the run's draws are the same with or without them.
    host::Random paceRandom_;
    class SplashScene* splash_ = nullptr;
    bool sceneRequested_ = false;  // the splash asked for the game scene
    StartTimes startTimes_;
    // Art no first picture shows, drawn one piece a frame after it.
    std::vector<PendingArt> artAfterFirstFrame_;
    std::vector<PendingArt> earlyArt_;  // the first picture's art until the first frame is over
    bool firstFrameDone_ = false;
    bool trimPending_ = false;  // give the workers' freed memory back, in the second frame
};

}  // namespace plimo
