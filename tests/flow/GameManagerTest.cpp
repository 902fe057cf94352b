// The run state machine, time control and pause, on the whole game made
// headless: every transition a player can cause, the flags it sets, and the
// two pause faults that would leave a player stuck.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

// Drives a whole headless game through its run states and checks the state, the screen, the flags
// and the clock after each move. gtest builds a new fixture for each test, so no state carries
// over from one test to the next. The references gm and clock point into game, which is why game
// is declared before them. A test normally goes from the menu through Ready to Launch, then asks
// for transitions directly or through simulated touches. Work that the game delays, such as a
// resume, only lands once Frames has run it.
struct GameManagerTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    host::Clock& clock = game->engine().clock;
    void SetUp() override { Frames(*game, 2); }
    // Index 1 is READY, as the transition table below confirms. The state is entered within the
    // call; the two frames let work queued for the next frames run before the test looks.
    void Ready() {
        gm.SetStateByIdx(1);
        Frames(*game, 2);
    }
    // The fling is what turns READY into PLAYING, so Ready must come first. A failed ASSERT here
    // only leaves this helper: the calling test goes on, and its later failures may be mere
    // consequences.
    void Launch() {
        Ready();
        test::Fling(*game, 150);
        ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    }
};

TEST_F(GameManagerTest, StartsInTheMainMenuAtNormalSpeed) {
    EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);
    EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);
    EXPECT_EQ(clock.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.02f);
    EXPECT_EQ(gm.SelectedStage(), 1);
    EXPECT_EQ(game->engine().ctx.slots.Get<GameManager>(), &gm);
}

// The rows are one continuous run, not separate cases: each starts from the state the row before
// it left behind. Inserting, removing or reordering a row changes what the following ones must
// expect.
TEST_F(GameManagerTest, TransitionsSetTheirFlagsAndScreens) {
    struct Step {
        const char* what;
        std::function<void()> act;
        PlayerState state;
        UIState ui;
        float timeScale;
        bool isReady, isPaused, isLaunched;
    };
    // Some flags outlive the state that set them. isReady is already true in the menu at start,
    // GAMEOVER drops it, and going home does not raise it again, so the last rows expect false.
    // isLaunched survives both the pause and GAMEOVER and is cleared only on the way home.
    std::vector<Step> steps = {
        {"PLAYING asked in the menu stays in the menu", [&] { gm.SetState(PlayerState::PLAYING); },
         PlayerState::DEFAULT, UIState::MAINMENU, 1, true, false, false},
        {"READY sets the stage up", [&] { gm.SetStateByIdx(1); }, PlayerState::READY, UIState::INGAME, 1, true, false,
         false},
        {"the first launch plays", [&] { test::Fling(*game, 150); }, PlayerState::PLAYING, UIState::INGAME, 1, true,
         false, true},
        {"PAUSING freezes time", [&] { gm.SetState(PlayerState::PAUSING); }, PlayerState::PAUSING, UIState::PAUSE, 0,
         true, true, true},
        {"resume returns to play", [&] { gm.DelayedResume(); Frames(*game, 2); }, PlayerState::PLAYING,
         UIState::INGAME, 1, true, false, true},
        {"GAMEOVER ends the run", [&] { gm.SetState(PlayerState::GAMEOVER); }, PlayerState::GAMEOVER,
         UIState::GAMEOVER, 1, false, false, true},
        {"home returns to the menu", [&] { gm.SetStateByIdx(0); }, PlayerState::DEFAULT, UIState::MAINMENU, 1, false,
         false, false},
        {"an index out of range is ignored", [&] { gm.SetStateByIdx(6); gm.SetStateByIdx(-1); }, PlayerState::DEFAULT,
         UIState::MAINMENU, 1, false, false, false},
    };
    // EXPECT rather than ASSERT keeps the run going after a mismatch, so one wrong row can make
    // later rows fail too. Read the first failure first.
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(gm.playerState(), s.state) << s.what;
        EXPECT_EQ(gm.CurrUIState(), s.ui) << s.what;
        EXPECT_EQ(clock.timeScale, s.timeScale) << s.what;
        EXPECT_EQ(gm.IsReady(), s.isReady) << s.what;
        EXPECT_EQ(gm.isPaused, s.isPaused) << s.what;
        EXPECT_EQ(gm.IsLaunched(), s.isLaunched) << s.what;
    }
}

TEST_F(GameManagerTest, ReadySetsLivesAndTheSecondGameOverIsIgnored) {
    Launch();
    EXPECT_EQ(gm.SelectedStageStarCount(), 3);
    // The first GAMEOVER clears the ready flag. The test then raises it by hand, so a repeated
    // game over sequence would show itself by clearing it once more; the flag still being true at
    // the end proves the second request did nothing.
    gm.SetState(PlayerState::GAMEOVER);
    EXPECT_TRUE(gm.IsGameOver());
    EXPECT_FALSE(gm.IsFrogControllable());
    gm.SetReady(true);  // a second hazard in the same step must not run the sequence again
    gm.SetState(PlayerState::GAMEOVER);
    EXPECT_TRUE(gm.IsReady());
}

