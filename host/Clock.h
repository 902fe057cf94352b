#pragma once
// Game time. The frame advances real time; game time follows it times the
// time scale. Physics runs in fixed steps of game time; lowering the time
// scale for slow motion lowers the step with it (the game manager sets both),
// so aiming keeps full physics resolution.

#include <cstdint>

namespace host {

// A frame at 60 Hz: the headless run's fixed real frame time, so that a
// scripted session is exactly reproducible.
constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;  // (seconds)
// Longest real frame we account for; a stall (a dragged window, a debugger)
// must not make the world jump or run hundreds of catch-up steps.
constexpr double MAX_FRAME_TIME = 1.0 / 3.0;  // (seconds)
// Cap of catch-up physics steps in one frame. It must cover the longest frame
// at the shortest step the game leaves running at full speed: an aim cut off
// by a pause resumes at time scale 1 with the slow-motion step (0.001 s) still
// set until the next release, about 17 steps a frame at 60 Hz. Beyond the cap
// the world slows down instead of spiralling.
constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 24;

class Clock {
public:
    float timeScale = 1.0f;          // game seconds per real second
    float fixedDeltaTime = 0.02f;    // physics step (game seconds)

    // Read by hooks and routines. Inside a physics-step hook deltaTime is the
    // step length, as the game's code expects.
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }                  // game seconds since start
    double UnscaledTime() const { return unscaledTime_; }  // real seconds since start
    uint64_t FrameCount() const { return frameCount_; }
    uint64_t PhysicsStepCount() const { return physicsSteps_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Called by the engine only.
    void BeginFrame(double realDt);
    // Next physics step that fits in the accumulated game time, or false.
    bool TakePhysicsStep();
    void SetInPhysicsStep(bool v) { inPhysicsStep_ = v; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    int stepsThisFrame_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace host
