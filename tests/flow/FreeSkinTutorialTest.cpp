// Stage five's free skin tutorial: it begins once per installation, at the
// set-up of stage five while it is the highest stage reached; its two taps
// lead into the shop and to a skin for nothing; and every other way out (the
// shop closed, the run paused before the first tap, nothing left to give)
// ends it with the frog free to be aimed again.

#include <gtest/gtest.h>

#include <functional>

#include "flow/CrossPlatformManager.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/TutorialUIMask.h"
#include "host/Prefs.h"
#include "services/DesktopAdNetwork.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

struct FreeSkinTutorialTest : ::testing::Test {
    std::unique_ptr<Game> game;
    GameManager& Gm() { return game->gm(); }
    FreeSkinTutorial& Tutorial() { return game->freeSkinTutorial(); }

    void SetUp() override { Fresh(); }
    void Fresh() {
        game = test::MakeGame();
        Frames(*game, 2);
        game->adNetwork().FinishLoads();
    }
    // Stage `selected` set up with `reached` the highest stage.
    void SetUpStage(int selected = 5, int reached = 5) {
        Gm().SetCurrStage(reached);
        test::StartStage(*game, selected);
    }
    void Tap() {
        FreeSkinTutorial& t = Tutorial();
        ASSERT_NE(t.tutorialMask, nullptr);
        ASSERT_TRUE(t.tutorialMask->Clickable()) << "the catcher takes the tap";
        t.tutorialMask->Click();
        Frames(*game, 45);  // the spotlight's half-second fades
    }
    void ExpectEndedCleanly() {
        EXPECT_FALSE(Tutorial().Running());
        EXPECT_FALSE(Gm().IsFreeSkinGetTutorial()) << "the frog could never be aimed again";
        EXPECT_FALSE(Tutorial().tutorialMask->object().ActiveInHierarchy());
        EXPECT_FALSE(Tutorial().mask->isMasked);
    }
    void OwnEverything() {
        for (int s = 1; s < 28; ++s) {
            if (ScrollRectSnap::IsCannotBuySkins(s) || Gm().IsInInventory(s)) continue;
            SkinData d;
            Gm().LoadSkinData(s, d);
            Gm().GetNewSkin(d, 0);
        }
    }
};

TEST_F(FreeSkinTutorialTest, TwoTapsGiveASkinForNothingOnce) {
    SetUpStage();
    FreeSkinTutorial& t = Tutorial();
    ASSERT_TRUE(t.Running());
    EXPECT_EQ(t.Step(), -1);
    EXPECT_TRUE(Gm().IsFreeSkinGetTutorial());
    EXPECT_EQ(Gm().prefs->GetInt(FreeSkinTutorial::STORED_FLAG, 0), 1) << "stored as it begins";
    EXPECT_FALSE(Gm().FrogMayBeSteered());
    Frames(*game, 40);
    EXPECT_TRUE(t.mask->isMasked);

    Tap();
    EXPECT_EQ(Gm().CurrUIState(), UIState::SKIN);
    EXPECT_EQ(t.Step(), 0);
    ScrollRectSnap& shop = *game->skinShop();
    EXPECT_EQ(t.freeSkinGetTip->term, FreeSkinTutorial::FREE_TIP);
    EXPECT_FALSE(shop.buyRandomPriceObj->ActiveSelf()) << "no price while it is free";
    // The spotlight fades out and back in on the random-skin button.
    EXPECT_TRUE(test::FramesUntil(*game, [&] { return t.mask->isMasked && !t.mask->isProcessing; }, 120));
    host::Rect button = shop.buyRandomButton->object().GetComponent<host::ui::RectTransform>()->ScreenRect();
    host::Vec2 hole = t.mask->HoleScreenPoint();
    EXPECT_NEAR(hole.x, button.x + button.w / 2, 1);
    EXPECT_NEAR(hole.y, button.y + button.h / 2, 1);

    size_t owned = Gm().Inventory().Skins().size();
    Tap();
    EXPECT_FALSE(t.Running());
    EXPECT_TRUE(shop.buyRandomPriceObj->ActiveSelf());
    EXPECT_NE(t.freeSkinGetTip->term, FreeSkinTutorial::FREE_TIP);
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !shop.IsRandomPurchasing(); }, 600));
    EXPECT_EQ(Gm().Inventory().Skins().size(), owned + 1);
    EXPECT_EQ(Gm().CurrCoin(), 0);
    ExpectEndedCleanly();

    // Stage five again on the same installation: no second time.
    Gm().ShowUI(UIState::MAINMENU);
    Frames(*game, 30);
    SetUpStage();
    EXPECT_FALSE(t.Running());
    EXPECT_FALSE(Gm().IsFreeSkinGetTutorial());
}

