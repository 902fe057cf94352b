// The frog: what counts as a launch, the mid-air jumps, facing its flight,
// the aim indicator and the skin names.

#include <gtest/gtest.h>

#include <cmath>

#include "flow/GameManager.h"
#include "flow/JumpTutorial.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using host::Vec2;
using test::Frames;

struct FrogTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    Frog& frog = game->frog();
    void SetUp() override {
        test::StartStage(*game, 2);
    }
    // With no camera the frog reads pointer pixels as world units, unflipped,
    // so a drag can be given exactly.
    void AimExact(Vec2 drag) {
        frog.cam = nullptr;
        Vec2 start{300, 300};
        test::Press(*game, start);
        test::MoveTo(*game, {start.x + drag.x, start.y + drag.y});
    }
};

TEST_F(FrogTest, FirstLaunchNeedsAnUpwardAimOfPowerTen) {
    struct Case {
        const char* what;
        Vec2 screenDrag;  // pointer movement in pixels (y down) with no camera
        bool launches;
    } cases[] = {
        {"power 9.9", {0.0f, -std::sqrt(9.9f / 20)}, false},
        {"power exactly 10 up and to the side", {0.5f, -0.5f}, true},
        {"strong but pointing down", {0.0f, 1.0f}, false},
        {"level, full power", {1.5f, 0.0f}, true},
    };
    for (auto& c : cases) {
        // With no camera the aim is simply press point minus pointer point.
        AimExact({c.screenDrag.x, c.screenDrag.y});
        test::Release(*game);
        EXPECT_EQ(gm.playerState() == PlayerState::PLAYING, c.launches) << c.what;
        EXPECT_EQ(frog.FirePower(), 0.0f) << c.what;  // aim values are cleared either way
        EXPECT_EQ(frog.IsShowingFrog(), c.launches) << c.what;
        gm.SetStateByIdx(0);
        gm.SetStateByIdx(1);
        Frames(*game, 2);
    }
}

TEST_F(FrogTest, AHatchedFrogIsSimulatedVisibleAndFlying) {
    EXPECT_FALSE(frog.rb->simulated());
    EXPECT_FALSE(frog.AppearanceShown());
    test::Fling(*game, 150);
    EXPECT_TRUE(frog.rb->simulated());
    EXPECT_TRUE(frog.AppearanceShown());
    EXPECT_GT(frog.rb->velocity().y, 10);
    EXPECT_EQ(frog.currFace, Frog::FrogFace::JUMPING);
}

TEST_F(FrogTest, ADragOfTwoUnitsSaturatesAndStretchesTheShaftToFull) {
    test::Press(*game, {540, 1400});
    test::MoveTo(*game, {540, 1600});  // 200 pixels = 2 world units on the reference screen
    EXPECT_FLOAT_EQ(frog.FirePower(), Frog::FORCE_LIMIT_MAX);
    EXPECT_FLOAT_EQ(frog.Perc(), 1.0f);
    EXPECT_NEAR(frog.pointerBody->transform().localScale.y, Frog::POINTER_LENGTH_MAX, 1e-5);
    EXPECT_TRUE(frog.pointer->ActiveSelf());
    EXPECT_TRUE(gm.InAimSlowMotion());
    test::Release(*game);
    EXPECT_FALSE(frog.pointer->ActiveSelf());
    EXPECT_FALSE(gm.InAimSlowMotion());
}

TEST_F(FrogTest, ATapInFlightStopsTheFrogDead) {
    test::Fling(*game, 150);
    Frames(*game, 5);
    ASSERT_GT(frog.rb->velocity().Length(), 1);
    test::Press(*game, {540, 1400});
    test::Release(*game);
    // Stopped, then one step of gravity at most.
    EXPECT_LT(frog.rb->velocity().Length(), 0.5f);
    EXPECT_EQ(frog.currFace, Frog::FrogFace::JUMPING);
    EXPECT_FALSE(gm.InAimSlowMotion());
}

TEST_F(FrogTest, EveryLaterReleaseLaunchesAgainInAnyDirection) {
    test::Fling(*game, 150);
    Frames(*game, 10);
    test::Fling(*game, -150, 0);  // dragging up throws the frog down
    EXPECT_LT(frog.rb->velocity().y, -8);
}

TEST_F(FrogTest, FlyingStraightUpMirrorsAndCapsTheTilt) {
    test::Fling(*game, 150);
    frog.rb->SetVelocity({0, 10});
    Frames(*game, 2);
    EXPECT_LT(frog.frogBody->transform().localScale.x, 0);
    EXPECT_NEAR(std::fabs(frog.frogBody->transform().localRotation), Frog::LOOKING_ANGLE_CONSTRAINT, 0.5f);
    frog.rb->SetVelocity({-10, 1});  // mostly leftward: the body's own facing, tilted to the flight
    Frames(*game, 2);
    EXPECT_GT(frog.frogBody->transform().localScale.x, 0);
    EXPECT_LT(std::fabs(frog.frogBody->transform().localRotation), 20);
}

TEST_F(FrogTest, SkinNamesHaveTwoDigits) {
    EXPECT_EQ(Frog::SkinName(0), "frog_00");
    EXPECT_EQ(Frog::SkinName(9), "frog_09");
    EXPECT_EQ(Frog::SkinName(10), "frog_10");
    EXPECT_EQ(Frog::SkinName(27), "frog_27");
}

TEST_F(FrogTest, SetFrogPosKeepsX) {
    test::Fling(*game, 150, 60);
    Frames(*game, 5);
    float x = frog.object().Position().x;
    frog.SetFrogPos({5, 30});
    EXPECT_FLOAT_EQ(frog.object().Position().x, x);
    EXPECT_FLOAT_EQ(frog.object().Position().y, 30);
    EXPECT_FALSE(frog.trail->object().ActiveSelf());
    Frames(*game, 15);  // the trail comes back 0.2 s later
    EXPECT_TRUE(frog.trail->object().ActiveSelf());
}

TEST_F(FrogTest, AJumpDuringTheDieAnimationIsRefused) {
    test::Fling(*game, 150);
    gm.SetState(PlayerState::GAMEOVER);
    Frames(*game, 2);
    host::LogCapture cap;
    frog.Jump({0, 1, 0}, 20);
    EXPECT_TRUE(cap.Contains("Jump command while playing Die Animation."));
    EXPECT_TRUE(test::FramesUntil(*game, [&] { return !frog.object().ActiveSelf(); }, 120));
}

TEST_F(FrogTest, TheTutorialHoldReleasesOnlyOnAValidAim) {
    // Stage 1 holds the frog from its first launch until a valid aim in the air.
    gm.SetStateByIdx(static_cast<int>(PlayerState::DEFAULT));
    test::StartStage(*game, 1);
    test::Fling(*game, 150);
    ASSERT_TRUE(gm.InTutorialHold());
    // The spotlight first: aims count once the frog hangs under it.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return game->jumpTutorial().CurrentStep() == JumpTutorial::Step::AIMING; }, 120));
    host::Vec2 v = frog.rb->velocity();
    test::Press(*game, {540, 1400});
    test::Release(*game);  // a tap: not a valid aim, the hold stays
    EXPECT_TRUE(gm.InTutorialHold());
    EXPECT_NEAR(frog.rb->velocity().x, v.x, 0.5f);
    test::Fling(*game, 150);
    EXPECT_FALSE(gm.InTutorialHold());
    EXPECT_GT(frog.rb->velocity().y, 10);
}

}  // namespace
}  // namespace plimo
