// The view rises with the frog and never comes back down during play.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

TEST(CameraFollowTest, RisesWithTheFrogAndNeverFallsBack) {
    auto game = test::MakeGame();
    test::StartStage(*game, 2);
    auto& cam = game->cameraFollow().object();
    float start = cam.Position().y;
    test::Fling(*game, 200);
    float highest = start;
    bool fell = false;
    for (int i = 0; i < 240; ++i) {
        test::Frames(*game, 1);
        float y = cam.Position().y;
        EXPECT_GE(y, highest - 1e-4f) << "frame " << i;
        highest = std::max(highest, y);
        fell = fell || game->frog().rb->velocity().y < -5;
    }
    EXPECT_TRUE(fell);  // the frog did come down meanwhile
    EXPECT_GT(highest, start + 5);
    // A new run puts the view back at its start.
    game->gm().SetStateByIdx(1);
    EXPECT_FLOAT_EQ(cam.Position().y, start);
}

}  // namespace
}  // namespace plimo
