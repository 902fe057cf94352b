// The pattern pieces on the edge cases that matter, each in a small world
// with the real game around it: movers turn where they should, pickups and
// hazards answer only the frog, and the goal line clears a stage once.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "host/Drawable.h"
#include "host/Physics.h"
#include "playfield/Coin.h"
#include "playfield/Death.h"
#include "playfield/Frog.h"
#include "playfield/GoalLine.h"
#include "playfield/JumpingBlock.h"
#include "playfield/MovingObstacle.h"
#include "playfield/ObstacleMoveForwardBack.h"
#include "playfield/ObstacleMoveHorizontal.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Places single obstacles, pickups and hazards in a running stage 2 and checks how they move and
// what they do to the frog. SetUp leaves the game at READY, so pieces are added to a live scene,
// and a test that needs the frog in play flings it first and then moves it by hand onto a piece.
// Trigger builds the sensor boxes that pieces are attached to, Intruder supplies a body that is
// not the frog, and Range records how far a mover travels.
struct ObstacleTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    host::Scene& scene = *game->engine().scene;
    void SetUp() override { test::StartStage(*game, 2); }
    void Frames(int n) { test::Frames(*game, n); }
    // Runs frames and returns the lowest and highest x (or y) the object reached.
    std::pair<float, float> Range(host::Object& o, int frames, bool y = false) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < frames; ++i) {
            // Positions are read after each frame, so a turning point that falls within a frame
            // can be missed by up to one step; the tolerances in the callers allow for that.
            Frames(1);
            float v = y ? o.Position().y : o.Position().x;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return {lo, hi};
    }
    host::Object& Trigger(const char* name, host::Vec2 at, host::Vec2 size) {
        host::Object& o = scene.Create(name);
        o.SetPosition({at.x, at.y, 0});
        auto& box = o.AddComponent<host::BoxCollider2D>();
        box.isTrigger = true;
        box.size = size;
        box.Refresh();
        return o;
    }
    host::Object& Intruder(host::Vec2 at, const char* tag = "") {
        host::Object& o = scene.Create("Stone");
        o.tag = tag;
        o.SetPosition({at.x, at.y, 0});
        // Without gravity the stone stays where it was put, so any movement would have to come
        // from the piece it touches.
        o.AddComponent<host::Rigidbody2D>().SetGravityScale(0);
        o.AddComponent<host::CircleCollider2D>().radius = 0.3f;
        return o;
    }
};

TEST_F(ObstacleTest, ASweeperTwoWideBouncesBetweenItsEdges) {
    host::Object& o = scene.Create("Sweeper");
    o.SetPosition({0, 10, 0});
    auto& sprite = o.AddComponent<host::SpriteRenderer>();
    sprite.size = {2, 0.5f};
    auto& m = o.AddComponent<MovingObstacle>();
    Frames(1);
    // Set after the first frame, so nothing the piece does on starting up can replace it. The
    // sprite is 2 wide, so its centre should turn 1 short of the edge, at 5.6 - 1 = 4.6.
    m.screenBounds = {5.6f, 20};  // a screen whose right edge is at 5.6
    auto [lo, hi] = Range(o, 300);
    EXPECT_NEAR(lo, -4.6f, 0.2f);
    EXPECT_NEAR(hi, 4.6f, 0.2f);
}

TEST_F(ObstacleTest, ALinearShuttleTurnsMinDistanceShortOfEachEnd) {
    host::Object& o = scene.Create("Shuttle");
    o.SetPosition({0, 30, 0});
    auto& s = o.AddComponent<ObstacleMoveForwardBack>();
    s.forwardEnd = 6;
    s.backwardEnd = 6;
    s.MIN_DISTANCE = 2;
    s.isSmooth = false;
    s.speed = 4;
    // The ends lie at 30 + 6 = 36 and 30 - 6 = 24, and turning 2 short gives 34 and 26. A frame at
    // speed 4 covers about 0.07, within the tolerance, and 400 frames are enough to reach both.
    auto [lo, hi] = Range(o, 400, true);
    EXPECT_NEAR(hi, 34, 0.1f);
    EXPECT_NEAR(lo, 26, 0.1f);
}

TEST_F(ObstacleTest, AHorizontalShuttleLeftOfItsEndTurnsAtOnce) {
    host::Object& o = scene.Create("Shuttle");
    // Starts beyond the left end and still heading left, where a piece that waited to cross -3
    // would run away for good.
    o.SetPosition({-5, 30, 0});
    auto& h = o.AddComponent<ObstacleMoveHorizontal>();
    h.leftEnd = -3;
    h.rightEnd = 3;
    h.isLeft = true;
    Frames(2);
    EXPECT_FALSE(h.isLeft);
    EXPECT_GT(o.Position().x, -5);
}

TEST_F(ObstacleTest, CoinsEnabledTogetherSpinAtTheirOwnSpeeds) {
    auto make = [&](float x) -> host::Animator& {
        host::Object& c = scene.Create("Coin");
        // Inactive while it is put together, so the coin has its animator before it is first
        // enabled.
        c.SetActive(false);
        c.SetPosition({x, 50, 0});
        auto& a = c.AddComponent<host::Animator>();
        c.AddComponent<Coin>().anim = &a;
        return a;
    };
    host::Animator& a = make(-1);
    host::Animator& b = make(1);
    a.object().SetActive(true);
    b.object().SetActive(true);
    // No frame passes between the two activations, so a speed taken from the clock alone would
    // come out equal.
    EXPECT_NE(a.speed, b.speed);
    for (float s : {a.speed, b.speed}) {
        EXPECT_GE(s, Coin::SPEED_MIN);
        EXPECT_LE(s, Coin::SPEED_MAX);
    }
}

