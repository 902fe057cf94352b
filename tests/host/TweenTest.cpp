// Tweens: a timeline of appended, joined and inserted steps reaches each value
// on time; eases land on their ends and only "out back" overshoots; game time
// holds under a time scale of 0 while real time runs on; loops restart or
// swing back and forth; callbacks run once per pass and OnComplete once; the
// controls; and a destroyed target is skipped without harm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Tween.h"
#include "host/ui/Ui.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

constexpr double kDt = 0.125;  // exact in binary, so times land on step boundaries

// Members are built in the order declared, so the engine has to come first: each reference below
// points into its scene. Tests that loop over rows share these objects, which is why they put
// positions, alphas and the log back before each row.
struct TweenTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Tweener& tweener = e->scene->Create("Tweens").AddComponent<Tweener>();
    Object& canvas = e->scene->Create("Canvas");
    Object& panel = ui::MakeElement(canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    ui::RectTransform& rt = ui::RectOf(panel);
    ui::Image& image = panel.AddComponent<ui::Image>();
    ui::CanvasGroup& group = panel.AddComponent<ui::CanvasGroup>();
    Object& sprite = e->scene->Create("sprite");
    SpriteRenderer& sr = sprite.AddComponent<SpriteRenderer>();
    std::string log;

    void SetUp() override {
        canvas.AddComponent<ui::Canvas>();
        e->scene->FinishLoading();
    }
    // dt is real time in seconds; what a sequence gains from it depends on the clock's time scale
    // and on SetUpdate.
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) e->Frame(dt, false);
    }
    // The text is copied into the callback, which may run many frames later, while the log is
    // reached through the fixture. One letter per callback makes the log show both order and
    // count.
    std::function<void()> Note(std::string s) {
        return [this, s] { log += s; };
    }
};

// --- The timeline ---

struct TimelineRow {
    // Rows must be in rising order of t, because the loop that reads them only steps forward.
    float t;
    float x, y, groupAlpha, scale, imageAlpha, rotation, spriteAlpha;
};

