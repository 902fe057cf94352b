// The stage select in a whole game: where the list opens, what a first
// launch shows, a tap on a reached stage starting it and on a locked one
// doing nothing, and a played clear keeping its stars.

#include <gtest/gtest.h>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/StageSelectPanel.h"
#include "host/Prefs.h"
#include "host/ui/RecyclingList.h"
#include "host/ui/ScrollRect.h"
#include "playfield/Frog.h"
#include "progression/StageStars.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// toggleUI is indexed by the number of the UIState, so this reads the object kept for the stage
// select, whether or not the screen is open at that moment.
StageSelectPanel& Panel(Game& g) {
    host::Object* p = g.gm().toggleUI[static_cast<int>(UIState::SELECT_STAGE)];
    EXPECT_NE(p, nullptr);
    return *p->GetComponent<StageSelectPanel>();
}

// Thirty frames pass after the screen is asked for, so the callers read rows and press buttons on
// a screen that has had time to settle.
void Open(Game& g) {
    g.gm().ShowUI(UIState::SELECT_STAGE);
    test::Frames(g, 30);
}

StageGroupView::StageDataInspector& Cell(Game& g, int stage) {
    // Stages count from 1 and stand three to a row, hence the minus one: stage 6 is row 1, slot 2,
    // and stage 7 is row 2, slot 0.
    int row = (stage - 1) / 3;
    // The scroller is asked for a row in view, so callers may name only stages near the place
    // where the list opened.
    host::Object* r = Panel(g).stageScroller->RowAt(row);
    EXPECT_NE(r, nullptr) << "row " << row << " is not in view";
    return r->GetComponent<StageGroupView>()->stageDataInspectorsList[(stage - 1) % 3];
}

// The tap goes in as a press at the button's centre on the screen, not as a direct Click, so a
// button that takes no input does nothing here.
void Tap(Game& g, host::ui::Button& b) {
    host::Vec2 at = b.object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
    test::Press(g, at);
    test::Release(g);
}

TEST(StageSelectTest, TheListOpensWithTheHighestUnlockedStageSecondFromTheTop) {
    auto game = test::MakeGame();
    Game& g = *game;
    test::Frames(g, 10);
    struct Case {
        int currStage, topRow;  // -1: the list's last rows, scrolled to its end
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 1}, {9, 1}, {10, 2}, {500, 165}, {3999, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currStage);
        // The current stage is set before the screen opens because the opening picks the scroll
        // position. One game serves every case, so each case closes the screen again at its end.
        g.gm().SetCurrStage(c.currStage);
        Open(g);
        StageSelectPanel& p = Panel(g);
        int first = p.FirstVisibleRow(), last = p.LastVisibleRow(), row = (c.currStage - 1) / 3;
        if (c.topRow >= 0) {
            EXPECT_EQ(first, c.topRow);
            // When row 0 is on top the stage may be in either of the first two rows, so the
            // second-from-the-top rule is checked only once the list has scrolled.
            EXPECT_EQ(row, first == 0 ? row : first + 1) << "the stage's row is second from the top";
        } else {
            EXPECT_EQ(last, StageSelectPanel::STAGE_GROUP_COUNT - 1);
            EXPECT_NEAR(p.stageScroller->scroll->VerticalNormalizedPosition(), 0, 1e-4) << "at the list's end, not past it";
        }
        EXPECT_GE(row, first);
        EXPECT_LE(row, last);
        // The dump shows the same rows, with every stage in them.
        nlohmann::json d = g.Dump();
        // An ASSERT, as the checks below index into this member and mean nothing without it.
        ASSERT_TRUE(d.contains("stageSelect"));
        EXPECT_EQ(d["stageSelect"]["firstVisibleRow"], first);
        // Both end rows count: rows 1 to 4 in view, for example, would give 3 * 4 = 12 stages.
        ASSERT_EQ(d["stageSelect"]["stages"].size(), static_cast<size_t>(3 * (last - first + 1)));
        EXPECT_EQ(d["stageSelect"]["stages"][0]["stage"], 3 * first + 1);
        // The place of the current stage among the dumped ones. For stage 7 with row 1 on top it
        // is 6 - 3 = 3, after stages 4, 5 and 6.
        int at = (c.currStage - 1) - 3 * first;
        EXPECT_EQ(d["stageSelect"]["stages"][at]["stars"], 0) << "the highest unlocked stage is reached, without stars";
        // A locked stage is dumped as -1, which sets it apart from a reached one with 0 stars.
        // Stage 3999 fills the last slot of the list, so it has no next entry to look at.
        if (c.currStage < 3999) {
            EXPECT_EQ(d["stageSelect"]["stages"][at + 1]["stars"], -1);
        }
        g.gm().CancelUI();
        test::Frames(g, 30);
        EXPECT_FALSE(g.Dump().contains("stageSelect")) << "left out while the screen is closed";
    }
}

