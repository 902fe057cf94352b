// The Moon: the stage-clear sequence its hooks drive, in order, into the next
// stage; the texts it shows; the state check that ends the swallow sparkles;
// the interstitial hook; and the level editor keeping it still.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "host/Clock.h"
#include "host/Physics.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Runs the moon's stage-clear sequence inside a full game and checks its order, texts, flags and
// timing. A test starts a stage, then either carries the frog through the goal line with
// ReachTheGoal or calls a moon hook method directly. After that it steps frames and reads the
// results from the moon, its animator and the GameManager. The references are bound from the game
// pointer, so game has to stay the first member. Frames run at sixty a second, which lets frame
// counts stand for times.
struct MoonTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    Moon& moon = game->moon();
    void Frames(int n) { test::Frames(*game, n); }
    // From a fresh stage to the goal line, with the frog rising through it.
    void ReachTheGoal(int stage) {
        test::StartStage(*game, stage);
        test::Fling(*game, 160);
        game->frog().object().SetPosition({0, gm.GoalLine()->Position().y - 1, 0});
        game->frog().rb->SetVelocity({0, 12});
        // The assertion needs a void function, and when it fails it ends only this helper, so the
        // calling test still goes on.
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::STAGECLEAR; }, 30));
    }
};

TEST_F(MoonTest, TheStageClearHooksRunInOrderIntoTheNextStage) {
    std::vector<std::string> order;
    for (const char* h : {"SetParentOfMoon", "ToggleCollider", "ReadyForEndingScene", "CompleteEndingScene",
                          "StartInterstitialAd", "PlayAnimByIdx", "ResetPlayerState", "PlayStartingPointAnimation",
                          "PlayDropSound", "CallGC", "RingLight", "SetReady"}) {
        std::string name = h;
        // The name is copied into the listener because the loop's string is gone by the time the
        // hook fires, while the order list is shared by reference so that the listeners write to
        // one sequence.
        moon.anim->OnHook(name, [&order, name] { order.push_back(name); });
    }
    bool swallowed = false;
    ReachTheGoal(3);
    // Hooks that fired while stage 3 was starting are dropped, so the list begins at the clear.
    order.clear();
    EXPECT_FALSE(gm.EggReady());
    ASSERT_TRUE(test::FramesUntil(*game, [&] {
        // The frog going inactive is not a hook, so the polling adds its own marker the first time
        // it sees it; the flag keeps the marker from being added again on later frames.
        if (!swallowed && !game->frog().object().ActiveSelf()) {
            swallowed = true;
            order.push_back("(swallowed)");
        }
        return moon.continueButton->interactable;
    }, 600)) << moon.anim->CurrentStateName() << " " << ::testing::PrintToString(order);
    EXPECT_EQ(moon.clearedStageText->text, "3"); 
    EXPECT_EQ(gm.playerState(), PlayerState::STAGECLEAR);
    EXPECT_FALSE(gm.EggReady());
    // The sequence waits for this click: until it comes the state is still STAGECLEAR and the egg
    // is not ready.
    moon.continueButton->Click();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.EggReady(); }, 600));
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    EXPECT_EQ(gm.SelectedStage(), 4);
    // ToggleCollider appears on both sides of the swallow, and the pair has to leave the trigger
    // shut, as checked below. Comparing whole lists also catches a listened hook that fires twice.
    std::vector<std::string> expected{"SetParentOfMoon", "ToggleCollider", "ReadyForEndingScene", "(swallowed)",
                                      "CompleteEndingScene", "StartInterstitialAd", "ToggleCollider", "PlayAnimByIdx",
                                      "ResetPlayerState", "PlayStartingPointAnimation", "PlayDropSound", "CallGC",
                                      "RingLight", "SetReady"};
    EXPECT_EQ(order, expected);
    // Home again, with its trigger shut, and the next stage is played from the egg.
    EXPECT_EQ(moon.object().Parent(), nullptr);
    EXPECT_EQ(moon.object().Position(), Moon::initPos);
    EXPECT_FALSE(moon.coll()->enabled());
    EXPECT_FALSE(moon.moonParticle->ActiveSelf());
    test::Fling(*game, 160);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
}

