// Routines resume at the point of the frame their wait names, follow the
// clock they name, and stop with their owner.

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/Log.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// Adds nothing to Component; the tests only need something that can start and stop routines.
struct Owner : Component {};

// Members initialise in declaration order, so the engine must stay above the object and the
// component that are made from it.
struct RoutineTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Object& obj = e->scene->Create("owner");
    Owner& owner = obj.AddComponent<Owner>();
    std::vector<std::string> log;
    void SetUp() override { e->scene->FinishLoading(); }
    void Frame(double dt = 1.0 / 60) { e->Frame(dt, false); }
};

// The log is held by reference across every wait, so the vector must outlive the routine's last
// resume.
Routine Sequence(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await NextPhysicsStep();
    log.push_back("step");
    co_await EndOfFrame();
    log.push_back("end");
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesInFrameOrder) {
    owner.StartRoutine(Sequence(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frame();  // frame wait resumes after the frame hooks; the step wait needs a later step
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame"}));
    Frame();  // the next physics step, then the end of that same frame
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "step", "end"}));
}

// Both kinds of wait record unscaled time, so their results can be compared on one clock whatever
// the time scale.
Routine Timed(std::vector<double>& at, const Clock& c, bool real) {
    if (real) co_await WaitRealSeconds(0.5);
    else co_await WaitSeconds(0.5);
    at.push_back(c.UnscaledTime());
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    std::vector<double> game, real;
    e->clock.timeScale = 0.05f;
    owner.StartRoutine(Timed(game, e->clock, false));
    owner.StartRoutine(Timed(real, e->clock, true));
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_EQ(real.size(), 1u);
    // A wait can only end on a frame, so it may be up to one frame late.
    EXPECT_NEAR(real[0], 0.5, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(game.empty());  // 1 s real is only 0.05 s of game time
    e->clock.timeScale = 0;     // paused: game time stands still
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_TRUE(game.empty());
    e->clock.timeScale = 1;
    // 40 frames add about 0.67 s of game time to the 0.05 s already counted, enough to pass 0.5
    // once.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(game.size(), 1u);
}

Routine Until(bool& flag, int& resumed) {
    // The condition reads the caller's flag by reference, so a change made between frames is seen
    // at the next check.
    co_await WaitUntil([&] { return flag; });
    ++resumed;
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameFromTheNextOne) {
    bool flag = true;
    int resumed = 0;
    owner.StartRoutine(Until(flag, resumed));
    EXPECT_EQ(resumed, 0);  // never in the frame it began
    Frame();
    EXPECT_EQ(resumed, 1);
    // The first routine has finished by now, so from here on only the second can raise the count.
    flag = false;
    owner.StartRoutine(Until(flag, resumed));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(resumed, 1);
    flag = true;
    Frame();
    EXPECT_EQ(resumed, 2);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StoppingAllOfOneOwnerLeavesOthersRunning) {
    Object& other = e->scene->Create("other");
    auto& o2 = other.AddComponent<Owner>();
    int a = 0, b = 0;
    owner.StartRoutine(Forever(a));
    o2.StartRoutine(Forever(b));
    Frame();
    owner.StopAllRoutines();
    Frame();
    Frame();
    // One tick on starting and one in the first frame; the other owner goes on to tick in all
    // three frames, 1 + 3 = 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

Routine StopsItself(Component& c, int& after, int& later) {
    co_await NextFrame();
    c.StopAllRoutines();
    ++after;  // the rest of this step still runs, as the resume routine relies on
    co_await NextFrame();
    ++later;
}

TEST_F(RoutineTest, ARoutineStoppedFromWithinFinishesItsStepOnly) {
    int after = 0, later = 0;
    owner.StartRoutine(StopsItself(owner, after, later));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(later, 0);
    // The stopped routine is also gone from the scheduler, not merely left waiting there.
    EXPECT_EQ(e->scheduler.Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesAndRefusesNewOnes) {
    int ticks = 0;
    RoutineId id = owner.StartRoutine(Forever(ticks));
    EXPECT_TRUE(owner.IsRoutineRunning(id));
    obj.SetActive(false);
    EXPECT_FALSE(owner.IsRoutineRunning(id));
    LogCapture cap;
    // An id of 0 means the routine was refused.
    EXPECT_EQ(owner.StartRoutine(Forever(ticks)), 0u);
    EXPECT_TRUE(cap.Contains("inactive"));
    // The single tick is from the first start: calling Forever only creates the routine, and a
    // refused one never reaches its first step.
    EXPECT_EQ(ticks, 1);
}

// Two waits keep the child unfinished well after the parent has begun waiting for it.
Routine Child(int& done) {
    co_await NextFrame();
    co_await NextFrame();
    ++done;
}
Routine Parent(Component& c, int& done, int& parentDone) {
    RoutineId child = c.StartRoutine(Child(done));
    co_await WaitRoutine(child);
    // Copies the child's count at the moment of resuming: 1 if the child had finished, 0 if the
    // parent woke too early, and still -1 if it never woke.
    parentDone = done;
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    int done = 0, parentDone = -1;
    owner.StartRoutine(Parent(owner, done, parentDone));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(parentDone, 1);
}

}  // namespace