TEST(StageSelectTest, AFirstLaunchShowsStageOneOpenWithoutStars) {
    auto game = test::MakeGame();
    Game& g = *game;
    test::Frames(g, 10);
    EXPECT_FALSE(g.prefs().HasKey("StageStar_1"));
    EXPECT_EQ(g.gm().allStarCount(), 0);
    Open(g);
    // Opening the list is what writes the first record. The fallback of -9 is no possible star
    // count, so a missing key can't pass for a stored 0.
    EXPECT_EQ(g.prefs().GetInt("StageStar_1", -9), 0);
    EXPECT_EQ(g.gm().allStarCount(), 0);
    auto& one = Cell(g, 1);
    EXPECT_FALSE(one.stageLock->ActiveSelf());
    // The holder of the stars is shown for a reached stage even when none of the three stars in it
    // is lit.
    EXPECT_TRUE(one.stageStarObj->ActiveSelf());
    EXPECT_FALSE(one.star1->ActiveSelf());
    EXPECT_FALSE(one.star2->ActiveSelf());
    EXPECT_FALSE(one.star3->ActiveSelf());
    EXPECT_EQ(one.stageText->text, "1");
    EXPECT_TRUE(one.stageEnterBtn->Clickable());
    // Stages 2 and 3 share the row of the open stage and 4 begins the next one, so the lock is
    // seen to go by stage and not by row.
    for (int n : {2, 3, 4}) {
        auto& locked = Cell(g, n);
        EXPECT_TRUE(locked.stageLock->ActiveSelf()) << n;
        EXPECT_FALSE(locked.stageStarObj->ActiveSelf()) << n;
        EXPECT_FALSE(locked.stageEnterBtn->Clickable()) << n;
        EXPECT_EQ(locked.stageText->text, std::to_string(n));
    }
    // The buttons a tap can reach: closing, and the one stage open.
    std::vector<std::string> buttons = g.ClickableButtonNames();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "stage1"), buttons.end());
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "stage2"), buttons.end());
}

TEST(StageSelectTest, StarsShowAsRecorded) {
    auto game = test::MakeGame();
    Game& g = *game;
    test::Frames(g, 10);
    // The records go straight into the preferences before the list opens, so the cells are filled
    // from what is stored and no stage has to be played.
    for (auto [n, s] : {std::pair{1, 3}, {2, 1}, {3, 2}, {4, 0}}) g.prefs().SetInt(StageStars::Key(n), s);
    g.gm().SetCurrStage(5);
    Open(g);
    // Stage 5 has no record written above. Being the current stage it must still show unlocked,
    // with 0 stars.
    for (auto [n, s] : {std::pair{1, 3}, {2, 1}, {3, 2}, {4, 0}, {5, 0}}) {
        auto& cell = Cell(g, n);
        // The stars light up from the first on: a record of 2 lights star1 and star2 and leaves
        // star3 dark.
        EXPECT_EQ(cell.star1->ActiveSelf(), s > 0) << n;
        EXPECT_EQ(cell.star2->ActiveSelf(), s > 1) << n;
        EXPECT_EQ(cell.star3->ActiveSelf(), s > 2) << n;
        EXPECT_FALSE(cell.stageLock->ActiveSelf()) << n;
    }
    EXPECT_TRUE(Cell(g, 6).stageLock->ActiveSelf());
    // The total is 3 + 1 + 2 + 0 + 0 = 6.
    EXPECT_EQ(g.gm().allStarCount(), 6);
}