// The physics step is scaled by the same factor as time: 0.02 * 0.05 = 0.001. Both must change
// together and both must return, or the physics would stay fine-grained or coarse after aiming.
TEST_F(GameManagerTest, SlowMotionShortensThePhysicsStepWithTheTimeScale) {
    gm.ToggleSlowMotion();
    EXPECT_TRUE(gm.isSlowMotion);
    EXPECT_FLOAT_EQ(clock.timeScale, 0.05f);
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.001f);
    gm.ToggleSlowMotion();
    EXPECT_FALSE(gm.isSlowMotion);
    EXPECT_FLOAT_EQ(clock.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.02f);
}

TEST_F(GameManagerTest, PauseAndResumeInFlightKeepsTheVelocity) {
    Launch();
    Frames(*game, 3);
    // Read before the pause, because the body is frozen while paused and only this copy tells what
    // the flight was like.
    host::Vec2 before = game->frog().rb->velocity();
    gm.SetState(PlayerState::PAUSING);
    EXPECT_EQ(gm.prevState, PlayerState::PLAYING);
    host::Vec3 frozen = game->frog().object().Position();
    Frames(*game, 30);
    EXPECT_EQ(game->frog().object().Position(), frozen);  // nothing moves while paused
    gm.DelayedResume();
    // DelayedResume does not change the state itself; the first frame afterwards does. Checking
    // the velocity here already would be one frame too early.
    Frames(*game, 1);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
    Frames(*game, 1);  // the velocity comes back one frame after the resume
    host::Vec2 after = game->frog().rb->velocity();
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 1.0f);
    // The remembered state is cleared once used, so the next pause starts from an empty record.
    EXPECT_EQ(gm.prevState, PlayerState::NONE);
}

// The finger goes down and drags but is never released, so the pause arrives with an aim half
// drawn and time slowed. The resume must undo all of that: a leftover time scale of 0.05, fire
// power or shifted frog would spoil the next launch.
TEST_F(GameManagerTest, PauseBeforeTheFirstLaunchSetsTheStageUpAgain) {
    Ready();
    test::Press(*game, {540, 1400});
    test::MoveTo(*game, {540, 1500}, 2);  // aiming, in slow motion
    gm.SetState(PlayerState::PAUSING);
    gm.DelayedResume();
    Frames(*game, 2);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    EXPECT_FALSE(gm.isSlowMotion);
    EXPECT_EQ(clock.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.02f);
    EXPECT_EQ(game->frog().FirePower(), 0.0f);
    EXPECT_EQ(game->frog().object().Position(), Frog::INIT_POS);
    EXPECT_TRUE(gm.IsReady());
}

// If the second request stored its own starting state, prevState would become PAUSING and the
// resume would lead back into the pause for good.
TEST_F(GameManagerTest, PausingTwiceKeepsTheStateToReturnTo) {
    Launch();
    gm.SetState(PlayerState::PAUSING);
    gm.SetState(PlayerState::PAUSING);  // the back key, a lost focus, a timer
    EXPECT_EQ(gm.prevState, PlayerState::PLAYING);
    EXPECT_EQ(gm.CurrUIState(), UIState::PAUSE);
    gm.DelayedResume();
    Frames(*game, 2);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
}

TEST_F(GameManagerTest, ASecondResumeIsIgnoredAndResumeOnlyWorksWhenPaused) {
    Launch();
    gm.DelayedResume();  // not paused: nothing to do
    Frames(*game, 2);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
    gm.SetState(PlayerState::PAUSING);
    // Both calls are made before a frame runs, so two resumes could be pending at once. Three
    // frames give a second one time to land and do damage if it were not dropped.
    gm.DelayedResume();
    gm.DelayedResume();  // a double tap on resume
    Frames(*game, 3);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
    EXPECT_EQ(clock.timeScale, 1.0f);
}

TEST_F(GameManagerTest, TheFrogIsNotControllableWithTwoFingersOrWhenNotReady) {
    Ready();
    EXPECT_TRUE(gm.IsFrogControllable());
    // The extra finger is set before the press, so the press itself already arrives as a
    // two-finger touch.
    game->engine().input.SetExtraTouches(1);
    test::Press(*game, {540, 1400});
    EXPECT_FALSE(gm.IsFrogControllable());
    EXPECT_FALSE(gm.isSlowMotion);  // the press with two fingers did not aim
    test::Release(*game);
    game->engine().input.SetExtraTouches(0);
    gm.SetReady(false);
    EXPECT_FALSE(gm.IsFrogControllable());
    // Ready is restored first, so that the tutorial's input pause is the only thing left that can
    // block control in the last check.
    gm.SetReady(true);
    gm.SetTutorialInputPause(true);
    EXPECT_FALSE(gm.IsFrogControllable());
}

