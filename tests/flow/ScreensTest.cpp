// The screens around a run: which switch blurs in, out, clears or leaves the
// blur; closing back to the screen of the run state; the star-box badge and
// the main menu's stage group; the fader's timings and waits; restarts after a
// death (the tutorial rule, the nearest slot); the stars and the reward ring of
// a stage clear; and the language buttons.

#include <gtest/gtest.h>

#include "flow/Blur.h"
#include "flow/CrossPlatformManager.h"
#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/ProgressWidgets.h"
#include "flow/RewardReel.h"
#include "host/Camera.h"
#include "host/Localization.h"
#include "host/Prefs.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

struct ScreensTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    void SetUp() override { Frames(*game, 2); }
    // Runs frames until the blur animation ends, with 60 as the limit. The result is dropped, so a
    // blur that never settles shows up in the caller's checks.
    void SettleBlur() { test::FramesUntil(*game, [&] { return !gm.blur->IsPlaying(); }, 60); }
    void Die() {
        gm.SetState(PlayerState::GAMEOVER);
        // Two seconds on the play field, then the screen (or the restart's fade).
        Frames(*game, 125);
    }
};

// IN and OUT are animated, RESET drops the blur in one step, and NONE leaves it as it was.
enum class BlurEffect { IN, OUT, RESET, NONE };

TEST_F(ScreensTest, EachSwitchBlursInOutClearsOrLeavesTheBlurByTheScreenLeft) {
    struct Case {
        UIState from, to;
        BlurEffect effect;
    } cases[] = {
        {UIState::SKIN, UIState::MAINMENU, BlurEffect::OUT},
        {UIState::PAUSE, UIState::MAINMENU, BlurEffect::RESET},
        {UIState::INGAME, UIState::MAINMENU, BlurEffect::NONE},
        {UIState::PAUSE, UIState::INGAME, BlurEffect::OUT},
        {UIState::GAMEOVER, UIState::INGAME, BlurEffect::RESET},
        {UIState::MAINMENU, UIState::INGAME, BlurEffect::NONE},
        {UIState::INGAME, UIState::PAUSE, BlurEffect::IN},
        {UIState::MAINMENU, UIState::SKIN, BlurEffect::IN},
        {UIState::BUYCOINS, UIState::SKIN, BlurEffect::NONE},
        {UIState::MAINMENU, UIState::OPTION, BlurEffect::IN},
        {UIState::LANGUAGE, UIState::OPTION, BlurEffect::NONE},
        {UIState::CREDIT, UIState::OPTION, BlurEffect::NONE},
        {UIState::OPTION, UIState::LANGUAGE, BlurEffect::NONE},
        {UIState::MAINMENU, UIState::CREDIT, BlurEffect::IN},
        {UIState::OPTION, UIState::STAGECLEAR, BlurEffect::OUT},
        {UIState::INGAME, UIState::STAGECLEAR, BlurEffect::NONE},
        {UIState::MAINMENU, UIState::SELECT_STAGE, BlurEffect::IN},
        {UIState::MAINMENU, UIState::RATE, BlurEffect::IN},
    };
    for (const Case& c : cases) {
        // Opening the starting screen has a blur effect of its own, which must end before the
        // switch under test is measured.
        gm.ShowUI(c.from);
        SettleBlur();
        // Start from a full blur, so that every effect shows.
        gm.blur->SetEnabled(true);
        gm.blur->SetBlurImmediate();
        gm.ShowUI(c.to);
        // Read before any frame runs: an animation is under way now or the switch started none.
        bool animating = gm.blur->IsPlaying();
        SettleBlur();
        bool on = gm.blur->enabled();
        // Two readings tell four effects apart. SKIN to MAINMENU animates and ends disabled, so
        // OUT; PAUSE to MAINMENU ends disabled with no animation, so RESET; BUYCOINS to SKIN stays
        // enabled with no animation, so NONE. The full blur set beforehand is what separates NONE
        // from RESET.
        BlurEffect got = animating ? (on ? BlurEffect::IN : BlurEffect::OUT) : (on ? BlurEffect::NONE : BlurEffect::RESET);
        EXPECT_EQ(got, c.effect) << Name(c.from) << " -> " << Name(c.to);
        EXPECT_EQ(gm.CurrUIState(), c.to);
        // Takes down a message such as the one BUYCOINS puts up, so it can't reach into the next
        // pair.
        gm.HideScreenMessage();
    }
}

