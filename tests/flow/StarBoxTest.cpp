// The star box and the stage-clear reward in a whole game: what a box holds
// for a draw of the game's generator and the guarantee counter; the menu's
// box count; doubling by video paid exactly once whatever the video does; and
// the reward reel every fifth clear, whose skin is lent for one run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Blur.h"
#include "flow/GameManager.h"
#include "flow/ProgressWidgets.h"
#include "flow/RewardReel.h"
#include "flow/SkinFigure.h"
#include "flow/StarFrogReward.h"
#include "flow/TimeController.h"
#include "host/Camera.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "progression/StageStars.h"
#include "services/AdSDK.h"
#include "services/AnalyticsModify.h"
#include "services/DesktopAdNetwork.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;
using K = TimeCtrlKey;

// A seed whose first draw lands in [lo, hi): the box's draw is the first one
// after the panel opens.
uint64_t SeedDrawing(float lo, float hi) {
    // Seeds are tried in order from 1, so the same range gives the same seed on every run. The
    // range is half open, and the tables use 1.01 as the last bound so that a draw of exactly 1
    // would still belong to the top band.
    for (uint64_t s = 1; s < 100000; ++s) {
        host::Random r(s);
        float v = r.Value();
        if (v >= lo && v < hi) return s;
    }
    ADD_FAILURE() << "no seed draws in [" << lo << ", " << hi << ")";
    // ADD_FAILURE marks the test as failed without leaving the function, so a seed must still be
    // returned.
    return 1;
}

// The game pointer is empty until Fresh is called, and every helper below works through it. A
// reference taken from one game, such as its GameManager, must be taken anew after the next Fresh.
struct StarBoxTest : ::testing::Test {
    // Each case makes a game of its own; the helpers work on the current one.
    std::unique_ptr<Game> game;
    void Fresh(test::GameFixtureOptions o = {}) {
        // The new game is built before the assignment lets the old one go, so for a moment both
        // exist.
        game = test::MakeGame(o);
        Frames(*game, 2);
        // The ad loads asked for in the first frames are finished here and seen in the next frame,
        // so a case starts with a video ready to be shown.
        game->adNetwork().FinishLoads();
        Frames(*game, 1);
    }
    // Stage records summing to `stars`, three a stage, the last stage unlocked after them.
    void EarnStars(int stars) {
        int stage = 1;
        // Each stage takes at most three stars and the last one takes the rest. For 20 stars,
        // stages 1 to 6 get 3 each, stage 7 gets 2, and stage 8 becomes the current one. For 0 the
        // loop writes nothing and stage 1 stays current.
        for (int left = stars; left > 0; left -= 3) StageStars(&game->prefs()).SetStageStarCount(stage++, std::min(3, left));
        game->gm().SetCurrStage(stage);
    }
    StarFrogReward& Panel() {
        // The screen is asked for before its panel is read, so this also works when nothing has
        // opened the star box yet.
        game->gm().NeedScreen(UIState::STAR_BOX);
        return *game->gm().StarBoxPanel();
    }
    // Opens the screen with the box's draw in [lo, hi) and lets the reveal play.
    void Open(float lo = 0, float hi = 0.5f) {
        // The seed is set directly before the screen opens. A draw by anything else in between
        // would use up the chosen value and give the box another one.
        game->engine().random.Seed(SeedDrawing(lo, hi));
        game->gm().ShowUI(UIState::STAR_BOX);
        Frames(*game, 150);
    }
    // The guarantee counter: 1 more for a plain collect, 3 more for a doubled one, and -1 once the
    // guarantee has been used.
    int Counter() { return game->gm().StoredInt(K::StarFrogBoxGetBox); }
    // Starts the doubling video and returns while it may still be playing; VideoEnds waits for its
    // end. Loads are finished first, since an earlier video may have used up the last one, and the
    // outcome is set before the click that starts the show.
    void Video(VideoOutcome outcome) {
        game->adNetwork().FinishLoads();
        Frames(*game, 1);
        game->adNetwork().nextVideo = outcome;
        Panel().getDoubleBtn->Click();
        Frames(*game, 1);
    }
    // An ASSERT in a helper leaves only the helper. On a timeout the test is marked as failed but
    // its body runs on.
    void VideoEnds() { ASSERT_TRUE(test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 10)); }
    // A report the native side sends late, or a second time.
    void Report(const char* callback) {
        // The message goes straight to the SDK's receiver, past the ad network, so a report can
        // arrive with no video playing.
        AdSDK& sdk = game->adSdk();
        game->engine().native.SendMessage(sdk.callbackObjName, AdSDK::RECEIVER,
                                          std::string(R"({"callback": ")") + callback + "\"}");
        Frames(*game, 1);
    }
};

