// The side walls follow the camera in physics steps and, on screens whose view
// is wider or narrower than the reference, sit exactly on the screen edges.

#include <gtest/gtest.h>

#include <vector>

#include "flow/GameManager.h"
#include "host/Camera.h"
#include "playfield/Frog.h"
#include "host/Physics.h"
#include "playfield/CameraFollow.h"
#include "playfield/Wall.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

TEST(WallTest, FollowsTheCameraAndKeepsTheFrogInView) {
    auto game = test::MakeGame();
    test::StartStage(*game, 2);
    game->cameraFollow().object().SetPosition({0, 40, -10});
    test::Frames(*game, 2);
    EXPECT_FLOAT_EQ(game->walls().object().Position().y, 40);
    // A frog thrown sideways bounces back from the wall inside the view.
    test::Fling(*game, 40, -200);
    test::Frames(*game, 60);
    float halfWidth = game->engine().camera->HalfWidth();
    EXPECT_LT(std::fabs(game->frog().object().Position().x), halfWidth);
}

TEST(WallTest, OnDeviceTabletPutsTheInnerFacesOnTheScreenEdges) {
    auto game = test::MakeGame({.screen = {1536, 2048}});
    test::Frames(*game, 1);  // the camera's set-up sees a tablet and calls OnDeviceTablet
    std::vector<host::BoxCollider2D*> boxes;
    game->walls().object().GetComponentsInChildren(boxes);
    ASSERT_EQ(boxes.size(), 2u);
    float half = game->engine().camera->HalfWidth();  // 9.6 x 2/3 x 0.75 = 4.8
    EXPECT_NEAR(half, 4.8f, 1e-4);
    float inner0 = boxes[0]->offset.x + boxes[0]->size.x / 2;
    float inner1 = boxes[1]->offset.x - boxes[1]->size.x / 2;
    EXPECT_NEAR(inner0, -half, 1e-4);
    EXPECT_NEAR(inner1, half, 1e-4);
    // The Box2D shapes moved with the offsets.
    float y = game->walls().object().Position().y;
    EXPECT_EQ(game->engine().physics.OverlapPoint({-half - 0.2f, y}), boxes[0]);
    EXPECT_EQ(game->engine().physics.OverlapPoint({-half + 0.2f, y}), nullptr);
}

}  // namespace
}  // namespace plimo