// Append starts a step at the end of the whole sequence so far, not of the last appended step: the
// second move waits until 2 for the joined fade, although the scale it follows is over at 1.5.
// Join shares the start of the step before it, and Insert takes a time of its own without moving
// the end.
TEST_F(TweenTest, AppendedJoinedAndInsertedStepsReachEachValueOnTime) {
    Tween t = tweener.Sequence()
                  .Append(Tween::Move(rt, {100, 0}, 1.0f))          // [0, 1]
                  .Join(Tween::Fade(group, 0, 0.5f))                // [0, 0.5]
                  .Append(Tween::Scale(panel, 2, 0.5f))             // [1, 1.5]
                  .Join(Tween::Fade(image, 0.5f, 1.0f))             // [1, 2]
                  .Append(Tween::Move(rt, {100, 50}, 0.5f))         // [2, 2.5], from where the first left it
                  .Insert(0.25f, Tween::RotateTo(panel, 90, 0.5f))  // [0.25, 0.75]
                  .AppendInterval(0.5f)                             // [2.5, 3]
                  .Append(Tween::Set(Tween::Fade(sr, 0.25f, 9)));   // at 3, at once
    // The steps and the interval add up to 3 s; the fade inside Set was built with 9 s and adds
    // none of them.
    EXPECT_FLOAT_EQ(t.Duration(), 3.0f);

    const std::vector<TimelineRow> rows = {
        //  t      x    y    group  scale  image   rot  sprite
        {0.000f, 0, 0, 1.00f, 1.0f, 1.000f, 0, 1.00f},  // nothing before the first frame
        {0.125f, 12.5f, 0, 0.75f, 1.0f, 1.000f, 0, 1.00f},
        {0.250f, 25, 0, 0.50f, 1.0f, 1.000f, 0, 1.00f},
        {0.500f, 50, 0, 0.00f, 1.0f, 1.000f, 45, 1.00f},
        {0.750f, 75, 0, 0.00f, 1.0f, 1.000f, 90, 1.00f},
        {1.000f, 100, 0, 0.00f, 1.0f, 1.000f, 90, 1.00f},
        {1.250f, 100, 0, 0.00f, 1.5f, 0.875f, 90, 1.00f},
        {1.500f, 100, 0, 0.00f, 2.0f, 0.750f, 90, 1.00f},
        {2.000f, 100, 0, 0.00f, 2.0f, 0.500f, 90, 1.00f},
        {2.250f, 100, 25, 0.00f, 2.0f, 0.500f, 90, 1.00f},
        {2.500f, 100, 50, 0.00f, 2.0f, 0.500f, 90, 1.00f},
        {2.875f, 100, 50, 0.00f, 2.0f, 0.500f, 90, 1.00f},
        {3.000f, 100, 50, 0.00f, 2.0f, 0.500f, 90, 0.25f},
    };
    int frame = 0;
    for (const TimelineRow& r : rows) {
        // Counting whole frames and multiplying avoids a drifting sum, and the 1e-6 keeps rounding
        // from adding a frame. For the row at 1.25 this stops at frame 10, where the image fade
        // that began at 1 is a quarter done: 1 - 0.5 * 0.25 = 0.875.
        while (frame * kDt < r.t - 1e-6) {
            Frames(1);
            ++frame;
        }
        SCOPED_TRACE("t = " + std::to_string(r.t));
        EXPECT_NEAR(rt.anchoredPosition.x, r.x, 1e-3);
        EXPECT_NEAR(rt.anchoredPosition.y, r.y, 1e-3);
        EXPECT_NEAR(group.alpha, r.groupAlpha, 1e-5);
        EXPECT_NEAR(panel.transform().localScale.x, r.scale, 1e-5);
        EXPECT_NEAR(panel.transform().localScale.y, r.scale, 1e-5);
        EXPECT_FLOAT_EQ(panel.transform().localScale.z, 1);  // 2D scale leaves z alone
        EXPECT_NEAR(image.color.a, r.imageAlpha, 1e-5);
        EXPECT_NEAR(panel.transform().localRotation, r.rotation, 1e-3);
        EXPECT_NEAR(sr.color.a, r.spriteAlpha, 1e-5);
        EXPECT_EQ(t.IsActive(), r.t < 3.0f);  // killed on completion (its handle then reads 0)
        EXPECT_NEAR(t.Elapsed(), r.t < 3.0f ? r.t : 0, 1e-5);
    }
}

// MoveFrom is given the start and takes the target's own position, here (10, 20), as its end, the
// reverse of Move. The scale step takes different x and y factors and, like the uniform one,
// leaves z at 1.
TEST_F(TweenTest, FromStartsAtItsValueAndEndsWhereTheTargetWas) {
    rt.anchoredPosition = {10, 20};
    Object& thing = e->scene->Create("thing");
    tweener.Sequence()
        .Append(Tween::MoveFrom(rt, {-500, 20}, 0.5f))
        .Join(Tween::MoveLocal(thing, {4, -2, 1}, 0.5f).SetEase(TweenEase::IN_OUT_QUAD))
        .Append(Tween::Scale(thing, {3, 0.5f}, 0.25f));
    Frames(1);
    // One frame is a quarter of the 0.5 s step: -500 + 510 * 0.25 = -372.5.
    EXPECT_NEAR(rt.anchoredPosition.x, -500 + 510 * 0.25f, 1e-3);
    EXPECT_NEAR(thing.transform().localPosition.x, 4 * 0.125f, 1e-5);  // in-out quad at 1/4: 1/8
    Frames(3);
    EXPECT_NEAR(rt.anchoredPosition.x, 10, 1e-4);
    EXPECT_NEAR(rt.anchoredPosition.y, 20, 1e-4);
    // Compared exactly: a finished step has to write its end value itself, not something a
    // rounding error away, even through an ease.
    EXPECT_EQ(thing.transform().localPosition, (Vec3{4, -2, 1}));
    Frames(2);
    EXPECT_EQ(thing.transform().localScale, (Vec3{3, 0.5f, 1}));
}

// --- Eases ---

struct EaseRow {
    TweenEase ease;
    const char* name;
    float atQuarter, atHalf;
    // Two separate traits: out bounce falls back on its way up, so it is not monotonic, yet it
    // does not go past 1. Out back does both.
    bool overshoots, monotonic;
};

