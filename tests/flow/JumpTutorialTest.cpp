// Stage one's jump tutorial: the frog hangs in mid-air under the spotlight
// shortly after its first launch; a weak or downward aim is dropped, a real
// one lets it go; a pause in between puts the tutorial away and the resume
// begins it again; a run that ends takes it along; other stages have none.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/JumpTutorial.h"
#include "flow/TutorialUIMask.h"
#include "host/Physics.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using Step = JumpTutorial::Step;

struct JumpTutorialTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    JumpTutorial& tutorial = game->jumpTutorial();
    Frog& frog = game->frog();

    // Launched on stage one and hanging, ready for the tutorial's aim.
    void HangOnStageOne() {
        test::StartStage(*game, 1);
        test::Fling(*game, 150);
        ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
        ASSERT_TRUE(test::FramesUntil(*game, [this] { return tutorial.CurrentStep() == Step::AIMING; }, 120));
    }
    // A drag from the middle of the screen, `dy` pixels down (an upward aim).
    void Aim(float dx, float dy) {
        host::Vec2 at{540, 1000};
        test::Press(*game, at);
        test::MoveTo(*game, {at.x + dx * 0.5f, at.y + dy * 0.5f}, 2);
        test::MoveTo(*game, {at.x + dx, at.y + dy}, 2);
        test::Release(*game);
        test::Frames(*game, 2);
    }
    bool Hanging() const { return frog.rb && frog.rb->bodyType() == host::BodyType::STATIC; }
    TutorialUIMask* Mask() const { return tutorial.mask; }
};

TEST_F(JumpTutorialTest, TheFrogHangsUnderTheSpotlightAfterItsFirstLaunch) {
    HangOnStageOne();
    EXPECT_TRUE(Hanging());
    EXPECT_TRUE(gm.isTutorialPause);
    EXPECT_FALSE(gm.isTutorialInputPause);
    host::Vec3 at = frog.object().Position();
    EXPECT_GT(at.y, Frog::INIT_POS.y + 0.5f);  // in the air, not on the egg
    test::Frames(*game, 60);
    EXPECT_EQ(frog.object().Position(), at);
    EXPECT_TRUE(Mask()->isMasked);
    EXPECT_NEAR(Mask()->canvasGroup->alpha, TutorialUIMask::MASK_ALPHA, 1e-4);
    EXPECT_TRUE(gm.tutorialAnim->ActiveInHierarchy());
    EXPECT_TRUE(tutorial.tip->ActiveInHierarchy());
    // The screens take no tap meanwhile: the pause button cannot be reached.
    EXPECT_EQ(game->FindClickableButton("pause"), nullptr);
    nlohmann::json d = game->Dump()["tutorial"];
    EXPECT_EQ(d, (nlohmann::json{{"which", "jump"}, {"step", "aiming"}}));
}

TEST_F(JumpTutorialTest, AWeakOrDownwardAimIsDroppedAndARealOneLetsTheFrogGo) {
    HangOnStageOne();
    host::Vec3 at = frog.object().Position();
    struct Drop {
        const char* what;
        float dx, dy;
    } drops[] = {{"a tap", 0, 0}, {"too weak", 0, 40}, {"downward", 0, -150}, {"sideways and down", 150, -60}};
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        Aim(d.dx, d.dy);
        EXPECT_TRUE(gm.isTutorialPause);
        EXPECT_TRUE(Hanging());
        EXPECT_EQ(frog.object().Position(), at);
        EXPECT_EQ(tutorial.CurrentStep(), Step::AIMING);
    }
    Aim(0, 150);
    EXPECT_FALSE(gm.isTutorialPause);
    EXPECT_FALSE(Hanging());
    EXPECT_FALSE(tutorial.Running());
    test::Frames(*game, 10);
    EXPECT_GT(frog.object().Position().y, at.y);
    EXPECT_FALSE(Mask()->isMasked);
    EXPECT_EQ(Mask()->canvasGroup->alpha, 0);
    EXPECT_FALSE(gm.tutorialAnim->ActiveInHierarchy());
    EXPECT_FALSE(tutorial.tip->ActiveInHierarchy());
    EXPECT_NE(game->FindClickableButton("pause"), nullptr);
    EXPECT_TRUE(game->Dump()["tutorial"].is_null());
}

TEST_F(JumpTutorialTest, APauseInBetweenPutsItAwayAndTheResumeBeginsItAgain) {
    HangOnStageOne();
    host::Vec3 at = frog.object().Position();
    game->SetFocus(false);
    test::Frames(*game, 2);
    ASSERT_EQ(gm.playerState(), PlayerState::PAUSING);
    EXPECT_FALSE(tutorial.Running());
    EXPECT_FALSE(Mask()->isMasked);
    EXPECT_EQ(Mask()->canvasGroup->alpha, 0);
    EXPECT_TRUE(Hanging());
    game->SetFocus(true);
    // The pause screen can be left: its buttons take taps again.
    ASSERT_TRUE(test::FramesUntil(*game, [this] { return game->FindClickableButton("resume") != nullptr; }, 120));
    host::ui::Button* resume = game->FindClickableButton("resume");
    test::Press(*game, resume->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center());
    test::Release(*game);
    ASSERT_TRUE(test::FramesUntil(*game, [this] { return gm.playerState() == PlayerState::PLAYING; }, 300));
    EXPECT_TRUE(gm.isTutorialPause);
    ASSERT_TRUE(test::FramesUntil(*game, [this] { return tutorial.CurrentStep() == Step::AIMING; }, 120));
    EXPECT_TRUE(Hanging());
    EXPECT_EQ(frog.object().Position(), at);
    EXPECT_TRUE(Mask()->isMasked);
    Aim(0, 150);
    EXPECT_FALSE(gm.isTutorialPause);
    EXPECT_FALSE(Hanging());
}

TEST_F(JumpTutorialTest, ARunThatEndsTakesTheTutorialAlong) {
    HangOnStageOne();
    gm.SetStateByIdx(static_cast<int>(PlayerState::DEFAULT));
    test::Frames(*game, 2);
    EXPECT_FALSE(tutorial.Running());
    EXPECT_FALSE(Mask()->isMasked);
    EXPECT_EQ(Mask()->canvasGroup->alpha, 0);
    EXPECT_FALSE(gm.isTutorialInputPause);
    EXPECT_FALSE(Hanging());
    EXPECT_NE(game->FindClickableButton("play"), nullptr);
}

TEST_F(JumpTutorialTest, OtherStagesHaveNone) {
    test::StartStage(*game, 2);
    test::Fling(*game, 150);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    test::Frames(*game, 90);
    EXPECT_FALSE(tutorial.Running());
    EXPECT_FALSE(Hanging());
    EXPECT_FALSE(Mask()->isMasked);
}

}  // namespace
}  // namespace plimo
