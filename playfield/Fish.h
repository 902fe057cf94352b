#pragma once
// A fish swimming across the sky behind the course, at one height, from one
// edge of the view to past the other. Taken from the pool by the game
// manager's spawner and handed back when it has swum out of the view, reached
// the goal's height, or the run was set up again.

#include <functional>

#include "host/Component.h"

namespace plimo {

class Fish : public host::Cloneable<Fish> {
public:
    float minSpeed = 1.6f, maxSpeed = 3.2f;  // (world units per second)
    static constexpr float SWAY = 5;          // (degrees) the body rocks either way as it swims
    static constexpr float SWAY_RATE = 5;     // (radians per second of swimming)
    float speed = 0;
    // Told once when the swim ends, before the fish goes back to its pool.
    std::function<void()> onSwimEnd;

    // directionFlag +1 swims right from the left edge, -1 left (mirrored).
    void StartMoving(int directionFlag, host::Vec3 initPos, float destPos_X, float destPos_Y);
    bool IsSwimming() const { return IsRoutineRunning(swim_); }

    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine Swim(int s, float endX, float endY);
    host::RoutineId swim_ = 0;
};

}  // namespace plimo