TEST_F(MoonTest, CompleteEndingSceneShowsTheStageJustClearedAndFadesTheTextsInOverASecond) {
    test::StartStage(*game, 2);
    gm.SetSelectedStage(8);  // clearing stage 7 has already moved the stage on
    moon.CompleteEndingScene();
    EXPECT_EQ(moon.clearedStageText->text, "7");
    EXPECT_FALSE(gm.MoonAwaitsFrog());
    EXPECT_TRUE(moon.toggleUI->ActiveSelf());
    game->engine().clock.timeScale = 0.5f;  // game time: the fade takes two real seconds here
    // 31 frames at half speed are about 0.26 s of game time, so a one-second fade stands near a
    // quarter.
    Frames(31);
    for (auto* t : moon.texts) EXPECT_NEAR(t->color.a, 0.25f, 0.03f);
    EXPECT_FALSE(moon.continueButton->interactable);
    // 123 frames in all make about 1.03 s of game time, just past the fade. Alpha must then be
    // exactly 1, and the button opens only now.
    Frames(92);
    for (auto* t : moon.texts) EXPECT_EQ(t->color.a, 1.0f);
    EXPECT_TRUE(moon.continueButton->interactable);
    moon.HideStageClearTexts();
    for (auto* t : moon.texts) EXPECT_EQ(t->color.a, 0.0f);
    EXPECT_FALSE(moon.toggleUI->ActiveSelf());
    EXPECT_FALSE(moon.continueButton->interactable);
}

TEST_F(MoonTest, SetReadyOnlyRaisesTheFlagAndARetryWaitsForIt) {
    test::StartStage(*game, 2);
    test::Fling(*game, 160);
    gm.SetStateByIdx(static_cast<int>(PlayerState::GAMEOVER));
    EXPECT_FALSE(gm.EggReady());
    gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
    Frames(2);
    EXPECT_FALSE(gm.EggReady());  // the egg is still coming
    EXPECT_FALSE(gm.IsFrogControllable());
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.EggReady(); }, 60));
    // Called twice to show that the flag is set and not toggled.
    for (int i = 0; i < 2; ++i) {
        moon.SetReady();
        EXPECT_TRUE(gm.EggReady());
    }
}

TEST_F(MoonTest, TheLevelEditorFiresNoMoonTrigger) {
    Frames(2);
    // The pass with editing off proves that GROW does raise the trigger, so its absence in the
    // first pass means something.
    for (bool edit : {true, false}) {
        gm.levelEditMode = edit;
        gm.PlayMoonAnimation(MoonAnimation::GROW);
        EXPECT_EQ(moon.anim->HasTrigger("grow"), !edit);
        moon.anim->ResetTrigger("grow");
    }
}

TEST_F(MoonTest, TheSparklesLastUntilTheFirstCheckAfterTheNextStageIsSetUp) {
    ReachTheGoal(2);
    host::Object& other = game->engine().scene->Create("Rock");
    auto& rockCol = other.AddComponent<host::CircleCollider2D>();
    moon.OnTriggerEnter(rockCol);  // not the frog: nothing happens
    EXPECT_FALSE(moon.moonParticle->ActiveSelf());
    EXPECT_FALSE(moon.IsCheckingPlayerState());

    moon.OnTriggerEnter(*game->frog().collider);
    EXPECT_TRUE(moon.moonParticle->ActiveSelf());
    EXPECT_TRUE(moon.anim->HasTrigger("frogfall"));
    Frames(30);
    EXPECT_TRUE(moon.moonParticle->ActiveSelf());
    gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
    EXPECT_TRUE(moon.moonParticle->ActiveSelf());  // not before a check has seen READY
    // Three frames are 0.05 s, longer than one check interval whatever its phase.
    Frames(3);  // one check every 0.02 s of game time
    EXPECT_FALSE(moon.moonParticle->ActiveSelf());
    EXPECT_FALSE(moon.IsCheckingPlayerState());
}

TEST_F(MoonTest, TheInterstitialHookAsksForAnAdOnlyWhenOneIsReady) {
    Frames(2);
    for (bool ready : {false, true}) {
        int shown = 0;
        moon.isAdReady = [ready] { return ready; };
        moon.showStageInterstitial = [&shown] { ++shown; };
        moon.StartInterstitialAd();
        EXPECT_TRUE(moon.anim->HasTrigger("dwindle"));
        Frames(60);  // 1.0 s: not yet
        EXPECT_EQ(shown, 0);
        // 75 frames make 1.25 s, so the ad is due between 1.0 and 1.25 s after the hook. The
        // dwindle trigger is raised at once, with or without an ad.
        Frames(15);
        EXPECT_EQ(shown, ready ? 1 : 0) << ready;
        moon.anim->ResetTrigger("dwindle");
    }
}

}  // namespace
}  // namespace plimo