TEST_F(StarBoxTest, ABoxHoldsWhatItsDrawAndTheGuaranteeSay) {
    struct Case {
        const char* what;
        // The stored state before the box opens: the guarantee counter, and 1 if the skin has been
        // won already.
        int counter, skinWon;
        // The bands used here: below 0.5 gives 30 coins, from 0.5 to 0.82 gives 20, from 0.82 to
        // 0.94 gives 50, and above that comes the skin, or 50 coins when it has been won.
        float lo, hi;        // the draw
        int reward;          // 0: the skin
        // A coin box moves the counter on by one, 4 to 5 for example, as long as the skin is still
        // to be won. At -7 it counts from 0 and ends at 1. With the skin won, -1 and 35 stay as
        // they are.
        int counterAfter;    // after a plain collect
        int skinWonAfter;
    } cases[] = {
        {"a low draw", 0, 0, 0.0f, 0.5f, 30, 1, 0},
        {"a middle draw", 4, 0, 0.5f, 0.82f, 20, 5, 0},
        {"a high draw", 4, 0, 0.82f, 0.94f, 50, 5, 0},
        {"the skin drawn at 12: the counter stops", 12, 0, 0.94f, 1.01f, 0, 12, 1},
        {"the counter at 30: the skin for certain", 30, 0, 0.0f, 0.5f, 0, -1, 1},
        {"the skin won: the top draw is coins", -1, 1, 0.94f, 1.01f, 50, -1, 1},
        {"a counter left high once the skin is won: still coins", 35, 1, 0.0f, 0.5f, 30, 35, 1},
        {"a damaged counter starts again", -7, 0, 0.0f, 0.5f, 30, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        GameManager& g = game->gm();
        // Twenty stars are the price of exactly one box.
        EarnStars(20);
        // Both values have to be stored before the screen opens, because the content of the box is
        // settled as it opens.
        g.SetStoredInt(K::StarFrogBoxGetBox, c.counter);
        g.SetStoredInt(K::StarBoxRewardSkin, c.skinWon);
        Open(c.lo, c.hi);
        StarFrogReward& p = *g.StarBoxPanel();
        EXPECT_EQ(game->analytics().LastEvent(), "UI-star_frog_open");
        EXPECT_EQ(g.StoredInt(K::StoredSpendStarCount), 20);  // paid as it opens
        EXPECT_EQ(p.Reward(), c.reward);
        EXPECT_EQ(p.coinShowObj->ActiveSelf(), c.reward > 0);
        EXPECT_EQ(p.skinShowObj->ActiveSelf(), c.reward == 0);
        // Only coins can be doubled, so the skin comes without the video button.
        EXPECT_EQ(p.getDoubleBtn->object().ActiveSelf(), c.reward > 0);
        if (c.reward > 0) {
            EXPECT_EQ(p.getCoinText->text, "x" + std::to_string(c.reward));
        }
        EXPECT_TRUE(p.getBtn->Clickable());
        p.getBtn->Click();
        Frames(*game, 2);
        EXPECT_EQ(g.CurrUIState(), UIState::MAINMENU);
        // A fresh game has no coins, so the balance is the reward itself, and 0 for the skin.
        EXPECT_EQ(g.CurrCoin(), c.reward);
        EXPECT_EQ(g.StoredInt(K::StarFrogBoxGetBox), c.counterAfter);
        EXPECT_EQ(g.StoredInt(K::StarBoxRewardSkin), c.skinWonAfter);
        // The tip that promises the skin goes away once it has been won, by whichever way.
        EXPECT_EQ(p.starFrogMustTip->object().ActiveSelf(), c.skinWonAfter == 0);
    }
}

TEST_F(StarBoxTest, ThePlainAndTheDoubledCollectBothLeadToTheGuaranteedSkin) {
    struct Case {
        int counter;
        bool doubled;
        // A plain collect adds 1 and lands on 30 exactly; a doubled one adds 3 and jumps from 28
        // to 31. The guarantee must therefore hold from 30 upwards and not at 30 alone.
        int after;
    } cases[] = {{29, false, 30}, {28, true, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        Fresh();
        // Forty stars pay for two boxes, the one that moves the counter and the one that must hold
        // the skin.
        EarnStars(40);
        game->gm().SetStoredInt(K::StarFrogBoxGetBox, c.counter);
        Open();
        if (c.doubled) {
            Video(VideoOutcome::COMPLETE);
            VideoEnds();
            Frames(*game, 2);
        } else {
            // No frame runs between this click and the checks, so a plain collect has to pay and
            // count at once.
            Panel().getBtn->Click();
        }
        EXPECT_EQ(Counter(), c.after);
        EXPECT_EQ(game->gm().CurrCoin(), c.doubled ? 60 : 30);
        Open(0, 0.5f);  // a draw that alone would give coins
        EXPECT_EQ(Panel().Reward(), 0);
        // This is read before the second box is collected: the skin is recorded and the counter
        // retired as the box opens, so leaving the screen can't lose them.
        EXPECT_EQ(Counter(), -1);
        EXPECT_EQ(game->gm().StoredInt(K::StarBoxRewardSkin), 1);
    }
}

TEST_F(StarBoxTest, TheMenuCountsBoxesAndStarsTowardsTheNext) {
    struct Case {
        int stars, spent, boxes;
        // Boxes are the unspent stars divided by 20, and the progress is the remainder. With 45
        // earned and 20 spent, 25 are left: one box and 5/20. More spent than earned, 50 against
        // 60, counts as nothing left.
        const char* progress;
    } cases[] = {{0, 0, 0, "0/20"}, {19, 0, 0, "19/20"}, {20, 0, 1, "0/20"}, {39, 0, 1, "19/20"}, {45, 20, 1, "5/20"},
                 {50, 60, 0, "0/20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Fresh();
        GameManager& g = game->gm();
        EarnStars(c.stars);
        // Checks the helper itself, so a wrong menu text can't come from badly written records.
        EXPECT_EQ(StageStars(&game->prefs()).GetAllStarCount(g.CurrStage()), c.stars);
        // The spent stars are stored before the menu is shown, since showing it is what sets the
        // two texts.
        g.SetStoredInt(K::StoredSpendStarCount, c.spent);
        g.ShowUI(UIState::MAINMENU);
        EXPECT_EQ(g.starBoxCanOpenCountText->text, std::to_string(c.boxes));
        EXPECT_EQ(g.starBoxStarProgressText->text, c.progress);
    }
    // 39 stars: a box opens, 19 are left for the next.
    Fresh();
    EarnStars(39);
    Open();
    Panel().getBtn->Click();
    Frames(*game, 2);
    EXPECT_EQ(game->gm().starBoxCanOpenCountText->text, "0");
    EXPECT_EQ(game->gm().starBoxStarProgressText->text, "19/20");
    // With 19 the box stays shut and says why.
    game->gm().ShowUI(UIState::STAR_BOX);
    StarFrogReward& p = Panel();
    EXPECT_FALSE(p.CanOpen());
    EXPECT_TRUE(p.closeBtn->object().ActiveSelf());
    EXPECT_TRUE(p.contentTipTxt->object().ActiveSelf());
    // The tip is compared by its term, not by its wording, so the test doesn't depend on the
    // language.
    EXPECT_EQ(p.contentTipTxt->term, "STAR_CANNOT_TIP");
    EXPECT_FALSE(p.getBtn->object().ActiveSelf());
    EXPECT_EQ(p.starProgressText->text, "19/20");
    EXPECT_EQ(game->analytics().LastEvent(), "UI-star_frog_cannot");
    // The 20 are those paid for the first box; the refused opening adds nothing.
    EXPECT_EQ(game->gm().StoredInt(K::StoredSpendStarCount), 20);
    p.closeBtn->Click();
    EXPECT_EQ(game->gm().CurrUIState(), UIState::MAINMENU);
}

TEST_F(StarBoxTest, DoublingIsPaidOnceWhateverTheVideoDoes) {
    // The three DOUBLE steps differ in what the video reports: complete, skipped, or nothing at
    // all. LATE_COMPLETE is a completion report with no video behind it, and QUIT ends the game
    // while the box is still open.
    enum Step { DOUBLE_COMPLETE, DOUBLE_SKIP, DOUBLE_NEVER, LATE_COMPLETE, COLLECT, LEAVE_WHILE_PLAYING, BACK_KEY, QUIT };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The draw is worth 30 coins. A plain collect makes 30 and counter 1, a doubled one 60 and
        // counter 3. When the completion follows a collect, it adds only the missing part, 30
        // coins and 2 counts, and a second report adds nothing.
        int coins, counter;
        UIState ui;
    } cases[] = {
        {"watched", {DOUBLE_COMPLETE}, 60, 3, UIState::MAINMENU},
        {"watched, reported twice", {DOUBLE_COMPLETE, LATE_COMPLETE}, 60, 3, UIState::MAINMENU},
        {"skipped: the box stays", {DOUBLE_SKIP}, 0, 0, UIState::STAR_BOX},
        {"skipped, then collected", {DOUBLE_SKIP, COLLECT}, 30, 1, UIState::MAINMENU},
        {"never reports, then collected", {DOUBLE_NEVER, COLLECT}, 30, 1, UIState::MAINMENU},
        {"never reports, doubled again", {DOUBLE_NEVER, DOUBLE_COMPLETE}, 60, 3, UIState::MAINMENU},
        {"collected, then the video reports", {DOUBLE_NEVER, COLLECT, LATE_COMPLETE, LATE_COMPLETE}, 60, 3,
         UIState::MAINMENU},
        {"left while the video plays", {LEAVE_WHILE_PLAYING}, 60, 3, UIState::MAINMENU},
        {"the back key collects", {BACK_KEY}, 30, 1, UIState::MAINMENU},
        {"the game quits with the box open", {QUIT}, 30, 1, UIState::STAR_BOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        GameManager& g = game->gm();
        EarnStars(20);
        Open();
        // The sums in the table hold only for a reward of 30, so the case stops here on any other
        // draw.
        ASSERT_EQ(Panel().Reward(), 30);
        for (Step s : c.steps) {
            switch (s) {
                case DOUBLE_COMPLETE: Video(VideoOutcome::COMPLETE); VideoEnds(); break;
                case DOUBLE_SKIP: Video(VideoOutcome::SKIP); VideoEnds(); break;
                case DOUBLE_NEVER: Video(VideoOutcome::NEVER); VideoEnds(); break;
                case LATE_COMPLETE: Report("onVideoComplete"); break;
                case COLLECT: Panel().getBtn->Click(); break;
                case LEAVE_WHILE_PLAYING:
                    Video(VideoOutcome::COMPLETE);
                    // Leaving collects the plain 30 at once. The video is still running, and its
                    // completion then brings the total to 60.
                    g.ShowUI(UIState::MAINMENU);
                    EXPECT_EQ(g.CurrCoin(), 30);  // collected as it was left
                    VideoEnds();
                    break;
                case BACK_KEY:
                    // The key is only queued here; the frames that follow deliver it.
                    game->engine().input.QueueBack();
                    Frames(*game, 2);
                    break;
                // The game object outlives its Quit, so the coins, the counter and the screen can
                // still be read below.
                case QUIT: game->Quit(); break;
            }
            Frames(*game, 2);
        }
        EXPECT_EQ(g.CurrCoin(), c.coins);
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_EQ(g.CurrUIState(), c.ui);
    }
}

// Clears the stage being played: the frog is put just under the goal line,
// rising, and the ending plays until the Moon waits.
void ClearStage(Game& g) {
    GameManager& gm = g.gm();
    // The fling starts the run; only then is the frog moved up to the line.
    test::Fling(g, 160);
    Frames(g, 5);
    Frog& f = g.frog();
    f.object().SetPosition({0, gm.GoalLine()->Position().y - 2.5f, f.object().Position().z});
    f.rb->SetVelocity({0, 12});
    // The wait is for the Moon's resting animation and not for the STAGECLEAR state, because the
    // tests go on to press the buttons that come at the end of the sequence.
    ASSERT_TRUE(test::FramesUntil(g, [&] { return g.moon().anim->CurrentStateName() == "full_idle"; }, 900));
    Frames(g, 90);
}

TEST_F(StarBoxTest, TheFifthClearOffersTheReelWhoseSkinIsWornForTheNextRunOnly) {
    Fresh({.render = true});
    GameManager& g = game->gm();
    // Starting at 3, the first clear gives 4, where the video is not yet on offer, and the second
    // gives 5, where it is.
    g.SetStoredInt(K::StageClearVideoProgress, 3);
    game->prefs().SetInt("GetSkinCalculateKey", 1);  // a second spin: the skin for certain
    test::StartStage(*game, 2);
    ClearStage(*game);
    EXPECT_EQ(g.StoredInt(K::StageClearVideoProgress), 4);
    EXPECT_FALSE(g.stageClearVideoCanvasGroup->interactable);
    EXPECT_EQ(game->FindClickableButton("videoReward"), nullptr);
    ASSERT_NE(game->FindClickableButton("continue"), nullptr);
    game->FindClickableButton("continue")->Click();
    // The next stage must be ready before ClearStage flings the frog again.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return g.IsReady(); }, 400));
    ClearStage(*game);
    EXPECT_EQ(g.StoredInt(K::StageClearVideoProgress), 5);
    EXPECT_TRUE(g.stageRewardTips->ActiveSelf());
    // Two stages cleared with three stars each make 6.
    EXPECT_EQ(StageStars(&game->prefs()).GetAllStarCount(g.CurrStage()), 6);

    game->adNetwork().FinishLoads();
    Frames(*game, 1);
    game->adNetwork().nextVideo = VideoOutcome::COMPLETE;
    ASSERT_NE(game->FindClickableButton("videoReward"), nullptr);
    game->FindClickableButton("videoReward")->Click();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 10));
    Frames(*game, 2);
    // The reward uses up the progress as it is given. That is why the second report further down
    // finds nothing to pay.
    EXPECT_EQ(g.StoredInt(K::StageClearVideoProgress), 0);
    EXPECT_EQ(g.StoredInt(K::StageClearRewardSkin), 1);
    // Skin 25 is only lent: the try index is set, and it is read again when a run starts.
    EXPECT_EQ(g.TrySkinIdx(), 25);
    // The prize was the skin, so no coins come with it.
    EXPECT_EQ(g.CurrCoin(), 0);
    EXPECT_FALSE(g.stageClearVideoCanvasGroup->interactable);
    EXPECT_TRUE(g.stageRewardView->ActiveSelf());
    EXPECT_TRUE(g.stageClearVideoRewardScroll->Spinning());
    // A second report of the same video gives nothing more.
    Report("onVideoComplete");
    EXPECT_EQ(g.TrySkinIdx(), 25);
    EXPECT_EQ(g.StoredInt(K::StageClearVideoProgress), 0);
    // The reel turns, stops on the skin and the view goes.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !g.stageClearVideoRewardScroll->Spinning(); }, 60 * 10));
    EXPECT_FLOAT_EQ(g.stageClearVideoRewardScroll->Position(), 1.0f);
    EXPECT_FALSE(g.stageRewardView->ActiveSelf());
    EXPECT_FALSE(g.stageRewardTips->ActiveSelf());
    EXPECT_FALSE(g.stageRewardMustTip->object().ActiveSelf());  // the skin is won
    // The blur fades out on its own after the view has gone, so the camera is checked only when
    // the fade is over.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !g.blur->IsPlaying(); }, 120));
    EXPECT_FALSE(game->engine().camera->blur.enabled);

    // Home first: the menu's frog keeps the loan for the run.
    ASSERT_NE(game->FindClickableButton("home"), nullptr) << testing::PrintToString(game->ClickableButtonNames());
    game->FindClickableButton("home")->Click();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return g.playerState() == PlayerState::DEFAULT; }, 200));
    EXPECT_EQ(g.TrySkinIdx(), 25);
    test::StartStage(*game, 3);
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_25");
    // The start of the run uses up the loan. The index is back to 0 while the frog goes on wearing
    // the skin until the run ends.
    EXPECT_EQ(g.TrySkinIdx(), 0);
    for (SkinFigure* f : g.inGameSkinHeartObjs) EXPECT_EQ(f->Skin(), "frog_25");  // the spare frogs too
    // The run after wears the player's own skin again.
    g.SetStateByIdx(static_cast<int>(PlayerState::READY));
    Frames(*game, 2);
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_00");
    for (SkinFigure* f : g.inGameSkinHeartObjs) EXPECT_EQ(f->Skin(), "frog_00");
}