TEST_F(ScreensTest, ScreensAreSwitchedButGameOverAndBuyCoinsLeaveThePanelsUp) {
    gm.ShowUI(UIState::OPTION);
    EXPECT_TRUE(gm.toggleUI[static_cast<int>(UIState::OPTION)]->ActiveSelf());
    EXPECT_FALSE(gm.toggleUI[static_cast<int>(UIState::MAINMENU)]->ActiveSelf());
    gm.ShowUI(UIState::BUYCOINS);  // a message over the screen, not a screen
    EXPECT_TRUE(gm.toggleUI[static_cast<int>(UIState::OPTION)]->ActiveSelf());
    EXPECT_TRUE(gm.UICanvas_screenOverlay->ActiveSelf());
    EXPECT_TRUE(gm.UIcamBlur->enabled());
    // Going to a real screen also removes the message and its own camera blur, which is separate
    // from the blur behind the screens.
    gm.ShowUI(UIState::SKIN);
    EXPECT_FALSE(gm.UICanvas_screenOverlay->ActiveSelf());
    EXPECT_FALSE(gm.UIcamBlur->enabled());
    gm.ShowUI(15);  // no such screen: nothing stays up
    // An entry may be null, so those are skipped; every panel that exists must be down.
    for (host::Object* p : gm.toggleUI)
        if (p) {
            EXPECT_FALSE(p->ActiveSelf());
        }
    EXPECT_EQ(static_cast<int>(gm.CurrUIState()), 15);
}

TEST_F(ScreensTest, CancelReturnsToTheScreenOfTheRunState) {
    gm.ShowUI(UIState::OPTION);
    // No stage has been started, so the run state is still DEFAULT and its screen is the main
    // menu.
    gm.CancelUI();
    EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);

    test::StartStage(*game, 2);
    gm.ShowUI(UIState::SKIN);
    // Cancelling has to undo both halves of this hold, the pause flag and the zero time scale;
    // with time left at 0 the stage would stay frozen.
    gm.SetAdditionalUIState(true);  // a screen over the waiting stage holds time
    EXPECT_TRUE(gm.isPaused);
    EXPECT_EQ(game->engine().clock.timeScale, 0.0f);
    gm.CancelUI();
    EXPECT_EQ(gm.CurrUIState(), UIState::INGAME);
    EXPECT_FALSE(gm.isPaused);
    EXPECT_EQ(game->engine().clock.timeScale, 1.0f);

    test::Fling(*game, 160);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    gm.ShowUI(UIState::SHOP);
    gm.CancelUI();  // in play nothing is closed this way
    EXPECT_EQ(gm.CurrUIState(), UIState::SHOP);
}

// Both functions are static and work from their arguments alone, so no game is built here.
TEST(ScreensArithmeticTest, TheStarBoxBadgeAndTheMainMenuStageGroup) {
    struct Badge {
        int earned, spent, boxes;
        const char* progress;
    } badges[] = {{45, 20, 1, "5/20"}, {40, 40, 0, "0/20"}, {20, 0, 1, "0/20"}, {59, 0, 2, "19/20"}, {0, 0, 0, "0/20"}};
    for (const Badge& b : badges) {
        auto got = GameManager::StarBoxBadgeFor(b.earned, b.spent);
        EXPECT_EQ(got.boxes, b.boxes) << b.earned << "-" << b.spent;
        EXPECT_EQ(got.progress, b.progress) << b.earned << "-" << b.spent;
    }
    struct Group {
        int selected, curr, end;
        // The fill follows the current stage, not the selected one: 2 selected with 5 current
        // gives four steps of 0.111, or 0.444. The tolerance of 1e-4 tells this from 4/9. From
        // stage 10 on a step is 0.1, and a multiple of ten opens the next group: 10 gives an end
        // of 20 and an empty bar. With stage 1 selected the bar is empty and the end lies nine
        // past the current stage, so 7 gives 16.
        float fill;
    } groups[] = {{1, 1, 10, 0}, {9, 9, 10, 0.888f}, {10, 10, 20, 0}, {13, 13, 20, 0.3f}, {2, 5, 10, 0.444f},
                  {20, 20, 30, 0}, {1, 7, 16, 0}, {11, 11, 20, 0.1f}};
    for (const Group& g : groups) {
        auto got = GameManager::StageGroupFor(g.selected, g.curr);
        EXPECT_EQ(got.groupEnd, g.end) << g.selected << "/" << g.curr;
        EXPECT_NEAR(got.fill, g.fill, 1e-4f) << g.selected << "/" << g.curr;
    }
}

