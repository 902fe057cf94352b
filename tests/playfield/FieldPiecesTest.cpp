// The pieces that tell the run what happened, against a stand-in run: the
// goal line speaks only for a live run in play (and moves its effect only for
// a real clear), a hazard is a death only before the ending, a coin is told
// once and put away.

#include <gtest/gtest.h>

#include "host/Physics.h"
#include "playfield/Coin.h"
#include "playfield/Death.h"
#include "playfield/Frog.h"
#include "playfield/GoalLine.h"
#include "support/TestRun.h"

namespace plimo {
namespace {

TEST(FieldPiecesTest, TheGoalLineSpeaksOnlyForALiveRunInPlay) {
    struct Case {
        const char* what;
        PlayerState state;
        bool endingBegun, lost, endless;
        int goals;
        bool effectMoves;
    } cases[] = {
        {"in play", PlayerState::PLAYING, false, false, false, 1, true},
        {"still in the egg", PlayerState::READY, false, false, false, 0, false},
        {"back through it in the ending", PlayerState::PLAYING, true, false, false, 0, false},
        {"dead in the same step", PlayerState::PLAYING, false, true, false, 0, false},
        {"an endless floor", PlayerState::PLAYING, false, false, true, 1, false},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the counts at zero. The lost case is still PLAYING, so
        // the goal line cannot go by the player state alone.
        test::FieldWorld w;
        w.run.state = c.state;
        w.run.endingBegun = c.endingBegun;
        w.run.lost = c.lost;
        w.run.endless = c.endless;
        host::Object& line = w.engine->scene->Create("GoalLine");
        auto& goal = line.AddComponent<GoalLine>();
        host::Object& effect = w.engine->scene->Create("Effect");
        // The effect starts at x 0 and the frog stands at 2.5, so the effect's x afterwards tells
        // whether the goal line moved it.
        effect.SetPosition({0, 50, 0});
        goal.lineEffect = &effect;
        w.frog->object().SetPosition({2.5f, 50, 0});
        // The trigger is called by hand, with no physics step, so the case's flags are exactly
        // what the goal line sees.
        goal.OnTriggerEnter(*w.frog->collider);
        EXPECT_EQ(w.run.goals, c.goals) << c.what;
        // An endless floor counts as a goal yet leaves the effect at 0, so the two results are
        // checked apart.
        EXPECT_EQ(effect.Position().x, c.effectMoves ? 2.5f : 0.0f) << c.what;
        // The stone comes after the frog, so where one goal was counted it must stay at one.
        host::Object& stone = w.engine->scene->Create("Stone");
        goal.OnTriggerEnter(stone.AddComponent<host::CircleCollider2D>());
        EXPECT_EQ(w.run.goals, c.goals) << c.what << ": a stone is not the frog";
    }
}

TEST(FieldPiecesTest, AHazardIsADeathOnlyBeforeTheEnding) {
    for (bool ending : {false, true}) {
        test::FieldWorld w;
        w.run.state = PlayerState::PLAYING;
        w.run.endingBegun = ending;
        auto& hazard = w.engine->scene->Create("Spikes").AddComponent<Death>();
        host::Object& stone = w.engine->scene->Create("Stone");
        // The stone goes first, while the count is still zero, so a later death can only come from
        // the frog.
        hazard.OnTriggerEnter(stone.AddComponent<host::CircleCollider2D>());
        EXPECT_EQ(w.run.deaths, 0);
        hazard.OnTriggerEnter(*w.frog->collider);
        EXPECT_EQ(w.run.deaths, ending ? 0 : 1) << ending;
    }
}

TEST(FieldPiecesTest, ACoinIsToldOnceAndPutAway) {
    test::FieldWorld w;
    host::Object& coinObj = w.engine->scene->Create("Coin");
    auto& coin = coinObj.AddComponent<Coin>();
    host::Object& stone = w.engine->scene->Create("Stone");
    // The stone must touch before the frog does, because the frog's touch makes the coin inactive
    // and the check that a stone leaves it alone would then fail.
    coin.OnTriggerEnter(stone.AddComponent<host::CircleCollider2D>());
    EXPECT_EQ(w.run.coins, 0);
    EXPECT_TRUE(coinObj.ActiveSelf());
    coin.OnTriggerEnter(*w.frog->collider);
    EXPECT_EQ(w.run.coins, 1);
    EXPECT_FALSE(coinObj.ActiveSelf());
}

}  // namespace
}  // namespace plimo
