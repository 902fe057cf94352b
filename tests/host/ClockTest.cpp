// The fixed step follows the time scale, so slow motion keeps the number of
// physics steps per game second, and a stall never runs away.

#include <gtest/gtest.h>

#include "host/Clock.h"

using namespace host;

namespace {

int StepsOver(Clock& c, double realSeconds) {
    int steps = 0;
    int frames = static_cast<int>(realSeconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        c.BeginFrame(1.0 / 60);
        while (c.TakePhysicsStep()) ++steps;
    }
    return steps;
}

TEST(ClockTest, SlowMotionKeepsTheStepRateWithAShorterStep) {
    // The step shrinks with the time scale, so the world slows down but is
    // simulated as finely as ever: 50 steps each real second at every speed.
    struct Case {
        float scale, step;
    } cases[] = {{1.0f, 0.02f}, {0.05f, 0.05f * 0.02f}, {0.25f, 0.25f * 0.02f}};
    for (auto& c : cases) {
        Clock clock;
        clock.timeScale = c.scale;
        clock.fixedDeltaTime = c.step;
        EXPECT_NEAR(StepsOver(clock, 1.0), 50, 1) << "scale " << c.scale;
        EXPECT_NEAR(clock.Time(), c.scale, 1e-4);
    }
}

TEST(ClockTest, PausedTimeRunsNoStepsAndRealTimeGoesOn) {
    Clock c;
    c.timeScale = 0;
    EXPECT_EQ(StepsOver(c, 1.0), 0);
    EXPECT_EQ(c.Time(), 0.0);
    EXPECT_NEAR(c.UnscaledTime(), 1.0, 1e-9);
    EXPECT_EQ(c.DeltaTime(), 0.0f);
}

TEST(ClockTest, AStallIsCappedAndCatchUpIsBounded) {
    Clock c;
    c.BeginFrame(5.0);  // a frozen window
    EXPECT_NEAR(c.UnscaledDeltaTime(), MAX_FRAME_TIME, 1e-6);
    int steps = 0;
    while (c.TakePhysicsStep()) ++steps;
    EXPECT_LE(steps, MAX_PHYSICS_STEPS_PER_FRAME);
    c.BeginFrame(1.0 / 60);
    int next = 0;
    while (c.TakePhysicsStep()) ++next;
    EXPECT_LE(next, 1);  // what could not be caught up was dropped, not carried
}

}  // namespace
