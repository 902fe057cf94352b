// What the start does before and just after its first frame: the settings
// written at start reach the disk in one commit; the sounds come from a
// worker, ready at once for a headless run and on a later frame for a window.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Prefs.h"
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
        EXPECT_EQ(g->prefs().Commits(), 1);
        test::Frames(*g, 5);
        EXPECT_EQ(g->prefs().Commits(), 1);  // nothing else was asked to be kept
        // What the start wrote is on the disk, not only in memory.
        host::Prefs onDisk(dir + "/prefs.sqlite");
        EXPECT_EQ(onDisk.GetInt(SoundManager::USER_AUDIO_TOGGLE, -1), 1);
        EXPECT_EQ(onDisk.GetInt(SoundManager::USER_VIBRATION_TOGGLE, -1), 1);
    }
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
