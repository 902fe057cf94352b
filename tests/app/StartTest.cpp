// What the start does before and just after its first frame: the settings
// written at start reach the disk in one commit; the sounds come from a
// worker, ready at once for a headless run and on a later frame for a window;
// of the screens only the main menu is built, each other one when first needed.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Input.h"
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

}  // namespace
}  // namespace plimo