TEST_F(FreeSkinTutorialTest, TheJumpHintWaitsWhileTheSpotlightTakesEveryTap) {
    // "Drag and release to jump" asks for what the spotlight would take: it
    // is hidden while the tutorial runs, and back with the aim afterwards.
    Gm().SetCurrStage(6);  // stage five passed before: no tutorial
    test::StartStage(*game, 5);
    Frames(*game, 60);
    ASSERT_FALSE(Tutorial().Running());
    EXPECT_TRUE(Gm().addtionUi->ActiveInHierarchy());

    Fresh();
    SetUpStage();
    ASSERT_TRUE(Tutorial().Running());
    for (int f = 0; f < 60; ++f) {
        Frames(*game, 1);
        ASSERT_FALSE(Gm().addtionUi->ActiveInHierarchy()) << "frame " << f;
    }
    Tap();
    Tap();
    ScrollRectSnap& shop = *game->skinShop();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !shop.IsRandomPurchasing(); }, 600));
    ASSERT_FALSE(Tutorial().Running());
    game->crossPlatform().OnBackButtonClicked();  // the shop closed, back to the waiting stage
    Frames(*game, 30);
    ASSERT_EQ(Gm().CurrUIState(), UIState::INGAME);
    ASSERT_EQ(Gm().playerState(), PlayerState::READY);
    EXPECT_TRUE(Gm().addtionUi->ActiveInHierarchy());
}

TEST_F(FreeSkinTutorialTest, OnlyStageFiveAsTheHighestStageBeginsIt) {
    struct Case {
        int selected, reached;
        bool begins;
    } cases[] = {{5, 5, true}, {5, 6, false}, {4, 5, false}, {6, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.selected << " with " << c.reached << " reached");
        Fresh();
        SetUpStage(c.selected, c.reached);
        EXPECT_EQ(Tutorial().Running(), c.begins);
        EXPECT_EQ(Gm().prefs->GetInt(FreeSkinTutorial::STORED_FLAG, 0), c.begins ? 1 : 0);
    }
}

TEST_F(FreeSkinTutorialTest, EveryOtherWayOutLeavesTheFrogFreeToAim) {
    struct Case {
        const char* what;
        std::function<void(FreeSkinTutorialTest&)> leave;
    };
    const std::vector<Case> cases = {
        {"the run paused before the first tap",
         [](FreeSkinTutorialTest& t) {
             t.Gm().OnApplicationPause(true);
             Frames(*t.game, 5);
         }},
        {"the shop closed by the back key before the second tap",
         [](FreeSkinTutorialTest& t) {
             t.Tap();
             ASSERT_EQ(t.Gm().CurrUIState(), UIState::SKIN);
             t.game->crossPlatform().OnBackButtonClicked();
             Frames(*t.game, 30);
             EXPECT_NE(t.Gm().CurrUIState(), UIState::SKIN);
         }},
        {"nothing left to give",
         [](FreeSkinTutorialTest& t) {
             t.OwnEverything();
             t.Tap();
             t.Tap();
             Frames(*t.game, 120);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetUpStage();
        ASSERT_TRUE(Tutorial().Running());
        c.leave(*this);
        ExpectEndedCleanly();
        // Nothing of the tutorial is left over the screens to catch a tap.
        EXPECT_FALSE(Tutorial().catcherCanvas->raycastersEnabled);
    }
}

}  // namespace
}  // namespace plimo