TEST_F(TweenTest, EasesHitTheirEndsAndOnlyOutBackOvershoots) {
    const std::vector<EaseRow> rows = {
        {TweenEase::LINEAR, "linear", 0.25f, 0.5f, false, true},
        {TweenEase::SMOOTHERSTEP, "smootherstep", 0.103515625f, 0.5f, false, true},
        {TweenEase::OUT_SINE, "out sine", 0.382683f, 0.707107f, false, true},
        {TweenEase::IN_SINE, "in sine", 0.076120f, 0.292893f, false, true},
        {TweenEase::OUT_BACK, "out back", 0.817410f, 1.087698f, true, false},
        {TweenEase::OUT_BOUNCE, "out bounce", 0.472656f, 0.765625f, false, false},
        {TweenEase::IN_OUT_QUAD, "in-out quad", 0.125f, 0.5f, false, true},
    };
    for (const EaseRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The ends matter most: a start other than 0 would make the target jump on the first
        // frame, and an end other than 1 would leave it beside its goal.
        EXPECT_FLOAT_EQ(EaseValue(r.ease, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(r.ease, 1), 1);
        EXPECT_NEAR(EaseValue(r.ease, 0.25f), r.atQuarter, 1e-5);
        EXPECT_NEAR(EaseValue(r.ease, 0.5f), r.atHalf, 1e-5);
        float peak = 0, prev = 0;
        bool rising = true;
        // A thousand samples catch a peak or dip between the quarter and half checked above. The
        // 1e-6 allowed for a fall, and the 1e-4 for the peak below, keep float noise from counting
        // as either.
        for (int i = 1; i <= 1000; ++i) {
            float v = EaseValue(r.ease, i / 1000.0f);
            peak = std::max(peak, v);
            if (v < prev - 1e-6f) rising = false;
            prev = v;
        }
        EXPECT_EQ(peak > 1 + 1e-4f, r.overshoots) << "peak " << peak;
        EXPECT_EQ(rising, r.monotonic);

        // Through a sequence: a scale of 1 -> 2 over 1 s overshoots as the
        // ease does and lands exactly on 2.
        panel.transform().localScale = {1, 1, 1};
        // The scale is put back to 1 first because the row before left it at 2, and a tween from 2
        // to 2 would show nothing of its ease.
        Tween t = tweener.Sequence().Append(Tween::Scale(panel, 2, 1.0f).SetEase(r.ease));
        float seen = 0;
        // Eight frames of 0.125 make up the whole second, and the fourth is its middle. The scale
        // spans exactly 1, so there it reads 1 plus the ease's own value, such as 2.0877 for out
        // back.
        for (int i = 1; i <= 8; ++i) {
            Frames(1);
            seen = std::max(seen, panel.transform().localScale.x);
            if (i == 4) {
                EXPECT_NEAR(panel.transform().localScale.x, 1 + r.atHalf, 1e-5);
            }
        }
        EXPECT_EQ(panel.transform().localScale.x, 2.0f);
        // Eight samples are enough to see out back overshoot, as its value at the half is already
        // about 1.088.
        EXPECT_EQ(seen > 2 + 1e-4f, r.overshoots);
        // The sequence has to be gone by now, or it would go on writing the scale in the next row.
        EXPECT_FALSE(t.IsActive());
    }
}

// --- Game time and real time ---

struct TimeRow {
    bool realTime;
    float timeScale;
    float elapsedAfterOneRealSecond;
};

// The same 2 s move runs for one real second under each pairing of clock and time scale. At scale
// 0.5 in game time it has lived 0.5 s and stands at 50; in real time it stands at 100 whatever the
// scale.
TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    const std::vector<TimeRow> rows = {
        {false, 1.0f, 1.0f}, {false, 0.5f, 0.5f}, {false, 0.0f, 0.0f},
        {true, 1.0f, 1.0f},  {true, 0.5f, 1.0f},  {true, 0.0f, 1.0f},
    };
    for (const TimeRow& r : rows) {
        SCOPED_TRACE(std::string(r.realTime ? "real" : "game") + " time at scale " + std::to_string(r.timeScale));
        e->clock.timeScale = r.timeScale;
        rt.anchoredPosition = {0, 0};
        Tween t = tweener.Sequence().Append(Tween::Move(rt, {200, 0}, 2.0f)).SetUpdate(r.realTime);
        Frames(8);  // one real second
        EXPECT_NEAR(t.Elapsed(), r.elapsedAfterOneRealSecond, 1e-5);
        EXPECT_NEAR(rt.anchoredPosition.x, 100 * r.elapsedAfterOneRealSecond, 1e-3);
        // True at a time scale of 0 as well: a sequence that gains no time still counts as
        // playing, unlike a paused one.
        EXPECT_TRUE(t.IsPlaying());
        // The move is at most half done, so it has to be killed here or it would pull the same
        // panel about during the next row.
        t.Kill();
    }
}

