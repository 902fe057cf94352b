// The view rises with the frog and never comes back down during play.

#include <gtest/gtest.h>

#include "flow/CrossPlatformManager.h"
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

namespace plimo {
namespace {

TEST(CameraFollowTest, AdaptsToTheScreen) {
    // The view keeps the reference height everywhere: a tablet only aims
    // closer to the frog, and the hazard line stays under the view, below the
    // frog resting in its egg. A tablet is told by its shape, wider than
    // halfway from 16:9 to 16:10: every 16:9 phone, whatever its pixels,
    // plays as 1080 x 1920 does.
    struct Case {
        int w, h;
        bool lean;
        float leanWidth;  // world units
        float aimAbove;   // above the frog
        bool tablet;
    } cases[] = {
        {1080, 2340, true, 0.9692f, 4, false}, {1080, 1920, false, 0, 4, false}, {1536, 2048, false, 0, 1, true},
        {720, 1280, false, 0, 4, false},       {1440, 2560, false, 0, 4, false}, {1200, 1920, false, 0, 1, true},
        {540, 960, false, 0, 4, false},        {1080, 1850, false, 0, 4, false}, {1080, 1800, false, 0, 1, true},
        {480, 800, false, 0, 1, true},         {1600, 2000, false, 0, 1, true},
    };
    for (auto& c : cases) {
        auto game = test::MakeGame({.screen = {c.w, c.h}});
        auto* cam = game->engine().camera;
        float before = cam->orthographicSize;
        test::Frames(*game, 1);
        CameraFollow& f = game->cameraFollow();
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(f.isHorizontalMove, c.lean) << what;
        EXPECT_NEAR(f.followOffset_Width, c.leanWidth, 1e-3f) << what;
        EXPECT_FLOAT_EQ(f.followOffset_Height, c.aimAbove) << what;
        EXPECT_FLOAT_EQ(cam->orthographicSize, before) << what;
        EXPECT_EQ(game->crossPlatform().bIsTablet, c.tablet) << what;
        host::Object* dead = game->engine().scene->Find("DeadLine");
        ASSERT_NE(dead, nullptr);
        EXPECT_NEAR(dead->transform().localPosition.y, -(cam->orthographicSize + 1.65f), 1e-4f) << what;
        EXPECT_LT(dead->Position().y + 0.5f, Frog::INIT_POS.y - 1) << what;
    }
}

TEST(CameraFollowTest, LeansToTheFrogsSideOnATallScreen) {
    auto game = test::MakeGame({.screen = {1080, 2340}});
    test::StartStage(*game, 2);
    test::Fling(*game, 150, 120);  // drag right: the frog flies left
    test::Frames(*game, 40);
    ASSERT_LT(game->frog().object().Position().x, 0);
    EXPECT_LT(game->cameraFollow().object().Position().x, -0.3f);
}

TEST(CameraFollowTest, SetCamPosKeepsTheOffsetAndTheEndingPansUpFifty) {
    auto game = test::MakeGame();
    test::StartStage(*game, 2);
    test::Fling(*game, 150);
    test::Frames(*game, 20);
    CameraFollow& f = game->cameraFollow();
    float gap = f.object().Position().y - f.FollowPos().y;
    f.SetCamPos({0, 100});
    EXPECT_FLOAT_EQ(f.FollowPos().y, 100);
    EXPECT_NEAR(f.object().Position().y - f.FollowPos().y, gap, 1e-3f);
    float start = f.object().Position().y;
    f.PlayEndingScene();
    EXPECT_FALSE(f.IsFollowing());
    test::Frames(*game, 60);  // 1 s: the 0.8 s pan is over
    EXPECT_NEAR(f.object().Position().y, start + 50, 1e-3f);
}

}  // namespace
}  // namespace plimo
