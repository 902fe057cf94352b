// Input: one press or release per frame, and a press the interface claims is
// invisible to the game until it ends.

#include <gtest/gtest.h>

#include "host/Input.h"

using namespace host;

TEST(InputTest, AClickShorterThanAFrameStillTakesTwoFrames) {
    Input in;
    in.QueuePress({10, 20});
    in.QueueMove({15, 25});
    in.QueueRelease();
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_FALSE(in.PointerUp());
    EXPECT_EQ(in.PointerPosition(), (Vec2{10, 20}));
    EXPECT_EQ(in.TouchCount(), 1);
    in.BeginFrame();
    EXPECT_TRUE(in.PointerUp());
    EXPECT_EQ(in.PointerPosition(), (Vec2{15, 25}));
    in.BeginFrame();
    EXPECT_FALSE(in.PointerUp() || in.PointerDown() || in.Pointer());
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTest, AClaimedPressIsHiddenFromTheGameUntilItEnds) {
    Input in;
    in.QueuePress({1, 1});
    in.BeginFrame();
    in.ClaimPress();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_TRUE(in.RawPointerDown());
    in.BeginFrame();
    EXPECT_FALSE(in.Pointer());
    in.QueueRelease();
    in.BeginFrame();
    EXPECT_FALSE(in.PointerUp());
    in.QueuePress({2, 2});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());  // the next press is the game's again
}

TEST(InputTest, ASecondFingerCounts) {
    Input in;
    in.QueuePress({1, 1});
    in.BeginFrame();
    in.SetExtraTouches(1);
    EXPECT_EQ(in.TouchCount(), 2);
}

TEST(InputTest, EachPushOfAKeyIsReadInAFrameOfItsOwn) {
    // Two pushes queued between frames (a fast double tap of F12 or back)
    // are two toggles, not one frame's single read.
    Input in;
    in.QueueConsoleKey();
    in.QueueConsoleKey();
    in.QueueBack();
    in.BeginFrame();
    EXPECT_TRUE(in.ConsoleKeyDown());
    EXPECT_FALSE(in.BackKeyDown());
    in.BeginFrame();
    EXPECT_TRUE(in.ConsoleKeyDown());
    EXPECT_TRUE(in.BackKeyDown());
    in.BeginFrame();
    EXPECT_FALSE(in.ConsoleKeyDown() || in.BackKeyDown());
}
