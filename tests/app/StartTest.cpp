// What the start does before and just after its first frame: the settings
// written at start reach the disk in one commit; the sounds come from a
// worker, ready at once for a headless run and on a later frame for a window;
// of the screens only the main menu is built, each other one when first needed;
// what the first picture does not need (the pattern archives, a window's
// synthesis, the replay panel's pictures, the picture library) waits for it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Input.h"
#include "host/ui/Ui.h"
#include "playfield/SoundManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

TEST(StartTest, TheFirstFrameCommitsTheStartsSettingsOnce) {
    std::string dir = test::Scratch("start-commit").string();
    {
        test::GameFixtureOptions o;
        o.dataDir = dir;
        auto g = test::MakeGame(o);
        ASSERT_TRUE(g->prefs().Persistent());
        EXPECT_EQ(g->prefs().Commits(), 0);
        test::Frames(*g, 1);
        g->SettleDisk();  // the writer's commit, once it has made it
        EXPECT_EQ(g->prefs().Commits(), 1);
        test::Frames(*g, 5);
        g->SettleDisk();
        EXPECT_EQ(g->prefs().Commits(), 1);  // nothing else was asked to be kept
        // What the start wrote is on the disk, not only in memory.
        host::Prefs onDisk(dir + "/prefs.sqlite");
        EXPECT_EQ(onDisk.GetInt(SoundManager::USER_AUDIO_TOGGLE, -1), 1);
        EXPECT_EQ(onDisk.GetInt(SoundManager::USER_VIBRATION_TOGGLE, -1), 1);
    }
}

TEST(StartTest, AScreenIsBuiltTheFirstTimeItIsNeeded) {
    auto g = test::MakeGame({.render = true});
    test::Frames(*g, 30);
    GameManager& gm = g->gm();
    const UIState all[] = {UIState::MAINMENU, UIState::INGAME, UIState::PAUSE, UIState::GAMEOVER, UIState::STAGECLEAR,
                           UIState::SKIN, UIState::SHOP, UIState::OPTION, UIState::BUYCOINS, UIState::LANGUAGE,
                           UIState::CREDIT, UIState::SELECT_STAGE, UIState::STAR_BOX, UIState::RATE,
                           UIState::TUTORIAL_STAR_FROG};
    auto builtNow = [&] {
        std::vector<UIState> out;
        for (UIState s : all)
            if (g->ScreenBuilt(s)) out.push_back(s);
        return out;
    };
    using V = std::vector<UIState>;
    EXPECT_EQ(builtNow(), V{UIState::MAINMENU});
    EXPECT_EQ(gm.toggleUI[static_cast<int>(UIState::OPTION)], nullptr);
    // Opened from the menu's button, the way a player opens it: built, shown,
    // and its buttons can be clicked like any other's.
    g->FindClickableButton("options")->Click();
    test::Frames(*g, 30);
    EXPECT_EQ(builtNow(), (V{UIState::MAINMENU, UIState::OPTION}));
    ASSERT_NE(gm.toggleUI[static_cast<int>(UIState::OPTION)], nullptr);
    EXPECT_TRUE(gm.toggleUI[static_cast<int>(UIState::OPTION)]->ActiveSelf());
    EXPECT_NE(g->FindClickableButton("language"), nullptr);
    // A run builds its own screen, not the pause or the game over it may never meet.
    test::StartStage(*g, 2);
    EXPECT_EQ(builtNow(), (V{UIState::MAINMENU, UIState::INGAME, UIState::OPTION}));
    EXPECT_NE(g->FindClickableButton("pause"), nullptr);
    gm.SetState(PlayerState::PAUSING);
    test::Frames(*g, 30);  // the blur comes in before the screen takes taps
    EXPECT_TRUE(g->ScreenBuilt(UIState::PAUSE));
    EXPECT_NE(g->FindClickableButton("resume"), nullptr);
    EXPECT_FALSE(g->ScreenBuilt(UIState::GAMEOVER));
    EXPECT_FALSE(g->ScreenBuilt(UIState::STAGECLEAR));
}

TEST(StartTest, TheBackKeyReachesTheButtonsOfScreensBuiltLater) {
    auto g = test::MakeGame();
    test::Frames(*g, 2);
    GameManager& gm = g->gm();
    gm.ShowUI(UIState::CREDIT);  // built now, after the menu
    test::Frames(*g, 30);
    g->engine().input.QueueBack();
    test::Frames(*g, 2);
    EXPECT_EQ(gm.CurrUIState(), UIState::OPTION);  // the credits' close button went back to the options
    g->engine().input.QueueBack();
    test::Frames(*g, 2);
    EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);
}

bool Plays(Game& g, const std::string& clip) {
    auto playing = g.sound().PlayingClips();
    return std::find(playing.begin(), playing.end(), clip) != playing.end();
}

std::unique_ptr<Game> SoundingGame(bool soundsLater) {
    host::SetLogQuiet(true);
    GameOptions o;
    o.render = false;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    o.assetDir = PLIMO_ASSET_DIR;
    o.soundsLater = soundsLater;
    return std::make_unique<Game>(o);
}

TEST(StartTest, AHeadlessGameHasItsSoundsBeforeItsFirstFrame) {
    auto g = SoundingGame(false);
    if (!g->engine().audio) GTEST_SKIP() << "no OpenAL device";
    EXPECT_NE(g->gm().Sfx(SoundType::BUTTON_0), nullptr);
    EXPECT_NE(g->gm().Sfx(SoundType::GAME_OVER), nullptr);
    EXPECT_TRUE(Plays(*g, "BGM"));
}

