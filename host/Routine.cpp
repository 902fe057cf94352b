/*
 * Keeps started coroutines in a list and resumes each one when its wait comes due. A co_await
 * calls Arm, which writes a Wait into the promise; the three Resume methods test it with Due and
 * hand due entries to Step. Stopping only marks an entry, and Sweep later destroys the marked
 * coroutines that are not executing. Marks taken from frame and phase counters keep a wait from
 * ending in the pass that began it.
 */
#include "host/Routine.h"

#include <algorithm>
#include <exception>

#include "host/Clock.h"
#include "host/Log.h"

namespace host {

void Routine::promise_type::unhandled_exception() {
    // Game code throws nothing at the player: a routine that fails ends with a line in the log.
    try {
        // Rethrows the exception in flight so the handlers can sort it by type. Once this returns,
        // the coroutine reaches its final suspend and Step marks the entry stopped.
        throw;
    } catch (const std::exception& e) {
        Log("Routine ended by an error: ", e.what());
    } catch (...) {
        Log("Routine ended by an unknown error.");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

void NextFrame::Arm(Routine::promise_type& p) {
    p.wait = {Wait::Kind::FRAME, 0, p.scheduler->clock().FrameCount(), 0, {}};
}
void NextPhysicsStep::Arm(Routine::promise_type& p) {
    // ResumePhysicsStep raises the counter before testing: a wait armed at 4 is due at 5, while
    // one armed during pass 5 waits for 6.
    p.wait = {Wait::Kind::PHYSICS_STEP, 0, p.scheduler->StepPhase(), 0, {}};
}
void EndOfFrame::Arm(Routine::promise_type& p) {
    p.wait = {Wait::Kind::END_OF_FRAME, 0, p.scheduler->EndPhase(), 0, {}};
}
void WaitSeconds::Arm(Routine::promise_type& p) {
    const Clock& c = p.scheduler->clock();
    // At time 10, a wait of 0.5 ends at 10.5. The frame mark still applies, so zero seconds waits
    // for a later frame.
    p.wait = {Wait::Kind::GAME_SECONDS, c.Time() + seconds, c.FrameCount(), 0, {}};
}
void WaitRealSeconds::Arm(Routine::promise_type& p) {
    const Clock& c = p.scheduler->clock();
    p.wait = {Wait::Kind::REAL_SECONDS, c.UnscaledTime() + seconds, c.FrameCount(), 0, {}};
}
void WaitUntil::Arm(Routine::promise_type& p) {
    p.wait = {Wait::Kind::UNTIL, 0, p.scheduler->clock().FrameCount(), 0, std::move(condition)};
}
void WaitRoutine::Arm(Routine::promise_type& p) {
    p.wait = {Wait::Kind::ROUTINE, 0, p.scheduler->clock().FrameCount(), id, {}};
}

Scheduler::~Scheduler() {
    for (auto& e : entries_) e->h.destroy();
}

RoutineId Scheduler::Start(const void* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    // Must precede Step, because Arm reads the scheduler from the promise.
    h.promise().scheduler = this;
    entries_.push_back(std::make_unique<Entry>(Entry{++lastId_, owner, h}));
    Entry& e = *entries_.back();
    // Copied because Sweep may free the entry.
    RoutineId id = e.id;
    Step(e);
    if (depth_ == 0) Sweep();
    return IsRunning(id) ? id : 0;
}

void Scheduler::Step(Entry& e) {
    e.running = true;
    // While depth_ is above zero, Start and Stop called by a routine skip Sweep, so entries_ keeps
    // its indices for the loop that resumed it.
    ++depth_;
    e.h.resume();
    --depth_;
    e.running = false;
    if (e.h.done()) e.stopped = true;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->stopped = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    if (depth_ == 0) Sweep();
}

bool Scheduler::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->stopped;
    return false;
}

size_t Scheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

bool Scheduler::Due(const Wait& w, Wait::Kind phase) const {
    using K = Wait::Kind;
    switch (w.kind) {
        case K::PHYSICS_STEP: return phase == K::PHYSICS_STEP && w.mark < stepPhase_;
        case K::END_OF_FRAME: return phase == K::END_OF_FRAME && w.mark < endPhase_;
        default: break;
    }
    if (phase != K::FRAME) return false;
    // Frame-phase waits begun in this frame resume in a later one at the earliest.
    if (w.mark >= clock_.FrameCount()) return false;
    switch (w.kind) {
        case K::FRAME: return true;
        case K::GAME_SECONDS: return clock_.Time() + 1e-9 >= w.until;
        case K::REAL_SECONDS: return clock_.UnscaledTime() + 1e-9 >= w.until;
        case K::UNTIL: return !w.condition || w.condition();
        // Ids begin at 1, so waiting for 0, which Start returns for a routine that ended at once,
        // resumes in a later frame.
        case K::ROUTINE: return !IsRunning(w.routine);
        default: return false;
    }
}

void Scheduler::ResumePhysicsStep() {
    ++stepPhase_;
    // Routines started during the pass are appended past n; Start has already run them to their
    // first wait.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.stopped && Due(e.h.promise().wait, Wait::Kind::PHYSICS_STEP)) Step(e);
    }
    Sweep();
}

void Scheduler::ResumeFrame() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.stopped && Due(e.h.promise().wait, Wait::Kind::FRAME)) Step(e);
    }
    Sweep();
}

void Scheduler::ResumeEndOfFrame() {
    ++endPhase_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.stopped && Due(e.h.promise().wait, Wait::Kind::END_OF_FRAME)) Step(e);
    }
    Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (e->stopped && !e->running) {
            e->h.destroy();
            return true;
        }
        return false;
    });
}

}  // namespace host
