// What the start does before and just after its first frame: the settings
// written at start reach the disk in one commit.

#include <gtest/gtest.h>

#include "app/Game.h"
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

}  // namespace
}  // namespace plimo
