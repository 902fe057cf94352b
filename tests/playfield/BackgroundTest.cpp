// The background layers sink with the climb, keep their place in the world
// during the ending pan, and show the plant pair of the stage's theme.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/CameraFollow.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

TEST(BackgroundTest, LayersSinkWithTheClimbAndStayPutDuringTheEndingPan) {
    auto game = test::MakeGame();
    test::StartStage(*game, 2);
    auto* bg = game->cameraFollow().object().GetComponent<BackgroundScrollDown>();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->IsOn());
    test::Fling(*game, 160);
    test::Frames(*game, 40);
    float p = game->gm().ScrollFraction();
    // Makes sure the run has really climbed, so the layer check below is not made on layers still
    // at rest.
    ASSERT_GT(p, 0.02f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(bg->scrollObjects[i]->transform().localPosition.y, -bg->scrollOffsets[i] * bg->Progress(), 1e-4f);
    EXPECT_LT(bg->moon->transform().localPosition.y, BackgroundScrollDown::MOON_INIT_POS.y);  // coming down into view

    // World heights are noted here, where the check above used local ones: the camera is about to
    // rise 50 units and the layers must not go with it.
    std::vector<float> world;
    for (auto* l : bg->scrollObjects) world.push_back(l->Position().y);
    float camStart = game->cameraFollow().object().Position().y;
    game->cameraFollow().PlayEndingScene();
    test::Frames(*game, 60);
    EXPECT_NEAR(game->cameraFollow().object().Position().y, camStart + 50, 0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bg->scrollObjects[i]->Position().y, world[i], 1e-3f);  // left behind in the world
    EXPECT_FALSE(bg->IsOn());
}

TEST(BackgroundTest, ThePlantPairFollowsTheThemeAndTheMenuHidesIt) {
    auto game = test::MakeGame();
    test::Frames(*game, 2);
    auto* bg = game->cameraFollow().object().GetComponent<BackgroundScrollDown>();
    for (int stage : {1, 6, 11}) {  // themes 0, 1, 2
        game->gm().SetSelectedStage(stage);
        // The stage is selected before the state is entered, so that the pair on show is the one
        // for this stage's colour set.
        game->gm().SetStateByIdx(1);
        int type = game->gm().ColourSetIndex() % 3;
        // The pieces lie in pairs by type, so i / 2 is a piece's type: for type 1, pieces 2 and 3
        // must be active and the others hidden.
        for (size_t i = 0; i < bg->scrollObjectsByType.size(); ++i)
            EXPECT_EQ(bg->scrollObjectsByType[i]->ActiveSelf(), i / 2 == static_cast<size_t>(type)) << stage;
        EXPECT_FLOAT_EQ(bg->cloudBody->transform().localPosition.y, BackgroundScrollDown::CLOUD_BODY_INIT_POS_INGAME.y);
    }
    // The loop ends with one pair showing, so the menu has something to hide here.
    game->gm().SetStateByIdx(0);
    for (auto* o : bg->scrollObjectsByType) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FLOAT_EQ(bg->cloudBody->transform().localPosition.y, BackgroundScrollDown::CLOUD_BODY_INIT_POS_MAIN.y);
}

}  // namespace
}  // namespace plimo