TEST(StageSelectTest, ATapOnAReachedStageStartsItAndOnALockedOneDoesNothing) {
    struct Case {
        int tapped;
        // With stage 7 current, rows 1 to 3 are in view, and the cases stay within them: 4 is in
        // row 1, 7 and 8 in row 2, 12 in row 3. Stage 8 is locked beside the open 7.
        bool starts;
    } cases[] = {{7, true}, {4, true}, {8, false}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        auto game = test::MakeGame();
        Game& g = *game;
        GameManager& gm = g.gm();
        test::Frames(g, 10);
        gm.SetCurrStage(7);
        // The selection and endless mode are set beforehand so that a tap on a locked stage has
        // something it could wrongly change.
        gm.SetSelectedStage(7);
        gm.SetEndlessMode(true);  // a stage picked leaves endless mode
        Open(g);
        Tap(g, *Cell(g, c.tapped).stageEnterBtn);
        // The result is not checked on purpose. A locked stage does not reach READY, and then the
        // full 120 frames go by, which gives a wrong start time to show itself.
        test::FramesUntil(g, [&] { return gm.playerState() == PlayerState::READY; }, 120);
        test::Frames(g, 30);
        if (c.starts) {
            EXPECT_EQ(gm.playerState(), PlayerState::READY);
            EXPECT_EQ(gm.CurrUIState(), UIState::INGAME);
            EXPECT_EQ(gm.SelectedStage(), c.tapped);
            EXPECT_FALSE(gm.IsEndlessMode());
        } else {
            EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);
            EXPECT_EQ(gm.CurrUIState(), UIState::SELECT_STAGE);
            EXPECT_EQ(gm.SelectedStage(), 7);
            EXPECT_TRUE(gm.IsEndlessMode());
            // No fade is running either, so a start is not merely on its way.
            EXPECT_FALSE(gm.fader->IsPlaying());
        }
        // Picking a stage changes the selected one only; the highest unlocked stage stays 7 in all
        // four cases.
        EXPECT_EQ(gm.CurrStage(), 7);
    }
}

TEST(StageSelectTest, APlayedClearKeepsItsStarsAndAReplayOpensNothing) {
    struct Case {
        const char* name;
        int currStage, played, lives;
        int record;    // the played stage's record afterwards
        int nextOpen;  // the stage opened by the clear, or 0
    } cases[] = {
        {"the furthest stage", 3, 3, 3, 3, 4},
        {"an earlier stage replayed", 5, 2, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = test::MakeGame();
        Game& g = *game;
        GameManager& gm = g.gm();
        test::Frames(g, 2);  // the save is loaded
        gm.SetCurrStage(c.currStage);
        test::StartStage(g, c.played);
        test::Fling(g, 150);
        test::Frames(g, 10);
        ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
        // The count set here is what the clear records as stars: 3 gives a record of 3, and 2
        // gives 2.
        gm.SetSelectedStageStarCount(c.lives);
        Frog& f = g.frog();
        // The frog is put 2.5 below the goal line and sent upwards, so the clear comes from
        // crossing the line in play and not from setting the state.
        f.object().SetPosition({0, gm.GoalLine()->Position().y - 2.5f, f.object().Position().z});
        f.rb->SetVelocity({0, 12});
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.playerState() == PlayerState::STAGECLEAR; }, 300));
        EXPECT_EQ(g.prefs().GetInt(StageStars::Key(c.played), -9), c.record);
        if (c.nextOpen) {
            EXPECT_EQ(g.prefs().GetInt(StageStars::Key(c.nextOpen), -9), 0);
        }
        // Nothing past the expected stage may be opened. The first case looks for a record of
        // stage 4 + 1 = 5, the second for one of stage 5 + 1 = 6.
        EXPECT_FALSE(g.prefs().HasKey(StageStars::Key((c.nextOpen ? c.nextOpen : c.currStage) + 1)));
        EXPECT_EQ(gm.CurrStage(), c.nextOpen ? c.nextOpen : c.currStage);
    }
}

}  // namespace
}  // namespace plimo