TEST(StartTest, AWindowsSoundsArriveOnALaterFrameAndTheMusicStarts) {
    auto g = SoundingGame(true);
    if (!g->engine().audio) GTEST_SKIP() << "no OpenAL device";
    // Frames go on whether or not the worker is done; the clips and the
    // music arrive together on the first frame after it is.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (!g->gm().Sfx(SoundType::BUTTON_0) && std::chrono::steady_clock::now() < until) {
        EXPECT_FALSE(Plays(*g, "BGM"));
        test::Frames(*g, 1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(g->gm().Sfx(SoundType::BUTTON_0), nullptr) << "after " << frames << " frames";
    EXPECT_NE(g->gm().Sfx(SoundType::BGM), nullptr);
    EXPECT_TRUE(Plays(*g, "BGM"));
}

TEST(StartTest, AWindowsSoundsAreSynthesisedOnlyAfterItsFirstFrame) {
    // On one processor the synthesis would take turns with the first picture.
    auto g = SoundingGame(true);
    if (!g->engine().audio) GTEST_SKIP() << "no sound";
    EXPECT_FALSE(g->SynthesisStarted());
    test::Frames(*g, 1);
    EXPECT_TRUE(g->SynthesisStarted());
    // A headless run has them before its first frame, as it always had.
    EXPECT_TRUE(SoundingGame(false)->SynthesisStarted());
}

TEST(StartTest, ThePatternArchivesAreReadAfterTheFirstFrameOrWhenAStageNeedsThem) {
    auto g = test::MakeGame();
    StageBuilder& b = g->gm().Builder();
    EXPECT_TRUE(b.PoolsPending()) << "the start read a pattern archive";
    test::Frames(*g, 1);
    EXPECT_TRUE(b.PoolsPending()) << "the first frame read a pattern archive";
    EXPECT_TRUE(test::FramesUntil(*g, [&b] { return !b.PoolsPending(); }, 12));
    EXPECT_FALSE(b.Pool(StageBuilder::PatternType::START).empty());
    // A stage started before they are read is the stage it always was.
    auto placed = [](bool readFirst) {
        auto game = test::MakeGame();
        GameManager& gm = game->gm();
        if (readFirst) gm.Builder().EnsurePools();
        EXPECT_EQ(gm.Builder().PoolsPending(), !readFirst);
        gm.SetEndlessMode(false);
        gm.SetSelectedStage(12);
        gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
        std::vector<std::string> names;
        for (const auto& p : gm.Builder().PlacedPatterns()) names.push_back(p.name + (p.mirrored ? "~" : ""));
        return names;
    };
    std::vector<std::string> onDemand = placed(false);
    EXPECT_GE(onDemand.size(), 2u);
    EXPECT_EQ(onDemand, placed(true));
}

TEST(StartTest, TheReplayPanelsPicturesAreDrawnWhenItFirstShows) {
    // Three deaths on stage 12 to the game-over screen, then its replay opened.
    const char* script = R"(replay on
seed 3
frames 3
stage 12
wait 1.3
drag 540 1400 540 1500 0.2
wait 5.5
press 540 1000
frames 2
release
wait 7
press 540 1000
frames 2
release
wait 7
expect ui == GAMEOVER
frames 5
click replay
frames 3
expect replay.panelOpen == true
)";
    GameOptions o;
    o.headless = true;
    o.persistent = false;
    o.audio = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    o.assetDir = PLIMO_ASSET_DIR;
    std::ostringstream out;
    ScriptDriver d(out, o);
    int shut = 0, open = 0;
    bool drawnShut = false, drawnOpen = false;
    d.onFrame = [&](Game& g) {
        host::Object* panel = g.gm().replayContentObj;
        host::Object* card = panel ? panel->Find("Card") : nullptr;
        auto* img = card ? card->GetComponent<host::ui::Image>() : nullptr;
        if (!img || !img->texture) return;
        g.engine().Render();  // as a window draws every frame
        if (card->ActiveInHierarchy()) {
            ++open;
            drawnOpen = img->texture->Ready();
        } else {
            ++shut;
            drawnShut = drawnShut || img->texture->Ready();
        }
    };
    auto r = d.Run(script, "replay panel");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_GT(shut, 0);
    EXPECT_FALSE(drawnShut) << "the card was drawn while its panel was shut";
    EXPECT_GT(open, 0);
    EXPECT_TRUE(drawnOpen);
}

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream s;
    s << maps.rdbuf();
    return s.str().find(library) != std::string::npos;
}

// The libraries the game's binary asks the loader for before it starts.
std::string Needed(const std::string& binary) {
    std::string out;
    if (FILE* p = ::popen(("readelf -d '" + binary + "' 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            if (std::strstr(buf, "(NEEDED)")) out += buf;
        ::pclose(p);
    }
    return out;
}

TEST(StartTest, ThePictureLibraryIsLoadedOnlyWhenAPictureIsWritten) {
    std::string needed = Needed(PLIMO_BINARY);
    ASSERT_NE(needed.find("libSDL2-2.0"), std::string::npos) << "readelf found nothing: " << needed;
    EXPECT_EQ(needed.find("libSDL2_image"), std::string::npos) << "the game loads SDL_image at every start";
    test::GameFixtureOptions o;
    o.render = true;
    auto g = test::MakeGame(o);
    test::Frames(*g, 3);
    std::string shot = (test::Scratch("start-picture") / "shot.png").string();
    ASSERT_TRUE(g->engine().renderer->SaveScreenshot(shot));
    EXPECT_TRUE(Mapped("libSDL2_image"));
    host::Image back;
    ASSERT_TRUE(host::Image::LoadPng(shot, back));
    EXPECT_EQ(back.width, g->engine().renderer->OutputWidth());
}

}  // namespace
}  // namespace plimo
