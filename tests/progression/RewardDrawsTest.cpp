// The prize tables of the star box and the stage-clear reel, and the count of
// boxes a star total opens.

#include <gtest/gtest.h>

#include "progression/RewardDraws.h"

namespace plimo {
namespace {

// Feeds fixed draws between 0 and 1 to the prize functions and star totals to the box count, with
// no random source involved. The tables sit on both sides of the limits, so a moved limit shows up
// as a wrong prize.
TEST(RewardDrawsTest, AStarBoxHoldsCoinsOrTheSkinByTheDraw) {
    // A limit belongs to the upper band: 0.49 gives 30 coins, 0.5 gives 20. From 0.94 the prize is
    // the skin, shown as 0 coins, or 50 coins once it is won.
    struct Case {
        float v;
        bool skinWon;
        int prize;
    } cases[] = {
        {0.0f, false, 30},  {0.49f, false, 30}, {0.5f, false, 20},  {0.81f, false, 20}, {0.82f, false, 50},
        {0.93f, false, 50}, {0.94f, false, 0},  {1.0f, false, 0},   {0.94f, true, 50},  {1.0f, true, 50},
        {0.3f, true, 30},   {0.6f, true, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardDraws::StarBoxPrize(c.v, c.skinWon), c.prize) << c.v << " won " << c.skinWon;
}

TEST(RewardDrawsTest, TheReelStopsOnItsPrize) {
    // The stop goes with the prize. Once the skin is won, 0.99 gives the 60 coins and their stop
    // at 0.25.
    struct Case {
        float v;
        bool skinWon;
        int coins;
        float stop;
        bool skin;
    } cases[] = {
        {0.0f, false, 40, 0.5f, false},  {0.3f, false, 40, 0.5f, false},  {0.5f, false, 30, 0.75f, false},
        {0.79f, false, 30, 0.75f, false}, {0.8f, false, 60, 0.25f, false}, {0.89f, false, 60, 0.25f, false},
        {0.95f, false, 0, 1.0f, true},   {0.99f, false, 0, 1.0f, true},   {0.99f, true, 60, 0.25f, false},
    };
    for (const Case& c : cases) {
        RewardDraws::ReelPrize p = RewardDraws::StageClearReelPrize(c.v, c.skinWon);
        EXPECT_EQ(p.coins, c.coins) << c.v;
        EXPECT_FLOAT_EQ(p.stop, c.stop) << c.v;
        EXPECT_EQ(p.skin, c.skin) << c.v;
    }
}

TEST(RewardDrawsTest, TwentyStarsABoxAndTheRestTowardsTheNext) {
    // Only unspent stars count: 45 - 20 = 25 makes one box with 5 towards the next.
    struct Case {
        int earned, spent, boxes, towards;
    } cases[] = {
        {0, 0, 0, 0},   {19, 0, 0, 19}, {20, 0, 1, 0},   {39, 0, 1, 19}, {45, 0, 2, 5},
        {45, 20, 1, 5}, {39, 20, 0, 19}, {60, 60, 0, 0}, {10, 40, 0, 0},  // more spent than earned: nothing
    };
    for (const Case& c : cases) {
        RewardDraws::BoxCount b = RewardDraws::StarBoxesFor(c.earned, c.spent);
        EXPECT_EQ(b.boxes, c.boxes) << c.earned << "-" << c.spent;
        EXPECT_EQ(b.towards, c.towards) << c.earned << "-" << c.spent;
    }
}

}  // namespace
}  // namespace plimo
