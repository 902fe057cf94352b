#pragma once
// The window's frame rate: never more frames than the display shows. A
// display that waits for its refresh in Present paces the loop by itself;
// one that returns at once (SDL's software renderer, a driver without vsync,
// a window the system does not show) would otherwise run as fast as the
// processor goes and take a whole core for pictures nobody sees. So after a
// frame that came back early the loop waits until the next one is due, an
// interval after the last one began.

#include <chrono>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // (seconds) a frame at the display's refresh rate; 60 Hz when it is not known.
    static double Interval(int refreshHz) { return refreshHz > 0 ? 1.0 / refreshHz : 1.0 / 60; }

    // When the frame about to begin may begin: `now` when it is due already.
    // A frame that began late does not bring the next one forward.
    Clock::time_point Due(Clock::time_point now, double intervalSeconds) const {
        if (!started_) return now;
        auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
        return due > now ? due : now;
    }
    // The frame began at `at`.
    void Began(Clock::time_point at) {
        last_ = at;
        started_ = true;
    }

private:
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace host