TEST_F(ScreensTest, TheMainMenuShowsTheStageGroupAndTheBadgeRestsWithoutABox) {
    gm.SetCurrStage(13);
    gm.SetSelectedStage(13);
    gm.UpdateCurrStageProgress();
    EXPECT_EQ(gm.mainMenuStageText->text, "13/20");
    EXPECT_NEAR(gm.mainMenuStageProgress->fillAmount, 0.3f, 1e-4f);
    // The star total comes from a replaceable source, so 45 stars need no played stages. With 20
    // spent, 25 are left: one box and 5/20.
    gm.SetAllStarCountSource([] { return 45; });
    gm.SetStoredInt(TimeCtrlKey::StoredSpendStarCount, 20);
    gm.RefreshStarBoxBadge();
    EXPECT_EQ(gm.starBoxCanOpenCountText->text, "1");
    EXPECT_EQ(gm.starBoxStarProgressText->text, "5/20");
    Frames(*game, 20);  // it wobbles
    EXPECT_NE(gm.starBoxCountTipTrs->transform().localScale.x, 1.0f);
    gm.SetStoredInt(TimeCtrlKey::StoredSpendStarCount, 45);
    // The refresh must follow the stored change, since it is what works out the counts again. With
    // all 45 spent no box is left.
    gm.RefreshStarBoxBadge();
    EXPECT_EQ(gm.starBoxCanOpenCountText->text, "0");
    // The same wait as for the wobble, so one still running would show. Scale and rotation must be
    // back at exactly 1 and 0, not stopped halfway through a swing.
    Frames(*game, 20);
    EXPECT_EQ(gm.starBoxCountTipTrs->transform().localScale.x, 1.0f);
    EXPECT_EQ(gm.starBoxCountTipTrs->transform().localRotation, 0.0f);
}

TEST_F(ScreensTest, TheFaderTakesHalfASecondEachWayAndAQuarterFromTheGameOverScreen) {
    Fader& f = *gm.fader;
    f.FadeOutAndIn(static_cast<int>(PlayerState::READY));
    // If this request were taken or queued, the state checked below would end as DEFAULT and not
    // READY.
    f.FadeOutAndIn(static_cast<int>(PlayerState::DEFAULT));  // during a fade: ignored
    Frames(*game, 15);  // 0.25 s
    EXPECT_NEAR(f.fadeImage->color.a, 0.5f, 0.05f);
    EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);  // not yet
    EXPECT_TRUE(f.fadeImage->raycastTarget);            // nothing behind it can be pressed
    // 31 frames in all, just past the half second at which the image is opaque; the state changes
    // there, where the switch can't be seen.
    Frames(*game, 16);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !f.IsPlaying(); }, 60));
    EXPECT_EQ(f.fadeImage->color.a, 0.0f);
    EXPECT_FALSE(f.fadeImage->raycastTarget);

    // From the game-over screen each half takes 0.25 s; home waits for the Moon's lobby idle.
    test::Fling(*game, 160);
    gm.SetState(PlayerState::GAMEOVER);
    f.FadeOutAndIn(static_cast<int>(PlayerState::DEFAULT));
    // 13 of the 15 frames in a quarter second put the alpha near 0.87. A half-second fade would be
    // at about 0.43, so the bound of 0.8 tells the two speeds apart.
    Frames(*game, 13);  // 0.22 s
    EXPECT_EQ(gm.playerState(), PlayerState::GAMEOVER);
    EXPECT_GT(f.fadeImage->color.a, 0.8f);
    Frames(*game, 3);
    EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);
    // The limit is longer here because the fade back in also waits for the lobby idle.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !f.IsPlaying(); }, 120));
    EXPECT_TRUE(gm.IsMoonPlayingLobbyIdle());

    // A hidden fader changes nothing.
    f.object().SetActive(false);
    f.FadeOutAndIn(static_cast<int>(PlayerState::READY));
    // 70 frames outlast a full fade of one second, so a late state change would be caught too.
    Frames(*game, 70);
    EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);
}

