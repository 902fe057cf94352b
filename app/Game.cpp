#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/ArtWorkers.h"
#include "flow/AdsModify.h"
#include "flow/CrossPlatformManager.h"
#include "flow/DebugConsole.h"
#include "flow/GameManager.h"
#include "flow/TimeController.h"
#include "host/Animator.h"
#include "host/Fonts.h"
#include "host/GifRecorder.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/AimTint.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/CameraFollow.h"
#include "playfield/Death.h"
#include "playfield/Effects.h"
#include "playfield/Frog.h"
#include "playfield/FrogArt.h"
#include "playfield/FrogFigure.h"
#include "playfield/GoalLine.h"
#include "playfield/Moon.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/PatternArt.h"
#include "playfield/SkyBackdrop.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"
#include "playfield/Wall.h"
#include "progression/StageStars.h"
#include "services/AnalyticsModify.h"
#include "services/SDKManager.h"

#ifndef PLIMO_CONTENT_DIR
#define PLIMO_CONTENT_DIR "content"
#endif
#ifndef PLIMO_ASSET_DIR
#define PLIMO_ASSET_DIR "assets"
#endif

namespace plimo {

using host::Color;
using host::Vec2;
using host::Vec3;
namespace ui = host::ui;

namespace {
using StartClock = std::chrono::steady_clock;
// Milliseconds since `t`, which moves on to now.
double Lap(StartClock::time_point& t) {
    auto now = StartClock::now();
    double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
}
}  // namespace

Game::Game(const GameOptions& o) {
    auto lap = StartClock::now();
#ifdef __GLIBC__
    // glibc gives each thread that allocates an arena of its own, up to eight
    // a processor, and an arena keeps what its thread freed: the workers (the
    // art, the texts, the sounds, the replay's recorder and its GIF) held
    // about 6 MB that way through a session with the replay. The workers
    // share one arena beside the main thread's; the start was no slower.
    mallopt(M_ARENA_MAX, 2);
#endif
    contentDir_ = o.contentDir.empty() ? PLIMO_CONTENT_DIR : o.contentDir;
    assetDir_ = o.assetDir.empty() ? PLIMO_ASSET_DIR : o.assetDir;
    host::Paths paths = host::Paths::Default(contentDir_);
    if (!o.dataDir.empty()) paths.dataDir = o.dataDir;
    diskRetrySeconds_ = o.diskRetrySeconds;
    // One game per data folder, decided before anything else is made: two
    // games writing the same progress would each overwrite the other's.
    bool dataDirMade = false;
    if (o.persistent) {
        dataDirMade = paths.EnsureDataDir();
        host::FolderLock::Outcome lock = host::FolderLock::Take(paths.dataDir);
        if (lock.result == host::FolderLock::Result::HELD_ELSEWHERE) {
            Refuse(paths.dataDir, lock.holder);
            return;
        }
        if (lock.result == host::FolderLock::Result::UNAVAILABLE)
            host::Log("Data folder: no lock file (", lock.why, "); another game on this folder would not be noticed.");
        folderLock_ = std::move(lock.lock);
    }
    // Finding the font (fontconfig reads its whole configuration) and reading
    // the eleven languages' texts need nothing of the game: workers do them
    // while the engine and the preferences open.
    std::future<host::FoundFont> font;
    if (o.render)
        font = std::async(std::launch::async, [file = contentDir_ + "/fonts.json"] {
            return host::FindFont(host::LoadFontSetting(file));
        });
    struct ReadTexts {
        std::unique_ptr<host::Localization> texts = std::make_unique<host::Localization>();
        std::string textError, breaksError;
        bool textsOk = false, breaksOk = false;
    };
    std::future<ReadTexts> texts = std::async(std::launch::async, [dir = contentDir_ + "/texts",
                                                                   breaks = assetDir_ + "/Android/assetbundle/linebreaks"] {
        ReadTexts r;
        r.textsOk = r.texts->Load(dir, r.textError);
        r.breaksOk = r.texts->LoadBreaks(breaks, r.breaksError);
        return r;
    });
    host::EngineOptions eo;
    eo.headless = o.headless;
    eo.screen = o.screen;
    eo.seed = o.seed;
    eo.render = o.render;
    eo.windowWidth = o.windowWidth;
    eo.windowHeight = o.windowHeight;
    eo.audio = o.audio;
    eo.mixSound = o.mixSound || !o.audioOut.empty();
    engine_ = std::make_unique<host::Engine>(eo);
    paceRandom_.Seed(o.seed);
    Osvik::Utilities::Bind(&engine_->native, &engine_->random);
    if (!o.audioOut.empty()) {
        if (engine_->audio) engine_->audio->StartRecording(o.audioOut);
        else host::Log("No sound: '", o.audioOut, "' will not be written.");
    }
    startTimes_.engine = Lap(lap);
    // The build's asset says which game and channel this is; a setting may
    // name others for a session (a test build, another channel's check).
    build_ = MireoBuildSetting::Load(contentDir_ + "/config/" + MireoBuildSetting::ASSET_NAME + ".json");
    VoskSettings remote = o.remote;
    if (!remote.gameIdSet) remote.gameId = build_.gameId;
    if (!remote.channelSet) remote.channel = build_.androidChannel;
    build_.gameId = remote.gameId;
    build_.androidChannel = remote.channel;
    if (o.showSplashAd) build_.isShowSplash = *o.showSplashAd;
    vosk_ = std::make_unique<VoskSDK>(engine_->net.get(), remote);
    vosk_->buildSetting = &build_;
    engine_->ctx.slots.Put<VoskSDK>(vosk_.get());
    vosk_->isInternetAvailable = [n = &engine_->native] { return n->internetReachable; };
    // The publisher's SDK is native on the phone; here its store-page call is
    // our stand-in, installed under the class path the game calls.
    host::InstallStorePageStandIn(engine_->native, VoskSDK::SDK_CLASS);
    vosk_->SetNative(&engine_->native);
    // The uploader is a static front (the replay calls it without a game at
    // hand); each game hands it its own network and queue.
    host::Engine* engine = engine_.get();
    Uploader::Configure(engine_->net.get(), [engine](std::function<void()> fn) { engine->Post(std::move(fn)); },
                        o.upload);
    moreGameStage_.settings = o.moreGame;

    dataDirOption_ = o.dataDir;
    replay_ = o.replay;
    if (o.persistent) {
        // A folder that could not be made is still where the progress
        // belongs: the writers fail there, the player is told, and they keep
        // trying (it may be a disk not mounted yet).
        if (!dataDirMade) host::Log("Data folder: '", paths.dataDir, "' cannot be made; the progress cannot be kept.");
        host::PrefsOptions po;
        po.retrySeconds = o.diskRetrySeconds;
        prefs_ = std::make_unique<host::Prefs>(paths.Data("prefs.sqlite"), po);
        receipts_ = std::make_unique<host::Prefs>(paths.Data("store-receipts.sqlite"), po);
        saveDir_ = paths.dataDir;
    } else {
        prefs_ = std::make_unique<host::Prefs>();  // tests: nothing outlives the game
        receipts_ = std::make_unique<host::Prefs>();
    }
    // The events go beside the save file; a game that saves nothing writes none.
    analytics_ = std::make_unique<AnalyticsModify>(saveDir_.empty() ? std::string() : paths.Data(AnalyticsModify::FILE_NAME));
    engine_->ctx.slots.Put<AnalyticsModify>(analytics_.get());
    vosk_->analytics = analytics_.get();
    sdk_ = std::make_unique<SDKManager>(*vosk_, analytics_.get());
    engine_->ctx.slots.Put<SDKManager>(sdk_.get());
    // The sound switches, the timed values and the game manager each write and
    // flush at start; one commit after the first frame keeps the disk's syncs
    // (four a commit) out of the way of the first picture.
    prefs_->HoldCommits(true);
    vosk_->prefs = prefs_.get();
    stageStars_ = std::make_unique<StageStars>(prefs_.get());
    engine_->ctx.slots.Put<StageStars>(stageStars_.get());
    startTimes_.preferences = Lap(lap);

    if (font.valid()) {
        host::FoundFont found = font.get();
        if (engine_->renderer) LoadFont(found);
    }
    ReadTexts read = texts.get();
    localization_ = std::move(read.texts);
    if (!read.textsOk) host::Log("Texts: ", read.textError, "; screens show their terms.");
    // Without the packed breaks (a build that skipped them, a damaged file)
    // every text still breaks, by the general rules.
    if (!read.breaksOk) host::Log("Texts: ", read.breaksError, "; lines break by the general rules.");
    engine_->ctx.localization = localization_.get();
    tuning_ = PlayTuning::Load(contentDir_ + "/tuning/play.json");
    palette_ = ScreenPalette::Load(contentDir_ + "/tuning/screens.json");
    // Art is drawn at the density it is shown at, so the renderer copies it 1:1.
    worldPx_ = engine_->renderer ? engine_->renderer->PixelsPerWorldUnit(tuning_.cameraSize) : 50;
    if (engine_->renderer) artWorkers_ = std::make_unique<ArtWorkers>();
    frogArt_ = std::make_unique<FrogArt>(engine_->renderer.get(), contentDir_ + "/skins", Px(FrogArt::WORLD_SIZE));
    startTimes_.content = Lap(lap);
    soundsLater_ = o.soundsLater;
    engine_->onFocusChanged = [this](bool f) { SetFocus(f); };
    engine_->onQuitRequested = [this] { Quit(); };
    // The splash scene comes first and asks for the game scene when its logo
    // has gone; the ad network's splash ad belongs to the game scene (the ad
    // bridge starts it), so it follows our logo.
    if (o.splash) BuildSplash();
    else BuildGameScene();
}

void Game::BuildGameScene() {
    if (gm_) return;
    auto lap = StartClock::now();
    engine_->scene->BeginLoading();
    BuildPool();
    startTimes_.content += Lap(lap);
    BuildSound();
    startTimes_.sounds = Lap(lap);
    BuildWorld(tuning_);
    startTimes_.art = Lap(lap);
    BuildScreens();
    BuildAds();
    BuildStore();
    BuildTutorial();
    cpm_->overlays = {[this] { return store_->OnBackKey(); }, [this] { return adNetwork_->OnBackKey(); }};
    BuildMoreGameScreens();
    sdk_->startConsole = [this] { console_->SetShown(true); };
    startTimes_.screens = Lap(lap);
    engine_->scene->FinishLoading();
    startTimes_.awake = Lap(lap);
    // A headless run has its sounds from the start, as every run before it
    // did, so that what it plays (and writes with --audio-out) is the same
    // every time; the worker has had the whole build to make them.
    if (!soundsLater_) PollSounds();
    startTimes_.sounds += Lap(lap);
}

void Game::LoadFont(const host::FoundFont& font) {
    if (!font.message.empty()) host::Log("Fonts: ", font.message, ".");
    if (font.path.empty() || !engine_->renderer->LoadFont(font.path, font.face))
        host::Log("Fonts: no font to draw texts with; the game runs without them (set content/fonts.json "
                  "or install the font).");
}

void Game::Refuse(const std::string& dataDir, long holder) {
    // The other game's language, read without touching its store; the texts
    // alone, since nothing else of this game is made.
    host::Localization texts;
    std::string error;
    host::Prefs choice;
    int stored = 0;
    if (host::Prefs::PeekInt(dataDir + "/prefs.sqlite", GameManager::USER_LANGUAGE, stored))
        choice.SetInt(GameManager::USER_LANGUAGE, stored);
    if (texts.Load(contentDir_ + "/texts", error))
        texts.SetCurrentLanguage(host::Localization::LANGUAGES[GameManager::StartLanguage(&choice, false)]);
    refusalTitle_ = texts.Get("ANOTHER_GAME_TITLE");
    refusal_ = texts.Get("ANOTHER_GAME");
    host::Log("Data folder: '", dataDir, "' is in use by another game",
              holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string(),
              "; this one does not start. Close the other, or give this one another folder with --data-dir.");
}

void Game::SettleDisk(double maxSeconds) const {
    if (prefs_) prefs_->Settle(maxSeconds);
    if (receipts_) receipts_->Settle(maxSeconds);
    if (gm_)
        if (const SaveQueue* q = gm_->Inventory().Saves()) q->Settle(maxSeconds);
}

Game::~Game() {
    if (!engine_) return;  // refused: nothing was made
    // The static fronts let go of this game before its network and scene go.
    Uploader::Forget(engine_->net.get());
    MoreGameWebView::ForgetStage(&moreGameStage_);
    // The scene goes before the art its drawables point at, the art before the renderer.
    engine_->scene.reset();
    popupTemplate_.reset();
    adsModify_.reset();
    sdk_.reset();
    vosk_.reset();  // after its listeners, before the engine's network
    artWorkers_.reset();
    engine_->ctx.localization = nullptr;
    engine_->ctx.slots = {};
    keep_.clear();
    frogArt_.reset();
    patternArt_.reset();
    effects_.reset();
    Osvik::Utilities::Bind(nullptr, nullptr);
}

void Game::BuildPool() {
    host::Engine& e = *engine_;
    effects_ = std::make_unique<EffectTemplates>(LoadEffects(contentDir_ + "/effects/effects.json", e.renderer.get(),
                                                             worldPx_, /*layer*/ 15, /*trailLayer*/ LAYER_FROG - 1));
    host::Object& obj = e.scene->Create("ObjectPoolManager");
    pool_ = &obj.AddComponent<ObjectPoolManager>();
    e.ctx.slots.Put<ObjectPoolManager>(pool_);
    // The special trails first: one copy each, so they are all ready a few
    // frames after start, while a missing puff would only cost one moment.
    for (size_t i = 0; i < effects_->trails.size(); ++i) {
        pool_->poolList.push_back(effects_->trails[i].get());
        pool_->poolAmount.push_back(effects_->trailAmounts[i]);
    }
    for (size_t i = 0; i < effects_->templates.size(); ++i) {
        pool_->poolList.push_back(effects_->templates[i].get());
        pool_->poolAmount.push_back(effects_->amounts[i]);
    }
}

void Game::BuildSound() {
    host::Engine& e = *engine_;
    host::Object& obj = e.scene->Create("SoundManager");
    sound_ = &obj.AddComponent<SoundManager>();
    e.ctx.slots.Put<SoundManager>(sound_);
    sound_->prefs = prefs_.get();
    // Shared effect sources: a jump, a bounce and a pickup can overlap.
    constexpr int EFFECT_SOURCES = 4;
    for (int i = 0; i < EFFECT_SOURCES; ++i)
        sound_->EffectSources.push_back(&obj.AddChild("Effect" + std::to_string(i)).AddComponent<host::AudioSource>());
    sound_->SeparatedSources = &obj.AddChild("Protected").AddComponent<host::AudioSource>();
    auto& music = obj.AddChild("Music").AddComponent<host::AudioSource>();
    music.loop = true;
    music.playOnAwake = true;
    music.volume = tuning_.musicVolume;
    sound_->MusicSource = &music;

    soundClips_.assign(SOUND_TYPE_COUNT, nullptr);
    // 23 clips, the music's 20 seconds among them, take longer to synthesise
    // than the rest of the start: a worker makes them, touching nothing of
    // the game (OpenAL and the sources stay here). A headless run has them
    // before its first frame, so the worker starts now, while the scene is
    // built; a window's come later anyway, so its worker starts after the
    // first frame and never competes with it for a core.
    if (e.audio && !soundsLater_) StartSynthesis();
}

void Game::StartSynthesis() {
    if (soundsReady_.valid() || soundsInstalled_ || !engine_->audio) return;
    std::string dir = contentDir_ + "/sounds";
    soundsReady_ = std::async(std::launch::async, [dir] {
        SoundWork w;
        w.ok = SoundBank::Synthesise(dir, w.bank, w.error);
        return w;
    });
}

void Game::InstallSounds() {
    host::Engine& e = *engine_;
    SoundWork w = soundsReady_.get();
    soundsInstalled_ = true;
    w.bank.LogOutcome();
    if (!w.ok) {
        host::Log("Sounds: ", w.error, "; playing silent.");
        return;
    }
    for (int i = 0; i < SOUND_TYPE_COUNT; ++i) {
        const std::string slot(Name(static_cast<SoundType>(i)));
        auto c = std::find_if(w.bank.clips.begin(), w.bank.clips.end(),
                              [&](const SynthClip& k) { return k.name == slot; });
        if (c == w.bank.clips.end()) continue;
        soundClips_[i] = e.audio->MakeClip(c->name, c->pcm.data(), c->pcm.size(), c->sampleRate, c->channels);
        // OpenAL has its own copy: the samples go at once, not with the bank,
        // so the two are never all held together (the music alone is 3.5 MB).
        std::vector<int16_t>().swap(c->pcm);
    }
    if (gm_) gm_->soundEffects = soundClips_;
    host::AudioSource& music = *sound_->MusicSource;
    music.clip = soundClips_[static_cast<int>(SoundType::BGM)];
    // The music plays from its source's start, which came before its clip.
    if (music.playOnAwake && music.ActiveAndEnabled()) music.Play();
}

void Game::PollSounds() {
    if (!soundsReady_.valid()) return;
    if (soundsLater_ && soundsReady_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // A window's device opens after the first frame; the clips go to it once it is there.
    if (soundsLater_ && !engine_->audio->Available()) return;
    InstallSounds();
}

host::TexturePtr MakeTex(host::Engine& e, const host::Image& img, std::vector<host::TexturePtr>& keep) {
    if (!e.renderer) return nullptr;
    auto t = e.renderer->MakeTexture(img);
    keep.push_back(t);
    return t;
}

void LazyTex(host::Engine& e, host::SpriteRenderer& sr, std::function<host::Image()> draw) {
    if (!e.renderer || !draw) return;
    host::Renderer* r = e.renderer.get();
    sr.makeTexture = [r, draw = std::move(draw)] { return r->MakeTexture(draw()); };
}

void EarlyTex(host::Engine& e, ArtWorkers* workers, std::vector<PendingArt>& early, host::SpriteRenderer& sr,
              std::function<host::Image()> draw) {
    if (!e.renderer || !draw) return;
    if (!workers) return LazyTex(e, sr, std::move(draw));
    early.push_back({&sr, draw});
    host::Renderer* r = e.renderer.get();
    std::shared_future<host::Image> picture = workers->Draw(std::move(draw));
    sr.makeTexture = [r, picture] { return r->MakeTexture(picture.get()); };
}

void Game::BuildWorld(const PlayTuning& t) {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;

    // Camera.
    host::Object& camObj = s.Create("Main Camera");
    camObj.SetPosition({0, t.cameraStartY, -10});
    auto& camera = camObj.AddComponent<host::Camera>();
    camera.orthographicSize = t.cameraSize;
    camera.backgroundColor = t.cameraBackground;
    e.camera = &camera;
    e.ctx.camera = &camera;
    cameraFollow_ = &camObj.AddComponent<CameraFollow>();
    cameraFollow_->damping = t.cameraDamping;

    // Sky and clouds.
    host::Object& skyObj = s.Create("Sky");
    auto& sky = skyObj.AddComponent<SkyBackdrop>();
    sky.layer = LAYER_SKY;
    sky.cam = &camera;
    if (e.renderer) {
        // The whole view at the art scale (the viewport's size in a picture in memory).
        float k = e.renderer->ArtScale();
        // Held by the sky alone: a theme's colours paint it anew.
        sky.sky = e.renderer->MakeTexture(scenery::Sky(static_cast<int>(e.screen.width * k + 0.5f),
                                                       static_cast<int>(e.screen.height * k + 0.5f)));
    }
    sky.drawClouds = false;
    camera.clearBackground = false;  // the sky covers the view
    host::Object& cloudsObj = s.Create("Clouds");
    auto& clouds = cloudsObj.AddComponent<SkyBackdrop>();
    clouds.layer = LAYER_SKY + 30;
    clouds.cam = &camera;
    clouds.drawSky = false;
    for (int i = 0; i < 3; ++i) clouds.clouds[i] = MakeTex(e, scenery::Cloud(i, Px(SkyBackdrop::CLOUD_WIDTHS[i])), keep_);

    // The scenery behind the play field, carried by the camera and sinking as the stage is climbed.
    auto& bg = camObj.AddComponent<BackgroundScrollDown>();
    bg.initParent = &camObj;
    auto sprite = [&](host::Object& o, std::function<host::Image()> draw, Vec2 size, int layer, Vec2 pivot,
                      bool inFirstPicture = false) {
        auto& sr = o.AddComponent<host::SpriteRenderer>();
        if (inFirstPicture) EarlyTex(e, artWorkers_.get(), earlyArt_, sr, std::move(draw));
        else LazyTex(e, sr, std::move(draw));
        sr.size = size;
        sr.layer = layer;
        sr.pivot = pivot;
        return &sr;
    };
    float bottom = -t.cameraSize;
    // A screen wider than 9:16 sees past the course: the landscapes reach
    // across the whole view (a tall one leans, and 12 units cover that).
    float viewHalfWidth = t.cameraSize * e.screen.Aspect();
    landscapeWidth_ = std::max(t.landscapeMinWidth, 2 * viewHalfWidth + t.landscapeMargin);
    float lw = landscapeWidth_;
    host::Object& bgMoon = camObj.AddChild("BgMoon");
    const float moonSize = t.bgMoonSize;
    sprite(bgMoon, [px = Px(moonSize)] { return scenery::BgMoon(px); }, {moonSize, moonSize}, LAYER_SKY + 10,
           {0.5f, 0.5f}, true);
    bgMoon.transform().localPosition = BackgroundScrollDown::MOON_INIT_POS;  // peeking in at the top
    bg.moon = &bgMoon;
    host::Object& bank = camObj.AddChild("CloudBank");
    const float bankHeight = t.cloudBankHeight;
    host::SpriteRenderer* bankSprite = sprite(bank, nullptr, {lw, bankHeight}, LAYER_SKY + 20, {0.5f, 1});
    // At the menu the bank lies wholly behind the hills and mountains; it
    // shows only once a run lifts it. Drawn in the frames after the first,
    // then, and never in the first one's way.
    if (e.renderer)
        artAfterFirstFrame_.push_back(
            {bankSprite, [w = Px(lw), h = Px(bankHeight), lw] { return scenery::CloudBank(w, h, lw); }});
    bg.cloudBody = &bank;
    const char* layerNames[3] = {"BgFar", "BgMid", "BgNear"};
    for (int i = 0; i < 3; ++i) bg.scrollObjects[i] = &camObj.AddChild(layerNames[i]);
    host::Object& far = bg.scrollObjects[0]->AddChild("Mountains");
    far.transform().localPosition = {0, bottom + t.mountainsY, 0};
    sprite(far, [w = Px(lw), h = Px(t.mountainsHeight), lw] { return scenery::FarMountains(w, h, lw); },
           {lw, t.mountainsHeight}, LAYER_SKY + 40, {0.5f, 0}, true);
    host::Object& mid = bg.scrollObjects[1]->AddChild("Hills");
    mid.transform().localPosition = {0, bottom + t.hillsY, 0};
    sprite(mid, [w = Px(lw), h = Px(t.hillsHeight), lw] { return scenery::RollingHills(w, h, lw); },
           {lw, t.hillsHeight}, LAYER_SKY + 45, {0.5f, 0}, true);
    for (int kind = 0; kind < 3; ++kind)
        for (int side = -1; side <= 1; side += 2) {
            host::Object& plant = bg.scrollObjects[2]->AddChild("Plant" + std::to_string(kind));
            plant.transform().localPosition = {side * t.plantX, bottom + t.plantY, 0};
            plant.transform().localScale = {static_cast<float>(side), 1, 1};
            sprite(plant, [kind, w = Px(t.plantWidth), h = Px(t.plantHeight)] { return scenery::BgPlant(kind, w, h); },
                   {t.plantWidth, t.plantHeight},
                   LAYER_SKY + 48, {0.5f, 0});
            bg.scrollObjectsByType.push_back(&plant);
        }
    bg.Toggle(false, ScrollObject::NONE);
    bgScroll_ = &bg;

    // The run's objects: side walls and the aiming hint.
    host::Object& playObj = s.Create("PlayObjects");
    host::Object& wallObj = playObj.AddChild("Wall");
    auto& wallBody = wallObj.AddComponent<host::Rigidbody2D>();
    wallBody.SetBodyType(host::BodyType::KINEMATIC);
    // The inner faces stand on the course's edges, where every pattern expects them.
    float wallOffset = Wall::COURSE_HALF_WIDTH + t.wallThickness / 2;
    for (int side = -1; side <= 1; side += 2) {
        host::Object& w = wallObj.AddChild(side < 0 ? "LeftWall" : "RightWall");
        auto& box = w.AddComponent<host::BoxCollider2D>();
        box.size = {t.wallThickness, t.wallHeight};
        box.offset = {side * wallOffset, 0};
        box.bounciness = t.wallBounciness;
        box.friction = t.wallFriction;
    }
    wall_ = &wallObj.AddComponent<Wall>();
    wall_->cam = &camObj;
    if (float margin = viewHalfWidth - Wall::COURSE_HALF_WIDTH; margin > 0.02f) {
        // The view reaches past the walls: show them, so the frog is seen to
        // bounce off earth rather than off thin air at the edge of the course.
        auto& face = wallObj.AddComponent<WallFace>();
        face.cam = &camObj;
        face.width = margin + t.wallFaceOverlap;
        face.tileHeight = t.wallFaceTile;
        face.viewHalfHeight = t.cameraSize + 0.5f;
        face.layer = LAYER_PLAY + 2;
        face.texture = MakeTex(e, scenery::WallSide(Px(face.width), Px(face.tileHeight), face.width, face.tileHeight), keep_);
    }

    host::Object& hint = playObj.AddChild("TutorialAnim");
    hint.SetPosition({t.hintX, Frog::INIT_POS.y + t.hintY, 0});
    host::Object& hand = hint.AddChild("Hand");
    auto& handSprite = hand.AddComponent<host::SpriteRenderer>();
    LazyTex(e, handSprite, [px = Px(t.hintHandSize)] { return scenery::Hand(px); });
    handSprite.size = {t.hintHandSize, t.hintHandSize};
    handSprite.layer = LAYER_HINT;
    auto& hintAnim = hint.AddComponent<host::Animator>();
    hintAnim.controller = LoadController("aim_hint");
    hint.SetActive(false);

    // The frog.
    host::Object& frogObj = s.Create("Frog");
    frogObj.tag = "FROG";
    frogObj.SetPosition(Frog::INIT_POS);
    auto& rb = frogObj.AddComponent<host::Rigidbody2D>();
    rb.mass = t.frogMass;
    rb.gravityScale = t.frogGravityScale;
    rb.linearDrag = t.frogLinearDrag;
    rb.freezeRotation = true;
    rb.SetSimulated(false);  // the frog hangs in its egg until the first launch
    auto& col = frogObj.AddComponent<host::CircleCollider2D>();
    col.radius = t.frogRadius;
    col.bounciness = t.frogBounciness;
    col.friction = t.frogFriction;
    host::Object& trailObj = frogObj.AddChild("Trail");
    auto& trail = trailObj.AddComponent<host::TrailRenderer>();
    trail.layer = LAYER_FROG - 1;
    trail.startColor = Color{1, 1, 1, t.trailAlpha};
    trail.endColor = Color{1, 1, 1, 0};
    trail.startWidth = t.trailWidth;
    host::Object& body = frogObj.AddChild("Body");
    host::Object& figure = body.AddChild("Figure");
    auto& anim = figure.AddComponent<host::Animator>();
    anim.controller = LoadController("frog");
    auto& fig = figure.AddComponent<FrogFigure>();
    fig.art = frogArt_.get();
    fig.anim = &anim;
    fig.size = FrogArt::WORLD_SIZE;
    fig.layer = LAYER_FROG;
    fig.visible = false;
    trailObj.SetActive(false);

    // The aim indicator: a shaft that stretches with the power and a head at its tip.
    // Under the run's objects, so the menu never shows it.
    host::Object& pointer = playObj.AddChild("Pointer");
    host::Object& shaft = pointer.AddChild("Shaft");
    shaft.transform().localPosition = {0, t.aimShaftStart, 0};
    auto& shaftSprite = shaft.AddComponent<host::SpriteRenderer>();
    // A small picture: the shaft is stretched with the power anyway.
    LazyTex(e, shaftSprite, [] { return scenery::ArrowShaft(32, 96); });
    shaftSprite.size = {t.aimShaftWidth, t.aimShaftLength};
    shaftSprite.pivot = {0.5f, 0};
    shaftSprite.layer = LAYER_AIM;
    host::Object& tip = shaft.AddChild("Tip");
    tip.transform().localPosition = {0, t.aimShaftLength, 0};
    host::Object& head = pointer.AddChild("Head");
    auto& headSprite = head.AddComponent<host::SpriteRenderer>();
    LazyTex(e, headSprite, [px = Px(t.aimHeadSize)] { return scenery::ArrowHead(px); });
    headSprite.size = {t.aimHeadSize, t.aimHeadSize};
    headSprite.pivot = {0.5f, 0.08f};
    headSprite.layer = LAYER_AIM;
    pointer.SetActive(false);

    auto& frog = frogObj.AddComponent<Frog>();
    frog.rb = &rb;
    frog.collider = &col;
    frog.trail = &trail;
    frog.frogRenderer = {&fig};
    frog.frogBody = &body;
    frog.cam = &camera;
    frog.camFollow = cameraFollow_;
    frog.anim = &anim;
    frog.skm = &fig;
    frog.pointer = &pointer;
    frog.pointerBody = &shaft;
    frog.pointerHeadPos = &tip;
    frog.pointerHead = &head;
    // Skins 22 to 27 (Star, Comet, Galaxy, Golden, Moon Prince, Sun King), as
    // content/effects/effects.json names their trails.
    frog.SPECIAL_TRAIL_NAMES = {"Trail_Stardust", "Trail_Comet", "Trail_Nebula",
                                "Trail_Gold",     "Trail_Moonbeam", "Trail_Sunfire"};
    frog_ = &frog;

    // After the frog, so the tint reads this frame's power.
    auto& tint = pointer.AddComponent<AimTint>();
    tint.frog = &frog;
    tint.shaft = &shaftSprite;
    tint.head = &headSprite;

    cameraFollow_->target = &frogObj;
    cameraFollow_->wall = wall_;

    // The timed values come first: the game manager reads them as it starts.
    host::Object& tcObj = s.Create("TimeController");
    timeController_ = &tcObj.AddComponent<TimeController>();
    e.ctx.slots.Put<TimeController>(timeController_);
    timeController_->prefs = prefs_.get();

    // The game manager.
    host::Object& gmObj = s.Create("GameManager");
    auto& gm = gmObj.AddComponent<GameManager>();
    gm.frog = &frog;
    gm.cam = cameraFollow_;
    gm.bgScroll = bgScroll_;
    cameraFollow_->scroll = bgScroll_;
    gm.playObj = &playObj;
    gm.tutorialAnim = &hint;
    gm.prefs = prefs_.get();
    gm.localization = localization_.get();
    gm.Inventory().SetSaveDir(saveDir_, diskRetrySeconds_);
    gm.soundEffects = soundClips_;
    // The play field asks and tells the run through its own interface, handed
    // in through the context: playfield/ knows nothing of the game manager.
    e.ctx.slots.Put<RunLink>(&gm);
    e.ctx.slots.Put<GameManager>(&gm);
    gm.SetAllStarCountSource([&gm, stars = stageStars_.get()] { return stars->GetAllStarCount(gm.CurrStage()); });
    gm_ = &gm;
    // The replay recorder rides on the play camera; the game manager's start
    // gives it its settings. Its files go beside the save, or, for a game
    // that saves nothing, to the folder the test named or the system's
    // temporary one.
    // Without it (a headless run that did not ask) the replay panel has nothing to play.
    if (replay_) {
        auto& recorder = camObj.AddComponent<host::GifRecorder>();
        const bool ownFolder = !saveDir_.empty() || !dataDirOption_.empty();
        std::string replayDir = !saveDir_.empty()          ? saveDir_
                                : !dataDirOption_.empty() ? dataDirOption_
                                                          : std::filesystem::temp_directory_path().string();
        recorder.SetStorage(replayDir, [eng = engine_.get()](std::function<void()> fn) { eng->Post(std::move(fn)); });
        // The game's own folder keeps only its newest replays; a folder shared
        // with others (the temporary one) is not ours to tidy.
        recorder.keepSaved = ownFolder ? GameManager::GIF_FILES_KEPT : 0;
        recorder.waitForWorker = engine_->Headless();
        gm.gifRecorder = &recorder;
    }
    BuildMoon(camObj);
    BuildStage(camObj);
    BuildTheming(camObj);
    // The game opens on the main menu, where the run's objects (walls, aim
    // arrow, hint) are put away, as they are at every return to it.
    playObj.SetActive(false);
}

host::ParticleSettings Game::SceneParticles(const std::string& name) const {
    if (effects_) {
        auto it = effects_->scene.find(name);
        if (it != effects_->scene.end()) return it->second;
    }
    host::Log("Effects: no scene particles '", name, "'; that object shows none.");
    host::ParticleSettings none;
    none.burst = 0;
    none.rate = 0;
    return none;
}

std::shared_ptr<host::AnimatorController> Game::LoadController(const std::string& name) const {
    // A broken controller leaves its object still; the game goes on.
    std::string error;
    auto c = host::AnimatorController::Load(contentDir_ + "/animations/" + name + ".json", error);
    if (!c) host::Log("Animation: ", error);
    return c;
}

void Game::BuildStage(host::Object& camObj) {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    GameManager& gm = *gm_;
    auto anim = [this](const char* name) { return LoadController(name); };
    patternArt_ = std::make_unique<PatternArt>(e.renderer.get(), worldPx_);
    PatternArt* art = patternArt_.get();
    gm.Builder().Kit().art = [art](const std::string& kind, const std::string& look, Vec2 size) {
        return art->Get(kind, look, size);
    };
    gm.Builder().Kit().coin = anim("coin");
    gm.Builder().Kit().jumpBlock = anim("jumpblock");
    gm.Builder().Kit().creeper = anim("creeper");
    gm.Builder().Kit().layer = LAYER_PLAY;
    gm.Builder().Kit().paceRandom = &paceRandom_;
    gm.assetDir = assetDir_;

    // One slot per pattern, a pattern's height apart; the goal line sits on slot n.
    const PlayTuning& t = tuning_;
    host::Object& layout = s.Create("PatternLayout");
    for (int i = 0; i < SLOT_COUNT; ++i) {
        host::Object& slot = layout.AddChild("Slot" + std::to_string(i));
        slot.SetPosition({0, t.firstSlotY + t.slotSpacing * i, 0});
        gm.Builder().AddSlot(&slot);
    }

    host::Object& goal = s.Create("GoalLine");
    auto& goalBox = goal.AddComponent<host::BoxCollider2D>();
    goalBox.isTrigger = true;
    goalBox.size = {t.goalWidth, t.goalHeight};
    host::Object& ribbon = goal.AddChild("Ribbon");
    auto& ribbonSprite = ribbon.AddComponent<host::SpriteRenderer>();
    LazyTex(e, ribbonSprite,
            [w = Px(t.goalRibbonWidth), h = Px(t.goalRibbonHeight)] { return scenery::GoalRibbon(w, h); });
    ribbonSprite.size = {t.goalRibbonWidth, t.goalRibbonHeight};
    ribbonSprite.layer = LAYER_PLAY - 1;
    host::Object& effect = goal.AddChild("Effect");
    auto& effectSprite = effect.AddComponent<host::SpriteRenderer>();
    LazyTex(e, effectSprite, [px = Px(t.goalGlowSize)] { return scenery::Particle("star", px); });
    effectSprite.size = {t.goalGlowSize, t.goalGlowSize};
    effectSprite.color = t.goalGlow;
    effectSprite.layer = LAYER_AIM;
    effect.transform().localScale = {0, 0, 1};
    auto& goalAnim = goal.AddComponent<host::Animator>();
    goalAnim.controller = anim("goal");
    auto& goalLine = goal.AddComponent<GoalLine>();
    goalLine.lineEffect = &effect;
    goalLine.lineAnim = &goalAnim;
    goal.SetPosition(gm.Builder().Slots()[2]->Position());  // until the first stage places it
    gm.Builder().SetGoalLine(&goal);

    // The hazard line just below the view: falling out of sight ends the run.
    host::Object& dead = s.Create("DeadLine", &camObj);
    dead.transform().localPosition = {0, -(e.camera->orthographicSize + t.hazardBelowView), 10};
    cameraFollow_->deadLine = &dead;
    auto& deadBox = dead.AddComponent<host::BoxCollider2D>();
    deadBox.isTrigger = true;
    deadBox.size = {t.hazardWidth, 1};
    dead.AddComponent<host::Rigidbody2D>().SetBodyType(host::BodyType::KINEMATIC);
    dead.AddComponent<Death>();
}

void Game::Frame(double realDt, bool render) {
    if (!gm_) {
        // The splash alone; the game scene is made between two frames, once
        // the splash has asked for it behind its cover.
        engine_->Frame(realDt, render);
        if (sceneRequested_) {
            auto made = StartClock::now();
            BuildGameScene();
            host::Log("Splash: the game scene made in ", static_cast<int>(Lap(made) + 0.5), " ms.");
        }
        return;
    }
    auto lap = StartClock::now();
    PollSounds();
    engine_->Frame(realDt, render);
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        startTimes_.firstFrame = Lap(lap);
        prefs_->HoldCommits(false);
        if (soundsLater_) StartSynthesis();
        // What the first frame did not show (the Moon's glow, a picture a run
        // without drawing never needed) would hold its picture for the whole
        // game: it is drawn again when it is first seen, like the rest.
        for (PendingArt& a : earlyArt_)
            if (!a.sprite->texture && a.sprite->makeTexture) LazyTex(*engine_, *a.sprite, std::move(a.draw));
        earlyArt_.clear();
        trimPending_ = true;
        // The start-up fetch goes out once the game manager has started and
        // listens: an answer quicker than the first frame would otherwise be
        // raised to nobody.
        vosk_->RequestTarnJson();
    } else if (trimPending_) {
        trimPending_ = false;
#ifdef __GLIBC__
        // The sounds and the first picture were made on workers, whose malloc
        // arenas keep what they freed (the synthesiser's buffers, the pictures
        // made into textures) unless asked to give it back: about 2 MB. In the
        // frame after the first, which it would otherwise cost about 3 ms.
        malloc_trim(0);
#endif
    } else if (!artAfterFirstFrame_.empty()) {
        // One piece a frame, so no frame pays for them all.
        PendingArt a = std::move(artAfterFirstFrame_.front());
        artAfterFirstFrame_.erase(artAfterFirstFrame_.begin());
        if (!a.sprite->texture) a.sprite->texture = engine_->renderer->MakeTexture(a.draw());
    } else if (gm_->Builder().PoolsPending()) {
        // The pattern archives, one a frame at the menu, where frames have
        // time to spare; the first stage started before they are all read
        // reads the rest then.
        gm_->Builder().LoadNextPool();
    }
}

void Game::AppraiseFromDriver() {
    vosk_->appraise([this] {
        ++appraisedReports_;
        host::Log("Rating: the store page reported back.");
    });
}

void Game::SetFocus(bool hasFocus) {
    if (timeController_) timeController_->OnApplicationPause(!hasFocus);
    if (gm_) gm_->OnApplicationPause(!hasFocus);
    // The phone may end a game in the background without a word: what it reported goes to the disk first.
    if (!hasFocus) analytics_->Flush();
    if (vosk_) vosk_->OnApplicationPause(!hasFocus);
}

void Game::Quit() {
    if (quitRequested_ || !engine_) return;
    quitRequested_ = true;
    prefs_->HoldCommits(false);  // a quit before the first frame ended keeps the start's settings
    if (timeController_) timeController_->OnApplicationQuit();
    if (gm_) gm_->OnApplicationQuit();
    analytics_->Flush();
}

std::vector<ui::Button*> Game::ClickableButtons() const {
    // Topmost canvas first; a button under an element of a higher canvas is covered.
    std::vector<ui::Button*> out;
    if (splash_) return out;  // the splash, over everything, takes every tap
    for (size_t i = 0; i < canvases_.size(); ++i) {
        for (ui::Button* b : canvases_[i]->ClickableButtons()) {
            Vec2 at = b->object().GetComponent<ui::RectTransform>()->ScreenRect().Center();
            bool covered = false;
            for (size_t k = 0; k < i && !covered; ++k) covered = canvases_[k]->Raycast(at) != nullptr;
            if (!covered) out.push_back(b);
        }
    }
    return out;
}

std::vector<std::string> Game::ClickableButtonNames() const {
    std::vector<std::string> names;
    for (ui::Button* b : ClickableButtons()) names.push_back(b->object().name);
    return names;
}

ui::Button* Game::FindClickableButton(const std::string& name) const {
    for (ui::Button* b : ClickableButtons())
        if (b->object().name == name) return b;
    return nullptr;
}

}  // namespace plimo
