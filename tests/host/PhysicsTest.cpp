// Physics: bodies and transforms stay in step, contacts and triggers reach
// the components of both sides after the step, and a switched-off collider
// leaves the simulation.

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/Physics.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// Keeps what each hook reported, in order of arrival. Triggers are stored by the other object's
// name, so whole lists can be compared and a repeated or unexpected report fails the test.
struct Recorder : Component {
    std::vector<Collision> hits;
    std::vector<std::string> triggers, exits;
    void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
    void OnTriggerEnter(Collider2D& other) override { triggers.push_back(other.object().name); }
    void OnTriggerExit(Collider2D& other) override { exits.push_back(other.object().name); }
};

// `e` must stay declared above `s`: members are initialised in order, and `s` binds to the
// engine's scene.
struct PhysicsTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Scene& s = *e->scene;
    Object& Ball(Vec2 at, float radius = 0.5f) {
        Object& o = s.Create("ball");
        o.SetPosition({at.x, at.y, 0});
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().radius = radius;
        return o;
    }
    // Adds a collider without a Rigidbody2D, so the box does not fall. `size` is the full extent:
    // a height of 1 at y 0 puts the top at 0.5.
    Object& Box(const char* name, Vec2 at, Vec2 size, bool trigger = false) {
        Object& o = s.Create(name);
        o.SetPosition({at.x, at.y, 0});
        auto& b = o.AddComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        return o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) e->Frame(1.0 / 60, false);
    }
};

TEST_F(PhysicsTest, ADroppedBallLandsAndBothSidesHearTheContact) {
    Object& ball = Ball({0, 3});
    auto& ballRec = ball.AddComponent<Recorder>();
    Object& floor = Box("floor", {0, 0}, {10, 1});
    auto& floorRec = floor.AddComponent<Recorder>();
    s.FinishLoading();
    Run(90);
    EXPECT_NEAR(ball.Position().y, 1.0f, 0.05f);  // resting on the floor's top at 0.5
    ASSERT_GE(ballRec.hits.size(), 1u);
    ASSERT_GE(floorRec.hits.size(), 1u);
    const Collision& c = ballRec.hits.front();
    EXPECT_EQ(c.other, &floor);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // pointing from the floor towards the ball
}

TEST_F(PhysicsTest, ImpulseIsAVelocityChangeOverMass) {
    Object& ball = Ball({0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.mass = 2;
    rb.gravityScale = 0;
    s.FinishLoading();
    // Changes the velocity at once, by 10 / 2 = 5; no frame runs before the check.
    rb.AddImpulse({0, 10});
    EXPECT_NEAR(rb.velocity().y, 5, 1e-4);
}

TEST_F(PhysicsTest, TriggersReportToBothSidesAndADisabledColliderIsGone) {
    Object& ball = Ball({0, 3}, 0.3f);
    auto& ballRec = ball.AddComponent<Recorder>();
    Object& zone = Box("zone", {0, 0}, {4, 1}, true);
    auto& zoneRec = zone.AddComponent<Recorder>();
    Object& floor = Box("floor", {0, -3}, {10, 1});
    s.FinishLoading();
    Run(60);
    EXPECT_EQ(zoneRec.triggers, (std::vector<std::string>{"ball"}));
    EXPECT_EQ(ballRec.triggers, (std::vector<std::string>{"zone"}));
    EXPECT_LT(ball.Position().y, 0);  // a trigger does not stop the ball
    // The floor's top is at -2.5, so while solid it would hold the ball's centre near -2.2;
    // passing -3 needs the collider gone.
    floor.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Run(60);
    EXPECT_LT(ball.Position().y, -3);  // with the floor switched off it falls through
}

TEST_F(PhysicsTest, AKinematicBodyWithFullContactsMeetsStaticTriggersOnce) {
    // Moved by code through a trigger with no body of its own (as the frog
    // flies into the Moon): one enter and one exit, and without the setting none.
    for (bool full : {true, false}) {
        Object& mover = Ball({0, -4}, 0.3f);
        auto* rb = mover.GetComponent<Rigidbody2D>();
        rb->SetBodyType(BodyType::KINEMATIC);
        rb->useFullKinematicContacts = full;
        Object& zone = Box("zone", {0, 0}, {2, 2}, true);
        auto& zoneRec = zone.AddComponent<Recorder>();
        auto& moverRec = mover.AddComponent<Recorder>();
        s.FinishLoading();
        // Goes from y -4 to 4 in steps of 0.2, with a frame after each. The ball of radius 0.3
        // meets the zone, which spans -1 to 1, only between about -1.3 and 1.3, so it starts and
        // ends outside and both an enter and an exit are due.
        for (int i = 0; i <= 40; ++i) {
            mover.SetPosition({0, -4 + i * 0.2f, 0});
            Run(1);
        }
        std::vector<std::string> once{"zone"}, none;
        EXPECT_EQ(moverRec.triggers, full ? once : none) << full;
        EXPECT_EQ(moverRec.exits, full ? once : none) << full;
        EXPECT_EQ(zoneRec.triggers.size(), full ? 1u : 0u) << full;
        s.Destroy(mover);
        s.Destroy(zone);
        // A frame finishes the destruction; without it the first pass's mover and zone would still
        // be there in the second.
        Run(1);
    }
}

TEST_F(PhysicsTest, MovingATransformMovesItsBodyAndNotSimulatedHangsStill) {
    Object& wall = s.Create("wall");
    auto& rb = wall.AddComponent<Rigidbody2D>();
    rb.SetBodyType(BodyType::KINEMATIC);
    Object& side = s.Create("side", &wall);
    // Has no body of its own and follows the wall's: when the wall goes to y 20, the offset of 3
    // puts this box at (3, 20) and leaves (3, 0) empty.
    side.AddComponent<BoxCollider2D>().offset = {3, 0};
    Object& ball = Ball({0, 5});
    ball.GetComponent<Rigidbody2D>()->SetSimulated(false);
    s.FinishLoading();
    wall.SetPosition({0, 20, 0});
    Run(30);
    EXPECT_EQ(e->physics.OverlapPoint({3, 20}), side.GetComponent<BoxCollider2D>());
    EXPECT_EQ(e->physics.OverlapPoint({3, 0}), nullptr);
    // Compared exactly: half a second of gravity must not have moved it at all.
    EXPECT_EQ(ball.Position().y, 5);
    EXPECT_EQ(e->physics.OverlapBox({0, 5}, {0.2f, 0.2f}).size(), 0u);  // not simulated: not in the world
}

TEST_F(PhysicsTest, ABodyKeepsItsVelocityAcrossDeactivation) {
    Object& ball = Ball({0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    s.FinishLoading();
    rb.SetVelocity({3, 4});
    ball.SetActive(false);
    // The body is gone while the object is inactive, so the velocity has to be kept outside it and
    // given back on activation.
    EXPECT_EQ(rb.body(), nullptr);
    ball.SetActive(true);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-5);
    EXPECT_NEAR(rb.velocity().y, 4, 1e-5);
}

}  // namespace