TEST_F(StarBoxTest, TheReelPaysItsPrizeAndTheSecondSpinGivesTheSkin) {
    struct Case {
        const char* what;
        int spins, skinWon;
        float lo, hi;
        // Below 0.5 the reel pays 40, up to 0.8 it pays 30, up to 0.9 it pays 60, and the top band
        // gives the skin. On the second spin the draw no longer decides: the skin comes, or 60
        // coins if it is already won.
        int coins;
        bool skin;
        int spinsAfter;
        const char* tip;
    } cases[] = {
        {"first spin, a low draw", 0, 0, 0.0f, 0.5f, 40, false, 1, "19"},
        {"first spin, a middle draw", 0, 0, 0.5f, 0.8f, 30, false, 1, "19"},
        {"first spin, a high draw", 0, 0, 0.8f, 0.9f, 60, false, 1, "19"},
        {"first spin, the top draw", 0, 0, 0.9f, 1.01f, 0, true, 1, "19"},
        {"second spin: the skin", 1, 0, 0.0f, 0.5f, 0, true, 1, "18"},
        {"the skin won: 60 coins", 1, 1, 0.0f, 0.5f, 60, false, 1, "18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        GameManager& g = game->gm();
        // The screen is shown directly, with no stage played, and the stored values below stand in
        // for the clears and spins that would lead here.
        g.ShowUI(UIState::STAGECLEAR);
        game->prefs().SetInt("GetSkinCalculateKey", c.spins);
        g.SetStoredInt(K::StageClearRewardSkin, c.skinWon);
        // Five clears are what makes the reward due; without them the call below would give
        // nothing.
        g.SetStoredInt(K::StageClearVideoProgress, 5);
        // Seeded last, so that the reel's draw is the first one taken from the generator.
        game->engine().random.Seed(SeedDrawing(c.lo, c.hi));
        g.StageClearRewardWatched();
        EXPECT_EQ(g.CurrCoin(), c.coins);
        EXPECT_EQ(g.TrySkinIdx(), c.skin ? 25 : 0);
        // The flag stays at 1 when the skin had been won before, though that spin pays coins and
        // lends no skin.
        EXPECT_EQ(g.StoredInt(K::StageClearRewardSkin), c.skin || c.skinWon ? 1 : 0);
        EXPECT_EQ(game->prefs().GetInt("GetSkinCalculateKey", 0), c.spinsAfter);
        EXPECT_EQ(g.stageRewardMustTip->args, std::vector<std::string>{c.tip});
        EXPECT_EQ(g.StoredInt(K::StageClearVideoProgress), 0);
        // Paid as the video ends, while the reel still turns.
        EXPECT_TRUE(g.stageClearVideoRewardScroll->Spinning());
        // Once given, a report more gives nothing until five more clears.
        g.StageClearRewardWatched();
        // The first call has put the progress back to 0, so the second one leaves the balance
        // alone.
        EXPECT_EQ(g.CurrCoin(), c.coins);
        Frames(*game, 30);
        // The next case's game takes this one's place mid-spin.
    }
}

}  // namespace
}  // namespace plimo
