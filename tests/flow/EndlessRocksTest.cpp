// Falling rocks on endless floors: every floor is built from the pools while
// the frog flies on, and its rocks must tumble as they do on the first floor.

#include <gtest/gtest.h>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "playfield/CameraFollow.h"
#include "playfield/FallingObject.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using PT = GameManager::PatternType;

struct EndlessRocksTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    std::unique_ptr<host::Object> rocks = host::Object::Template("Pattern_ROCKS");

    void SetUp() override {
        test::Frames(*game, 2);
        // Every pool serves one small pattern: a single rock ten units above its slot.
        host::Object& rock = rocks->AddChild("Rock");
        rock.transform().localPosition = {1, 10, 0};
        rock.AddComponent<FallingObject>().fallingSpeed = 5;
        for (int t = 0; t <= 4; ++t) {
            gm.Builder().ClearPool(static_cast<PT>(t));
            gm.Builder().AddToPool(static_cast<PT>(t), rocks.get());
        }
    }
    std::vector<host::Object*> Rocks() {
        std::vector<host::Object*> out;
        for (host::Object* p : gm.Builder().Instances())
            if (p && !p->IsDestroyed())
                if (host::Object* r = p->Find("Rock")) out.push_back(r);
        return out;
    }
};

TEST_F(EndlessRocksTest, RocksFallOnTheFirstFloorAndOnEveryFloorAfterIt) {
    gm.SetCurrStage(9);
    gm.OnPlayEndlessBtnClick();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::READY; }, 60));
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.IsReady() && !gm.fader->IsPlaying(); }, 180));
    const host::Camera& cam = *game->engine().camera;
    auto viewBottomNow = [&] { return cam.object().Position().y - cam.orthographicSize; };
    float viewBottom = viewBottomNow();
    test::Fling(*game, 160);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);

    Frog& frog = game->frog();
    for (int floor = 1; floor <= 3; ++floor) {
        if (floor > 1) {
            // Up the whole floor as a player would: the view follows the frog
            // to the top, and the frog crosses the goal line into the next floor.
            float goalY = gm.GoalLine()->Position().y;
            for (int i = 0; i < 150; ++i) {
                frog.object().SetPosition({0, goalY - 6, 0});
                frog.rb->SetVelocity({0, 0});
                test::Frames(*game, 1);
            }
            ASSERT_GT(game->cameraFollow().object().Position().y, goalY - 4);
            frog.rb->SetVelocity({0, 16});
            ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.EndlessStage() == floor; }, 60));
            viewBottom = viewBottomNow();
        }
        // Keep the frog clear of the dead line while the rocks are watched.
        frog.rb->SetVelocity({0, 6});
        std::vector<host::Object*> rocks = Rocks();
        ASSERT_GE(rocks.size(), 3u) << "floor " << floor;
        std::vector<float> before;
        for (host::Object* r : rocks) before.push_back(r->Position().y);
        // Each rock ends its fall a little below the view the floor starts in.
        for (host::Object* r : rocks)
            EXPECT_NEAR(r->GetComponent<FallingObject>()->yValue_min, viewBottom - FallingObject::OFFSET, 0.5f)
                << "floor " << floor;
        test::Frames(*game, 30);
        ASSERT_EQ(gm.EndlessStage(), floor);
        for (size_t i = 0; i < rocks.size(); ++i) {
            // Half a second at 5 units a second, a step of one frame's time
            // every other frame: 1.25 units.
            EXPECT_LT(rocks[i]->Position().y, before[i] - 1.0f) << "floor " << floor << ", rock " << i;
            EXPECT_NE(rocks[i]->transform().localRotation, 0.0f) << "floor " << floor << ", rock " << i;
        }
    }
}

}  // namespace
}  // namespace plimo