// --- Loops ---

struct LoopRow {
    const char* name;
    // The total number of passes, not the repeats after the first; -1 runs without end.
    int loops;
    LoopMode mode;
    std::vector<std::pair<float, float>> angleAt;  // (seconds, degrees)
    float completesAt;                             // seconds; < 0: never
};

// RotateBy is relative, so its end depends on the angle found when the step begins. Later passes
// must reuse that captured start: taking it afresh at each restart would drift by -30 a pass
// instead of going back to 10.
TEST_F(TweenTest, LoopsRestartOrSwingAndARelativeRotationSwingsAboutItsStart) {
    // RotateBy(-30) over 0.5 s from 10 degrees: 10 -> -20.
    const std::vector<LoopRow> rows = {
        {"once", 1, LoopMode::RESTART, {{0.25f, -5}, {0.5f, -20}, {1.0f, -20}}, 0.5f},
        {"yoyo x3", 3, LoopMode::YOYO,
         {{0.25f, -5}, {0.5f, -20}, {0.75f, -5}, {1.0f, 10}, {1.25f, -5}, {1.5f, -20}, {2.0f, -20}}, 1.5f},
        {"yoyo x2", 2, LoopMode::YOYO, {{0.5f, -20}, {0.75f, -5}, {1.0f, 10}, {1.5f, 10}}, 1.0f},
        // At a restart the start shows at once: the end and the next start are one instant.
        {"restart x2", 2, LoopMode::RESTART, {{0.25f, -5}, {0.5f, 10}, {0.75f, -5}, {1.0f, -20}}, 1.0f},
        {"yoyo endless", -1, LoopMode::YOYO, {{0.5f, -20}, {1.0f, 10}, {10.0f, 10}, {10.25f, -5}, {10.5f, -20}}, -1},
        {"restart endless", -1, LoopMode::RESTART, {{0.25f, -5}, {10.0f, 10}, {10.375f, -12.5f}}, -1},
    };
    for (const LoopRow& r : rows) {
        SCOPED_TRACE(r.name);
        panel.transform().localRotation = 0;
        Tween t = tweener.Sequence().Append(Tween::RotateBy(panel, -30, 0.5f)).SetLoops(r.loops, r.mode);
        // The start is taken when the step begins, not when it is built.
        panel.transform().localRotation = 10;
        int frame = 0;
        for (auto [time, angle] : r.angleAt) {
            while (frame * kDt < time - 1e-6) {
                Frames(1);
                ++frame;
                // Tested on each frame and not just at the rows, so completion must fall on the
                // very frame that reaches it: yoyo x3 is active at 1.375 and gone at 1.5.
                bool done = r.completesAt >= 0 && frame * kDt >= r.completesAt - 1e-6;
                ASSERT_EQ(t.IsActive(), !done) << "at " << frame * kDt;
            }
            EXPECT_NEAR(panel.transform().localRotation, angle, 1e-3) << "at " << time;
        }
        // Only the endless rows still have a live sequence here; the others have completed and
        // been killed. After 10.375 s, 20.75 passes of 0.5 s have run, and the cast drops the
        // unfinished one to give 20.
        if (r.loops < 0) {
            EXPECT_EQ(t.CompletedLoops(), static_cast<int>(frame * kDt / 0.5));
        }
        // Needed for the endless rows, which would otherwise keep turning the panel into the next
        // row.
        t.Kill();
    }
}

struct HandOverRow {
    float t;
    float x, y, alpha;
};

