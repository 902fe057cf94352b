/*
 * Keeps one-shot callbacks in a list, each with a due time on its own clock. Delivery first lifts
 * the due ones out, then runs them.
 */
#include "host/Timers.h"

#include <algorithm>

#include "host/Clock.h"

namespace host {

Timers::Id Timers::After(double seconds, std::function<void()> fn, Kind kind) {
    double now = kind == Kind::REAL ? clock_.UnscaledTime() : clock_.Time();
    timers_.push_back({++lastId_, kind, now + seconds, std::move(fn)});
    return lastId_;
}

void Timers::Cancel(Id id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void Timers::DeliverDue() {
    // Deliver in due order so two timers started together fire in start order.
    std::vector<Timer> due;
    // Nothing runs during this pass, so callbacks can add or cancel timers freely, but a Cancel
    // can't reach one already lifted out.
    for (auto it = timers_.begin(); it != timers_.end();) {
        double now = it->kind == Kind::REAL ? clock_.UnscaledTime() : clock_.Time();
        // The slack absorbs rounding in the summed times.
        if (now + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& t : due) t.fn();
}

}  // namespace host
