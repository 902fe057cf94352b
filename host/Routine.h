#pragma once
// Routines: timed behaviour written as C++20 coroutines that wait and resume.
//
//   host::Routine Blink(Sprite& s) {
//       for (;;) { s.visible = !s.visible; co_await host::WaitSeconds(0.5); }
//   }
//   StartRoutine(Blink(sprite));
//
// A routine runs at once up to its first wait, then the scheduler resumes it
// at the point of the frame its wait names. Every routine has an owner (a
// component); stopping the owner's routines ends only those.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class Clock;
class Scheduler;

struct Wait {
    enum class Kind { NONE, FRAME, PHYSICS_STEP, END_OF_FRAME, GAME_SECONDS, REAL_SECONDS, UNTIL, ROUTINE };
    Kind kind = Kind::NONE;
    double until = 0;    // GAME_SECONDS / REAL_SECONDS: clock reading to reach
    uint64_t mark = 0;   // phase counter when the wait began (see Scheduler)
    uint64_t routine = 0;  // ROUTINE: id to wait for
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        Scheduler* scheduler = nullptr;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Base of the wait objects: sets the promise's wait through Arm().
template <class Derived>
struct Awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { static_cast<Derived*>(this)->Arm(h.promise()); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame hooks.
struct NextFrame : Awaiter<NextFrame> {
    void Arm(Routine::promise_type& p);
};
// Resumes after the next physics step has been simulated.
struct NextPhysicsStep : Awaiter<NextPhysicsStep> {
    void Arm(Routine::promise_type& p);
};
// Resumes after this frame has been rendered.
struct EndOfFrame : Awaiter<EndOfFrame> {
    void Arm(Routine::promise_type& p);
};
// Resumes once this many seconds of game time (following the time scale) have passed.
struct WaitSeconds : Awaiter<WaitSeconds> {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void Arm(Routine::promise_type& p);
};
// Resumes once this many seconds of real time have passed; ignores the time scale.
struct WaitRealSeconds : Awaiter<WaitRealSeconds> {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void Arm(Routine::promise_type& p);
};
// Resumes in the first frame (from the next one on) in which the condition holds.
struct WaitUntil : Awaiter<WaitUntil> {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void Arm(Routine::promise_type& p);
};

using RoutineId = uint64_t;

// Resumes once another routine (started with its own id) has ended.
struct WaitRoutine : Awaiter<WaitRoutine> {
    RoutineId id;
    explicit WaitRoutine(RoutineId i) : id(i) {}
    void Arm(Routine::promise_type& p);
};

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    // Runs the routine up to its first wait; 0 if it ended right away.
    RoutineId Start(const void* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    size_t Count() const;

    // Phases, called by the engine in frame order.
    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    const Clock& clock() const { return clock_; }
    uint64_t StepPhase() const { return stepPhase_; }
    uint64_t EndPhase() const { return endPhase_; }

private:
    struct Entry {
        RoutineId id;
        const void* owner;
        Routine::Handle h;
        bool stopped = false;
        bool running = false;
    };
    void Step(Entry& e);
    void Sweep();
    bool Due(const Wait& w, Wait::Kind phase) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId lastId_ = 0;
    uint64_t stepPhase_ = 0;
    uint64_t endPhase_ = 0;
    int depth_ = 0;
};

}  // namespace host