// The order in which steps are put back matters. The second move starts at (100, 0), so if it were
// undone after the first, a restart would leave x at 100 instead of 0. On a backward pass it
// likewise has to let go at its start and leave the panel to the first move: halfway through that
// pass the panel is at (100, 0), and a quarter pass later at (50, 0).
TEST_F(TweenTest, StepsHandOverBothWaysAndARestartPutsEveryStepBack) {
    // Two moves of one property, the second from where the first left it, and
    // a fade of another property alongside the second.
    struct Case {
        const char* name;
        LoopMode mode;
        std::vector<HandOverRow> rows;
    };
    const std::vector<Case> cases = {
        {"restart x2", LoopMode::RESTART,
         {{0.25f, 50, 0, 1}, {0.75f, 100, 50, 0.5f}, {1.0f, 0, 0, 1},  // the jump back takes the fade with it
          {1.25f, 50, 0, 1}, {1.75f, 100, 50, 0.5f}, {2.0f, 100, 100, 0}}},
        {"yoyo x2", LoopMode::YOYO,
         {{0.75f, 100, 50, 0.5f}, {1.0f, 100, 100, 0}, {1.25f, 100, 50, 0.5f}, {1.5f, 100, 0, 1},
          {1.75f, 50, 0, 1}, {2.0f, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before ends on other values. No kill is needed, since both cases run 2 passes of
        // 1 s and their last row is at 2.0, where the sequence completes.
        rt.anchoredPosition = {0, 0};
        group.alpha = 1;
        tweener.Sequence()
            .Append(Tween::Move(rt, {100, 0}, 0.5f))
            .Append(Tween::Move(rt, {100, 100}, 0.5f))
            .Join(Tween::Fade(group, 0, 0.5f))
            .SetLoops(2, c.mode);
        int frame = 0;
        for (const HandOverRow& r : c.rows) {
            while (frame * kDt < r.t - 1e-6) {
                Frames(1);
                ++frame;
            }
            EXPECT_NEAR(rt.anchoredPosition.x, r.x, 1e-3) << "at " << r.t;
            EXPECT_NEAR(rt.anchoredPosition.y, r.y, 1e-3) << "at " << r.t;
            EXPECT_NEAR(group.alpha, r.alpha, 1e-5) << "at " << r.t;
        }
    }
}

// --- Callbacks ---

struct CallbackRow {
    const char* name;
    int loops;
    LoopMode mode;
    // The length of one pass. Set against dt it decides whether a pass takes several frames or a
    // frame takes several passes.
    float passSeconds;
    double dt;
    std::string expected;
};

// A backward pass meets the callbacks in reverse, so yoyo x2 logs amz and then zma. The doubled z
// is right: the turning point ends one pass and begins the next, and each of them runs it.
TEST_F(TweenTest, CallbacksRunOncePerPassAndOnCompleteOnce) {
    // a at the start, m in the middle, z at the end of each pass; ! on completion.
    const std::vector<CallbackRow> rows = {
        {"once", 1, LoopMode::RESTART, 0.5f, kDt, "amz!"},
        {"restart x3", 3, LoopMode::RESTART, 0.5f, kDt, "amzamzamz!"},
        {"yoyo x2", 2, LoopMode::YOYO, 0.5f, kDt, "amzzma!"},
        {"yoyo x3", 3, LoopMode::YOYO, 0.5f, kDt, "amzzmaamz!"},
        // Frames longer than a pass: each pass still runs each callback once.
        {"restart x3, 3 passes a frame", 3, LoopMode::RESTART, 0.1f, 0.3, "amzamzamz!"},
        {"yoyo x4, 3 passes a frame", 4, LoopMode::YOYO, 0.1f, 0.3, "amzzmaamzzma!"},
        // A frame that ends exactly on the middle or the end.
        {"restart x2, half-pass frames", 2, LoopMode::RESTART, 0.5f, 0.25, "amzamz!"},
    };
    for (const CallbackRow& r : rows) {
        SCOPED_TRACE(r.name);
        log.clear();
        rt.anchoredPosition = {0, 0};
        // The sequence puts a at 0, m at half the pass and z at its end. As m is inserted, it
        // leaves the end of the sequence alone, and z still follows the full move.
        Tween t = tweener.Sequence()
                      .AppendCallback(Note("a"))
                      .Append(Tween::Move(rt, {100, 0}, r.passSeconds))
                      .Insert(r.passSeconds / 2, Tween::Call(Note("m")))
                      .AppendCallback(Note("z"))
                      .SetLoops(r.loops, r.mode)
                      .OnComplete(Note("!"));
        // The cast cuts off a part frame: 0.4 s in frames of 0.3 gives 1, too few to finish. The
        // ten extra frames make up for that, and would also show any callback that ran again after
        // completion.
        Frames(static_cast<int>(r.passSeconds * r.loops / r.dt) + 10, r.dt);
        EXPECT_EQ(log, r.expected);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, ACallbackMayKillOrCompleteItsOwnSequence) {
    Tween t;
    // The handle is declared first because the callback refers to it by reference. The callback
    // runs inside Frames, by which time t has been assigned.
    t = tweener.Sequence()
            .AppendCallback(Note("a"))
            .AppendInterval(0.25f)
            .AppendCallback([&] { log += "k"; t.Kill(); })
            .AppendCallback(Note("x"))
            .OnComplete(Note("!"));
    Frames(10);
    // The x callback is due at the same instant as the kill, yet it does not run, and neither does
    // OnComplete: a kill takes effect in the middle of a frame and does not count as completing.
    EXPECT_EQ(log, "ak");
    log.clear();
    Tween u;
    u = tweener.Sequence()
            .AppendCallback([&] { log += "c"; u.Complete(); })
            .Append(Tween::Move(rt, {50, 0}, 1))
            .AppendCallback(Note("z"))
            .OnComplete(Note("!"));
    Frames(1);
    // Complete, called from the first callback, carries the move to 50 and runs z and then
    // OnComplete in the same frame. c is not run a second time, though the sequence was still
    // inside it.
    EXPECT_EQ(log, "cz!");
    EXPECT_NEAR(rt.anchoredPosition.x, 50, 1e-4);
    Frames(10);
    EXPECT_EQ(log, "cz!");
}

// --- Controls ---

TEST_F(TweenTest, PausePlayAndKill) {
    Tween t = tweener.Sequence().Append(Tween::Move(rt, {100, 0}, 1)).AppendCallback(Note("z"));
    Frames(2);
    // Paused after 0.25 s; the four frames that follow are half a second that must not count.
    // After Play the sequence goes on from 0.25, with nothing to catch up on, so two more frames
    // reach 50.
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_NEAR(rt.anchoredPosition.x, 25, 1e-4);
    t.Play();
    Frames(2);
    EXPECT_NEAR(rt.anchoredPosition.x, 50, 1e-4);

    // Kill leaves the panel where it stands, at 50, neither going back to 0 nor on to 100, and z
    // is not run.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A killed handle's operations do nothing.
    t.Append(Tween::Move(rt, {-100, 0}, 0.1f)).Play().Restart().SetLoops(-1);
    t.Complete();
    Frames(10);
    // Still 50: the appended move did not pull towards -100, and Complete did not jump to 100.
    EXPECT_NEAR(rt.anchoredPosition.x, 50, 1e-4);
    EXPECT_EQ(log, "");
    EXPECT_EQ(t.Elapsed(), 0);
    EXPECT_EQ(tweener.ActiveCount(), 0);

    // A handle that was never given a sequence behaves like a killed one: its calls do nothing,
    // and it tests as false.
    Tween empty;
    empty.Append(Tween::Interval(1)).Play();
    empty.Complete();
    EXPECT_FALSE(empty);
}

struct CompleteRow {
    const char* name;
    int loops;
    LoopMode mode;
    // Frames of 0.125 s in passes of 0.5 s, so 5 frames are 0.125 s into the second pass and 9 are
    // 0.125 s into the third.
    int framesBefore;
    float finalX;
    std::string expected;
};

// Complete runs the callbacks left in the current pass but not those of later passes, while the
// position goes to where the last pass would end. Yoyo x2 after one frame has logged a, adds mz!
// and puts the panel back at 0. Yoyo x3 in its second pass adds only ma!, yet ends at 100. An
// endless sequence has no last pass, so its current one counts as the last.
TEST_F(TweenTest, CompleteJumpsToTheEndRunningWhatIsLeftOnce) {
    const std::vector<CompleteRow> rows = {
        {"before the first frame", 1, LoopMode::RESTART, 0, 100, "amz!"},
        {"mid-way", 1, LoopMode::RESTART, 1, 100, "amz!"},
        {"past the middle", 1, LoopMode::RESTART, 3, 100, "amz!"},
        {"restart x3, in the second pass", 3, LoopMode::RESTART, 5, 100, "amzamz!"},
        {"yoyo x2 ends at the start", 2, LoopMode::YOYO, 1, 0, "amz!"},
        {"yoyo x2 from its backward pass", 2, LoopMode::YOYO, 5, 0, "amzzma!"},
        {"yoyo x3 from its backward pass ends at the end", 3, LoopMode::YOYO, 5, 100, "amzzma!"},
        {"endless: the end of the current pass", -1, LoopMode::YOYO, 9, 100, "amzzmaamz!"},
    };
    for (const CompleteRow& r : rows) {
        SCOPED_TRACE(r.name);
        log.clear();
        rt.anchoredPosition = {0, 0};
        Tween t = tweener.Sequence()
                      .AppendCallback(Note("a"))
                      .Append(Tween::Move(rt, {100, 0}, 0.5f))
                      .Insert(0.25f, Tween::Call(Note("m")))
                      .AppendCallback(Note("z"))
                      .SetLoops(r.loops, r.mode)
                      .OnComplete(Note("!"));
        Frames(r.framesBefore);
        t.Complete();
        EXPECT_NEAR(rt.anchoredPosition.x, r.finalX, 1e-4);
        EXPECT_EQ(log, r.expected);
        EXPECT_FALSE(t.IsActive());
        // A second Complete, and frames after it, must not run the callbacks again or move the
        // panel.
        t.Complete();
        Frames(10);
        EXPECT_EQ(log, r.expected);
        EXPECT_NEAR(rt.anchoredPosition.x, r.finalX, 1e-4);
    }
}

// Only a sequence kept by SetAutoKill(false) can be replayed after it completes; by default it is
// killed then, and its handle does nothing.
TEST_F(TweenTest, RestartReplaysAKeptSequenceFromItsCapturedStart) {
    panel.transform().localRotation = 10;
    Tween t = tweener.Sequence()
                  .AppendCallback(Note("a"))
                  .Append(Tween::RotateBy(panel, 20, 0.5f))
                  .Join(Tween::Fade(image, 0, 0.5f))
                  .SetAutoKill(false)
                  .OnComplete(Note("!"));
    Frames(4);
    // Complete, active and not playing all at once, a state that a sequence killed at its end does
    // not reach.
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(panel.transform().localRotation, 30, 1e-4);
    t.Play();  // a complete sequence stays complete
    Frames(1);
    EXPECT_EQ(log, "a!");
    t.Restart();  // back at once, from the captured start (not by 20 more)
    // Read before any frame runs, so Restart itself has to put back both the rotation and the
    // joined fade.
    EXPECT_NEAR(panel.transform().localRotation, 10, 1e-4);
    EXPECT_NEAR(image.color.a, 1, 1e-5);
    EXPECT_EQ(t.Elapsed(), 0);
    Frames(2);
    EXPECT_NEAR(panel.transform().localRotation, 20, 1e-4);
    Frames(2);
    EXPECT_NEAR(panel.transform().localRotation, 30, 1e-4);
    // A replay runs its callbacks afresh, OnComplete included; the Play on the finished sequence
    // added nothing.
    EXPECT_EQ(log, "a!a!");
}

// --- Lifetimes ---

TEST_F(TweenTest, ADestroyedTargetIsSkippedAndTheRestRunsOn) {
    Object& a = e->scene->Create("a");
    Object& b = e->scene->Create("b");
    SpriteRenderer& as = a.AddComponent<SpriteRenderer>();
    Tween t = tweener.Sequence()
                  .Append(Tween::MoveLocal(a, {10, 0, 0}, 0.5f))
                  .Join(Tween::MoveLocal(b, {0, 10, 0}, 0.5f))
                  .Append(Tween::Scale(a, 2, 0.5f))
                  .Join(Tween::Fade(as, 0, 0.5f))
                  .Join(Tween::RotateBy(b, 90, 0.5f))
                  .AppendCallback(Note("z"))
                  .OnComplete(Note("!"));
    Tween other = tweener.Sequence().Append(Tween::RotateTo(a, 45, 5)).SetLoops(-1, LoopMode::YOYO);
    // A quarter of a second in, both moves are half done and a stands at x = 5.
    Frames(2);
    e->scene->Destroy(a);
    // Between Destroy and the end-of-frame flush the object still exists;
    // a step made on it now is skipped from the start.
    Tween late = tweener.Sequence().Append(Tween::Scale(a, 5, 0.25f)).AppendCallback(Note("l"));
    // The tweener is advanced directly, since a whole frame would also free a. Were the steps not
    // skipped, the move would bring a to 7.5 and the late scale would bring it to 3.
    tweener.Advance(0.125f, 0.125f);  // a tick before the flush: `a` is left alone
    EXPECT_NEAR(a.transform().localPosition.x, 5, 1e-4);
    EXPECT_EQ(a.transform().localScale, (Vec3{1, 1, 1}));
    Frames(1);  // `a` is freed at the end of this frame
    EXPECT_EQ(e->scene->Find("a"), nullptr);
    Frames(10);
    // The callbacks and OnComplete still run when steps are skipped. l comes first, as its
    // sequence lasts only 0.25 s, while the older one has half its length to go at that point.
    EXPECT_EQ(log, "lz!");
    EXPECT_EQ(b.transform().localPosition, (Vec3{0, 10, 0}));
    EXPECT_NEAR(b.transform().localRotation, 90, 1e-4);
    EXPECT_TRUE(other.IsPlaying());  // nothing left to move, but it runs until killed
    // Its only target is freed, so these calls must not reach for it. Complete also ends the
    // endless loop, which leaves Restart and Kill to act on a spent handle.
    other.Complete();
    other.Restart();
    other.Kill();
    t.Kill();
    Frames(1);
    EXPECT_EQ(tweener.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndTheTweenersOwnEnd) {
    Object& a = e->scene->Create("a");
    Object& b = e->scene->Create("b");
    Tween ta = tweener.Sequence().Append(Tween::MoveLocal(a, {1, 0, 0}, 1));
    Tween tab = tweener.Sequence().Append(Tween::MoveLocal(b, {1, 0, 0}, 1)).Join(Tween::Scale(a, 2, 1));
    Tween tb = tweener.Sequence().Append(Tween::MoveLocal(b, {0, 1, 0}, 1));
    // The count is of sequences, not steps. One step on a is enough to kill a whole sequence, so
    // the second goes too, along with its move of b, while the third never touches a.
    EXPECT_EQ(tweener.Kill(a), 2);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tab.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(Tweener::Find(*e->scene), &tweener);

    // A copy of a tweened object is not tweened, and copies without a word.
    LogCapture cap;
    Object& copy = e->scene->Instantiate(b);
    EXPECT_EQ(cap.Text(), "");
    // One second finishes the move left on b. Its x stays 0 because the sequence that moved it
    // sideways was killed before a frame had run.
    Frames(8);
    EXPECT_EQ(b.transform().localPosition, (Vec3{0, 1, 0}));
    EXPECT_EQ(copy.transform().localPosition, (Vec3{0, 0, 0}));

    // When the Tweener goes, its handles go quiet.
    Tween tc = tweener.Sequence().Append(Tween::MoveLocal(copy, {5, 0, 0}, 1));
    // Destroying the object frees the Tweener once the frame ends, so the fixture's reference to
    // it must not be used below; only the handle and a fresh Find are.
    e->scene->Destroy(tweener.object());
    Frames(2);
    EXPECT_FALSE(tc.IsActive());
    tc.Complete();
    // Neither the frames nor Complete moved the copy: a single tick would have put it at 0.625,
    // and a Complete that worked at 5.
    EXPECT_EQ(copy.transform().localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(Tweener::Find(*e->scene), nullptr);
}

}  // namespace
