// The window's pace: a frame that came back early waits for its time, one
// that came late is not followed by a hurried one, and the rate is the
// display's (60 Hz when the display does not say).

#include <gtest/gtest.h>

#include <chrono>

#include "host/FramePacer.h"

namespace host {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

TEST(FramePacerTest, AFrameBeginsNoSoonerThanAnIntervalAfterTheLast) {
    // The display's refresh, or 60 Hz from a display that does not say.
    EXPECT_DOUBLE_EQ(FramePacer::Interval(144), 1.0 / 144);
    EXPECT_DOUBLE_EQ(FramePacer::Interval(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::Interval(-1), 1.0 / 60);
    const double interval = FramePacer::Interval(60);  // 16667 microseconds
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::seconds(100);
    struct Row {
        const char* what;
        int beganUs;  // the last frame began this long after t0 (-1: no frame yet)
        int nowUs;    // and the next asks at this time
        int dueUs;    // when it may begin
    } rows[] = {
        {"the first frame begins at once", -1, 0, 0},
        {"present returned early: wait for the frame's time", 0, 3000, 16667},
        {"asked at once", 0, 0, 16667},
        {"asked just before its time", 0, 16600, 16667},
        {"on time", 0, 16667, 16667},
        {"late: begins at once, no catching up", 0, 40000, 40000},
        {"late by several frames", 0, 100000, 100000},
    };
    for (const Row& r : rows) {
        FramePacer p;
        if (r.beganUs >= 0) p.Began(t0 + microseconds(r.beganUs));
        Clock::time_point due = p.Due(t0 + microseconds(r.nowUs), interval);
        auto dueUs = std::chrono::duration_cast<microseconds>(due - t0).count();
        EXPECT_NEAR(static_cast<double>(dueUs), r.dueUs, 1) << r.what;
    }
}

TEST(FramePacerTest, ALateFrameDoesNotBringTheNextForward) {
    // Frames of 2 ms at a 60 Hz display, one of them 30 ms long: every frame
    // begins at least an interval after the one before it.
    const double interval = 1.0 / 60;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    FramePacer p;
    Clock::time_point now = Clock::time_point{} + std::chrono::seconds(5), last{};
    for (int f = 0; f < 20; ++f) {
        Clock::time_point begin = p.Due(now, interval);
        if (f > 0) {
            EXPECT_GE(begin - last, step) << "frame " << f;
        }
        p.Began(begin);
        last = begin;
        now = begin + std::chrono::milliseconds(f == 7 ? 30 : 2);
    }
}

}  // namespace
}  // namespace host