TEST_F(ScreensTest, ATutorialStageRestartsFromTheBottomUntilHalfwayThenAtHeight95) {
    test::StartStage(*game, 5);
    test::Fling(*game, 160);
    // Below one half, so the death sends the frog back to the bottom and the stage starts over
    // with three lives.
    gm.SetStageProgress(0.4f);
    Die();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !gm.fader->IsPlaying(); }, 120));
    EXPECT_EQ(gm.playerState(), PlayerState::READY);  // set up again, full lives
    EXPECT_EQ(gm.SelectedStageStarCount(), 3);

    // The READY state alone isn't enough for a fling; the stage must also report that it is ready.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.IsReady(); }, 60));
    test::Fling(*game, 160);
    // The death is at 120, away from 95, so the height checked below can't be the place where the
    // frog fell.
    game->frog().object().SetPosition({0, 120, 0});
    gm.SetStageProgress(0.75f);
    Die();
    // Past halfway the run goes straight on to PLAYING with no new fling, and costs one life: 3
    // becomes 2.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::PLAYING; }, 60));
    EXPECT_EQ(gm.SelectedStageStarCount(), 2);
    EXPECT_FLOAT_EQ(game->frog().object().Position().y, 95);
    // The camera is moved along with the frog and sits 3 above it, at 95 + 3.
    EXPECT_FLOAT_EQ(game->cameraFollow().object().Position().y, 98);
}

TEST_F(ScreensTest, LaterStagesRestartAtTheNearestSlotButNeverPastTheLastPattern) {
    // Stage 12 has two patterns, on the slots at 20 and 90; the slot at 160
    // holds only the goal line.
    struct Case {
        // The slots at 20 and 90 meet at 55, and the tie goes to the lower one: 55 gives 20, 56
        // gives 90. A death at 140 is nearer to 160, but that slot has no pattern, so the restart
        // stays at 90.
        float deathY, restartY;
    } cases[] = {{40, 20}, {55, 20}, {56, 90}, {100, 90}, {140, 90}, {161, 90}};
    test::StartStage(*game, 12);
    // The heights in the table hold only while the stage builds two patterns; stop here if it
    // doesn't.
    ASSERT_EQ(gm.Builder().Instances().size(), 2u);
    for (const Case& c : cases) {
        // Set back for every case, so the lives used by earlier restarts don't change this one.
        gm.SetSelectedStageStarCount(3);
        test::Fling(*game, 160);
        game->frog().object().SetPosition({0, c.deathY, 0});
        gm.RestartFromDeathPoint();
        // Checked before any frame runs, so this is the height the restart chose, untouched by
        // later movement.
        EXPECT_FLOAT_EQ(game->frog().object().Position().y, c.restartY) << c.deathY;
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return !gm.fader->IsPlaying(); }, 120));
        EXPECT_TRUE(gm.IsReady());
        // Sets the stage up again, so the next case's fling starts from a waiting frog.
        gm.SetStateByIdx(1);
        test::FramesUntil(*game, [&] { return gm.IsReady(); }, 60);
    }
}

TEST_F(ScreensTest, ARestartWithALifeToSpareNeverShowsTheGameOverScreen) {
    // Stage mode goes straight back into the run behind the fade, from where
    // the frog fell or (early on a tutorial stage) from the bottom; only the
    // death without a life to spare opens the game-over screen.
    struct Case {
        int stage;
        float progress;
        int lives;
        PlayerState after;
        bool screen;
    } cases[] = {
        {12, 0.3f, 3, PlayerState::PLAYING, false},
        {12, 0.3f, 2, PlayerState::PLAYING, false},
        {5, 0.4f, 3, PlayerState::READY, false},
        {12, 0.3f, 1, PlayerState::GAMEOVER, true},
    };
    for (const Case& c : cases) {
        test::StartStage(*game, c.stage);
        test::Fling(*game, 160);
        gm.SetSelectedStageStarCount(c.lives);
        gm.SetStageProgress(c.progress);
        gm.SetState(PlayerState::GAMEOVER);
        host::Object* panel = gm.toggleUI[static_cast<int>(UIState::GAMEOVER)];
        ASSERT_NE(panel, nullptr);
        bool shown = false, blurred = false;
        // The two seconds on the play field and the whole fade, frame by frame.
        for (int f = 0; f < 125 + 40; ++f) {
            Frames(*game, 1);
            shown = shown || panel->ActiveInHierarchy();
            blurred = blurred || gm.blur->enabled();
        }
        EXPECT_EQ(gm.playerState(), c.after) << c.stage << " " << c.lives;
        EXPECT_EQ(shown, c.screen) << c.stage << " " << c.lives;
        EXPECT_EQ(blurred, c.screen) << c.stage << " " << c.lives;
        gm.SetState(PlayerState::DEFAULT);
        Frames(*game, 2);
    }
}

