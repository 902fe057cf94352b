#pragma once
// One-shot timers delivered at the start of a frame on the main thread. A timer
// counts real time or game time, as the caller says; timers are not tied to
// routines, so stopping routines or changing state never cancels one.

#include <cstdint>
#include <functional>
#include <vector>

namespace host {

class Clock;

class Timers {
public:
    enum class Kind { REAL, GAME };
    using Id = uint64_t;

    explicit Timers(const Clock& clock) : clock_(clock) {}
    Id After(double seconds, std::function<void()> fn, Kind kind = Kind::REAL);
    void Cancel(Id id);
    // Runs every timer that is due; a timer added by a callback waits for the next frame.
    void DeliverDue();
    size_t Pending() const { return timers_.size(); }

private:
    struct Timer {
        Id id;
        Kind kind;
        double due;
        std::function<void()> fn;
    };
    const Clock& clock_;
    std::vector<Timer> timers_;
    Id lastId_ = 0;
};

}  // namespace host
