// The side walls follow the camera in physics steps and stand on the course's
// edges whatever the screen's shape; where the view reaches past them they
// are drawn.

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

TEST(WallTest, StandOnTheCourseEdgesOnEveryShape) {
    struct Case {
        int w, h;
        bool drawn;  // the view reaches past the walls
    } cases[] = {{1536, 2048, true}, {1200, 1920, true}, {1080, 1920, false}, {720, 1280, false}, {1080, 2340, false}};
    for (const Case& c : cases) {
        auto game = test::MakeGame({.screen = {c.w, c.h}});
        test::Frames(*game, 1);  // the camera's set-up calls OnDeviceTablet on tablets
        // The walls are put away on the main menu and stand in a run.
        EXPECT_FALSE(game->walls().object().ActiveInHierarchy());
        test::StartStage(*game, 2);
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        std::vector<host::BoxCollider2D*> boxes;
        game->walls().object().GetComponentsInChildren(boxes);
        ASSERT_EQ(boxes.size(), 2u);
        float inner0 = boxes[0]->offset.x + boxes[0]->size.x / 2;
        float inner1 = boxes[1]->offset.x - boxes[1]->size.x / 2;
        EXPECT_NEAR(inner0, -Wall::COURSE_HALF_WIDTH, 1e-4) << what;
        EXPECT_NEAR(inner1, Wall::COURSE_HALF_WIDTH, 1e-4) << what;
        // The Box2D shapes moved with the offsets.
        float y = game->walls().object().Position().y;
        float half = Wall::COURSE_HALF_WIDTH;
        EXPECT_EQ(game->engine().physics.OverlapPoint({-half - 0.2f, y}), boxes[0]) << what;
        EXPECT_EQ(game->engine().physics.OverlapPoint({half + 0.2f, y}), boxes[1]) << what;
        EXPECT_EQ(game->engine().physics.OverlapPoint({-half + 0.2f, y}), nullptr) << what;
        EXPECT_EQ(game->walls().object().GetComponent<WallFace>() != nullptr, c.drawn) << what;
    }
}

}  // namespace
}  // namespace plimo