TEST_F(ScreensTest, TheGameOverShowsHowFarTheClimbGotFromNoneToAll) {
    // A frog that falls below where it came in (an endless floor's entry)
    // has climbed nothing, never less; one past the goal has climbed it all.
    struct Case {
        float progress;
        const char* text;
        float fill;
    } cases[] = {{-0.013f, "0%", 0}, {-2, "0%", 0}, {0, "0%", 0}, {0.374f, "37%", 0.374f}, {1, "100%", 1}, {1.06f, "100%", 1}};
    for (const Case& c : cases) {
        test::StartStage(*game, 12);
        test::Fling(*game, 160);
        gm.SetSelectedStageStarCount(1);
        gm.SetStageProgress(c.progress);
        gm.SetState(PlayerState::GAMEOVER);
        EXPECT_EQ(gm.progressText->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(gm.progressBar[1]->fillAmount, c.fill) << c.progress;
        gm.SetState(PlayerState::DEFAULT);
        Frames(*game, 2);
    }
}

TEST_F(ScreensTest, StarsFollowTheLivesLeftAndTheRingCountsClearsToFive) {
    for (int lives : {3, 2, 1}) {
        gm.SetSelectedStageStarCount(lives);
        if (gm.stageClearStarObj) gm.stageClearStarObj->SetActive(false);  // built at the first clear
        // The stars come two seconds after the flight starts.
        gm.SetState(PlayerState::STAGECLEAR);
        Frames(*game, 60 + 125 + 40 * lives);
        EXPECT_EQ(gm.StarsShown(), lives) << lives;
        // Far from a reward: the video button is shown greyed, as it takes no tap.
        EXPECT_FALSE(gm.stageClearVideoButton->interactable) << lives;
        gm.SetState(PlayerState::DEFAULT);
        Frames(*game, 2);
    }
    // Three clears so far: the fourth and fifth count on; the ring then stays full.
    struct Ring {
        int before;
        float from, to;
        bool rewardReady;
    } rings[] = {{3, 0.6f, 0.8f, false}, {4, 0.8f, 1.0f, true}, {5, 1.0f, 1.0f, true}};
    for (const Ring& r : rings) {
        ASSERT_EQ(gm.StoredInt(TimeCtrlKey::StageClearVideoProgress), r.before);
        gm.SetSelectedStageStarCount(3);
        gm.SetState(PlayerState::STAGECLEAR);
        Frames(*game, 60 + 121);
        EXPECT_NEAR(gm.stageClearVideoProgress->Target(), r.to, 1e-5f);
        EXPECT_GE(gm.stageClearVideoProgress->progressValue, r.from - 1e-5f);
        EXPECT_EQ(gm.stageClearVideoCanvasGroup->interactable, r.rewardReady) << r.before;
        EXPECT_EQ(gm.stageClearVideoButton->interactable, r.rewardReady) << r.before;
        EXPECT_EQ(gm.stageRewardTips->ActiveSelf(), r.rewardReady) << r.before;
        gm.SetState(PlayerState::DEFAULT);
        Frames(*game, 2);
    }
}

TEST_F(ScreensTest, TheRewardIsReadyOnlyUntilItIsTaken) {
    // The fifth clear fills the ring: the button is live and the tip says the
    // reward is ready. Once the video has paid it, neither says so while the
    // reel shows the prize, nor at the next clear.
    gm.SetStoredInt(TimeCtrlKey::StageClearVideoProgress, 4);
    gm.SetState(PlayerState::STAGECLEAR);
    Frames(*game, 60 + 121);
    ASSERT_TRUE(gm.stageClearVideoButton->interactable);
    ASSERT_TRUE(gm.stageRewardTips->ActiveSelf());
    gm.StageClearRewardWatched();
    ASSERT_TRUE(gm.stageClearVideoRewardScroll->Spinning());
    int spinFrames = 0, tipFrames = 0, liveFrames = 0;
    for (; spinFrames < 900 && gm.stageClearVideoRewardScroll->Spinning(); ++spinFrames) {
        tipFrames += gm.stageRewardTips->ActiveSelf() ? 1 : 0;
        liveFrames += gm.stageClearVideoButton->interactable || gm.stageClearVideoCanvasGroup->interactable ? 1 : 0;
        Frames(*game, 1);
    }
    EXPECT_GT(spinFrames, 60);  // the reel turned for seconds
    EXPECT_EQ(tipFrames, 0);
    EXPECT_EQ(liveFrames, 0);
    gm.SetState(PlayerState::DEFAULT);
    Frames(*game, 2);
    gm.SetState(PlayerState::STAGECLEAR);
    Frames(*game, 60 + 121);
    EXPECT_FALSE(gm.stageClearVideoButton->interactable);
    EXPECT_FALSE(gm.stageRewardTips->ActiveSelf());
}

TEST_F(ScreensTest, TheGuaranteeTipCountsDownAndHidesOnceTheSkinIsOwned) {
    // A stored count of 3 shows as 17 in the tip: the two add up to 20.
    game->prefs().SetInt("GetSkinCalculateKey", 3);
    gm.SetState(PlayerState::STAGECLEAR);
    EXPECT_EQ(gm.stageRewardMustTip->args, std::vector<std::string>{"17"});
    EXPECT_TRUE(gm.stageRewardMustTip->object().ActiveSelf());
    gm.SetState(PlayerState::DEFAULT);
    // Ownership is stored before the next clear, because entering STAGECLEAR is what decides
    // whether the tip shows. Leaving through DEFAULT makes the second clear a fresh entry.
    gm.SetStoredInt(TimeCtrlKey::StageClearRewardSkin, 1);
    gm.SetState(PlayerState::STAGECLEAR);
    EXPECT_FALSE(gm.stageRewardMustTip->object().ActiveSelf());
}

TEST_F(ScreensTest, ChoosingALanguageDisablesOnlyItsOwnButtonAndIsRemembered) {
    gm.ShowUI(UIState::LANGUAGE);  // built when first opened
    // Buttons and languages share one index, so the counts must match before an index picks from
    // both lists.
    ASSERT_EQ(gm.languageButtons.size(), host::Localization::LANGUAGES.size());
    EXPECT_EQ(gm.localization->CurrentLanguage(), "S_CHINESE");  // every start
    for (int pick : {0, 5, 10}) {
        gm.SelectLanguage(pick);
        // Walks every button, so the one disabled by the previous pick must have come back on.
        for (int i = 0; i < static_cast<int>(gm.languageButtons.size()); ++i)
            EXPECT_EQ(gm.languageButtons[i]->interactable, i != pick) << pick << " " << i;
        EXPECT_EQ(gm.localization->CurrentLanguage(), host::Localization::LANGUAGES[pick]);
        // The fallback of -1 is no valid choice, so a preference that was never written can't
        // pass, not even for pick 0.
        EXPECT_EQ(game->prefs().GetInt(GameManager::USER_LANGUAGE, -1), pick);
    }
    gm.SelectLanguage(0);
    gm.SetSelectedStage(4);
    gm.SetStateByIdx(1);
    EXPECT_EQ(gm.stageText->Displayed(), "Stage 4");
    gm.SelectLanguage(8);  // the stage label follows at once
    // Neither a frame nor a state change comes between, so the choice itself must rewrite the
    // label. The expected word is looked up in the chosen language, which keeps the check free of
    // any one translation.
    EXPECT_EQ(gm.stageText->Displayed(), gm.localization->Get("STAGE") + " 4");
}

TEST_F(ScreensTest, TheBackKeyWaitsWhileATutorialHoldsTheFrog) {
    test::StartStage(*game, 2);
    gm.SetTutorialPause(true);
    // A queued key is handled when the next frame runs, so one frame is enough to show that it was
    // ignored.
    game->engine().input.QueueBack();
    Frames(*game, 1);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    gm.SetTutorialPause(false);
    // A new key press is queued once the tutorial lets go, and this one pauses the stage.
    game->engine().input.QueueBack();
    Frames(*game, 1);
    EXPECT_EQ(gm.playerState(), PlayerState::PAUSING);
}

}  // namespace
}  // namespace plimo