TEST_F(ObstacleTest, PiecesAnswerOnlyTheFrog) {
    host::Object& coin = Trigger("Coin", {2, 5}, {1, 1});
    coin.AddComponent<Coin>();
    host::Object& hazard = Trigger("Spikes", {-2, 5}, {1, 1});
    hazard.AddComponent<Death>();
    host::Object& block = Trigger("Spring", {0, 8}, {1, 1});
    block.AddComponent<JumpingBlock>();
    Intruder({2, 5});
    Intruder({-2, 5});
    host::Object& stray = Intruder({0, 8});
    Intruder({0, gm.GoalLine()->Position().y});
    Frames(3);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);  // a stone through the goal line clears nothing
    EXPECT_TRUE(coin.ActiveSelf());
    EXPECT_EQ(gm.coinsCollected, 0);
    EXPECT_FALSE(gm.IsGameOver());
    // The spring did not fling the stone: it is weightless and still at its starting height.
    EXPECT_NEAR(stray.Position().y, 8, 1e-3);
    // The frog itself collects and dies.
    test::Fling(*game, 150);
    game->frog().object().SetPosition({2, 5, 0});
    // Brought to rest so that the frog stays over the coin for the frames that follow.
    game->frog().rb->SetVelocity({});
    Frames(2);
    EXPECT_FALSE(coin.ActiveSelf());
    EXPECT_EQ(gm.coinsCollected, 1);
    game->frog().object().SetPosition({-2, 5, 0});
    Frames(2);
    EXPECT_TRUE(gm.IsGameOver());
}

TEST_F(ObstacleTest, AJumpingBlockSnapsTheFrogToItsCentreAndFlingsItAlongItsUp) {
    host::Object& block = Trigger("Spring", {1, 12}, {1.6f, 0.7f});
    // At 30 degrees up is about (-0.5, 0.87), so a power of 24 should give a velocity near (-12,
    // 20.8).
    block.transform().localRotation = 30;  // leaning left: up points up-left
    auto& jb = block.AddComponent<JumpingBlock>();
    jb.jumpingPower = 24;
    test::Fling(*game, 150);
    Frog& frog = game->frog();
    frog.object().SetPosition({1.3f, 12.2f, 0});
    // The block must replace this velocity, not add to it: a sum would be about (-5, 11.8), with a
    // length near 13 instead of 24.
    frog.rb->SetVelocity({7, -9});
    Frames(2);
    host::Vec2 v = frog.rb->velocity();
    host::Vec2 up = block.Up();
    // Along the block's up axis at the block's power (a step of gravity aside).
    EXPECT_NEAR(host::Vec2::Dot(v.Normalized(), up), 1, 0.02f);
    EXPECT_NEAR(v.Length(), 24, 1.0f);
}

TEST_F(ObstacleTest, TheGoalLineClearsOnceAndNotWhenDeadOrInEndless) {
    test::Fling(*game, 150);
    int stage = gm.SelectedStage();
    host::Object* goal = gm.GoalLine();
    ASSERT_NE(goal, nullptr);
    Frog& frog = game->frog();
    // Weightless, so the frog stays on the line where it is placed.
    frog.rb->SetGravityScale(0);
    frog.object().SetPosition({0, goal->Position().y, 0});
    Frames(2);
    EXPECT_EQ(gm.playerState(), PlayerState::STAGECLEAR);
    // Clearing moves the selected stage on at once, which makes the stage number a count of clears
    // for the second crossing below.
    EXPECT_EQ(gm.SelectedStage(), stage + 1);
    // Back through the line during the ending: no second clear.
    frog.object().SetPosition({0, goal->Position().y - 3, 0});
    Frames(2);
    // The frog was first taken 3 units below the line, so this is a new entry and not a continued
    // overlap.
    frog.object().SetPosition({0, goal->Position().y, 0});
    Frames(2);
    EXPECT_EQ(gm.SelectedStage(), stage + 1);

    // A hazard on the line itself: dead first, so no clear.
    gm.SetStateByIdx(0);
    test::StartStage(*game, gm.SelectedStage());
    test::Fling(*game, 150);
    // Made 14 wide and centred on the line, so the frog meets the hazard and the goal in the same
    // place.
    host::Object& hazard = Trigger("Spikes", {0, goal->Position().y}, {14, 1});
    hazard.AddComponent<Death>();
    // Read again, because the earlier clear has moved the number on.
    stage = gm.SelectedStage();
    frog.object().SetPosition({0, goal->Position().y, 0});
    Frames(2);
    EXPECT_TRUE(gm.IsGameOver());
    EXPECT_EQ(gm.SelectedStage(), stage);
    EXPECT_NE(gm.playerState(), PlayerState::STAGECLEAR);

    // Endless mode never clears a stage.
    hazard.SetActive(false);
    // The hazard is switched off first, since it would end the run before the line could be
    // tested. Still PLAYING at the end means neither a clear nor a death.
    gm.SetEndlessMode(true);
    test::StartStage(*game, gm.SelectedStage());
    test::Fling(*game, 150);
    frog.object().SetPosition({0, goal->Position().y, 0});
    Frames(2);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
}

}  // namespace
}  // namespace plimo
