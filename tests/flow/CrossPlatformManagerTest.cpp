// The back key presses the visible pause or resume button, asks to quit from
// the main menu, and is ignored while a tutorial holds the frog.

#include <gtest/gtest.h>

#include "flow/CrossPlatformManager.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

struct BackKeyTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    void SetUp() override { test::Frames(*game, 2); }
    void Back() {
        game->engine().input.QueueBack();
        test::Frames(*game, 1);
    }
};

TEST_F(BackKeyTest, PausesAndResumesARun) {
    test::StartStage(*game, 2);  // stage 1's tutorial would hold the key
    Back();
    EXPECT_EQ(gm.playerState(), PlayerState::PAUSING);
    EXPECT_EQ(gm.prevState, PlayerState::READY);
    Back();  // while the pause screen's blur still moves: ignored
    EXPECT_EQ(gm.playerState(), PlayerState::PAUSING);
    test::Frames(*game, 10);
    Back();
    test::Frames(*game, 2);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
}

TEST_F(BackKeyTest, OnTheMainMenuItAsksToQuit) {
    EXPECT_FALSE(game->QuitRequested());
    host::LogCapture cap;
    Back();
    EXPECT_TRUE(game->QuitRequested());
    EXPECT_TRUE(cap.Contains("There is no activated button!"));
}

TEST_F(BackKeyTest, IgnoredWhileATutorialHoldsTheFrog) {
    test::StartStage(*game);  // stage 1
    test::Fling(*game, 150);
    ASSERT_TRUE(gm.isTutorialPause);
    Back();
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
}

}  // namespace
}  // namespace plimo