TEST_F(GameManagerTest, StageOneHoldsTheTutorialFlagOnEveryEntryIntoPlay) {
    Launch();
    EXPECT_TRUE(gm.IsTutorialPause());
    // Cleared by hand, as finishing the tutorial would; the flag found set after the resume must
    // therefore have been raised by entering PLAYING again.
    gm.SetTutorialPause(false);
    gm.SetState(PlayerState::PAUSING);
    gm.DelayedResume();
    Frames(*game, 2);
    EXPECT_TRUE(gm.IsTutorialPause());  // also after a resume
    gm.SetStateByIdx(0);
    gm.SetSelectedStage(2);
    Launch();
    EXPECT_FALSE(gm.IsTutorialPause());
}

// With 5 as the highest stage, clearing stage 3 moves the selection to 4 and leaves the highest at
// 5. Clearing stage 5 moves both to 6. The second STAGECLEAR is requested while the game is still
// in that state, so unlike GAMEOVER a repeat is acted upon.
TEST_F(GameManagerTest, ClearingAStageRaisesTheCountersOnlyWhenItWasTheHighest) {
    gm.SetCurrStage(5);
    gm.SetSelectedStage(3);
    Launch();
    gm.SetState(PlayerState::STAGECLEAR);
    EXPECT_EQ(gm.SelectedStage(), 4);
    EXPECT_EQ(gm.CurrStage(), 5);
    gm.SetSelectedStage(5);
    gm.SetState(PlayerState::STAGECLEAR);
    EXPECT_EQ(gm.SelectedStage(), 6);
    EXPECT_EQ(gm.CurrStage(), 6);
}

TEST_F(GameManagerTest, PlayFromTheMenuStartsTheHighestUnlockedStage) {
    // The two counters are set apart on purpose: 7 must win over 3, which shows that the play
    // button takes the highest stage and not the last selection.
    gm.SetCurrStage(7);
    gm.SetSelectedStage(3);  // an old stage played last
    test::Press(*game, {540, 1100});  // the play button
    test::Release(*game);
    // Through the fade to black and back.
    EXPECT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::READY; }, 60));
    EXPECT_EQ(gm.SelectedStage(), 7);
}

TEST_F(GameManagerTest, TheStarFrogTipIsStoredOncePerInstallation) {
    gm.SetCurrStage(8);
    gm.SetSelectedStage(8);
    Ready();
    // The mark is stored while the stage is being set up, before the tip is seen on screen a
    // little later. Leaving the stage in between therefore uses the tip up.
    EXPECT_EQ(game->prefs().GetInt("IS_SHOW_TUTORIAL_STAR_FROG"), 1);
    auto tipShown = [&] { return gm.CurrUIState() == UIState::TUTORIAL_STAR_FROG; };
    EXPECT_TRUE(test::FramesUntil(*game, tipShown, 90));
    // Home and the same stage again: the tip stays away.
    gm.SetStateByIdx(0);
    Frames(*game, 2);
    gm.SetSelectedStage(8);
    Ready();
    // This waits longer than the 90 frames allowed for the first showing, so a tip that is merely
    // late would still be caught.
    EXPECT_FALSE(test::FramesUntil(*game, tipShown, 120));
    EXPECT_EQ(gm.CurrUIState(), UIState::INGAME);
    EXPECT_EQ(game->prefs().GetInt("IS_SHOW_TUTORIAL_STAR_FROG"), 1);
}

TEST_F(GameManagerTest, LosingFocusMidRunPausesAndAgainOnlyShowsThePause) {
    Launch();
    // The pause is taken inside the call: no frame runs before the state is checked.
    game->SetFocus(false);
    EXPECT_EQ(gm.playerState(), PlayerState::PAUSING);
    game->SetFocus(true);
    game->SetFocus(false);
    EXPECT_EQ(gm.prevState, PlayerState::PLAYING);
    gm.SetStateByIdx(0);
    game->SetFocus(false);  // in the menu there is nothing to pause
    EXPECT_EQ(gm.playerState(), PlayerState::DEFAULT);
}

TEST_F(GameManagerTest, TheAimingHintAppearsOnEarlyStagesOnlyWhileWaiting) {
    Ready();
    // The same object serves every stage setup, so the pointer taken on stage one is still the one
    // to watch on stage three.
    host::Object* hint = gm.tutorialAnim;
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
    Frames(*game, 80);  // 1.2 s
    EXPECT_TRUE(hint->ActiveSelf());
    test::Fling(*game, 150);
    EXPECT_FALSE(hint->ActiveSelf());
    gm.SetStateByIdx(0);
    gm.SetSelectedStage(3);
    Ready();
    // The same wait that brought the hint up on stage one, so its absence here is due to the stage
    // and not to the time.
    Frames(*game, 80);
    EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
}  // namespace plimo
