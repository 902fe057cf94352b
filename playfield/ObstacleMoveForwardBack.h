#pragma once
// A shuttle along its own up axis: out `forwardEnd` units, back to
// `backwardEnd` units below its start, turning `MIN_DISTANCE` short of each end.

#include "host/Component.h"

namespace plimo {

class ObstacleMoveForwardBack : public host::Cloneable<ObstacleMoveForwardBack> {
public:
    host::Vec3 initPos, destPos, dir;
    bool isForward = true;
    bool isSmooth = true;     // ease into each end instead of moving at `speed`
    float speed = 4;          // (units/s) in linear mode
    float forwardEnd = 0;     // (units) along up
    float backwardEnd = 0;    // (units) along down
    float MIN_DISTANCE = 2;   // (units)

    void Start() override;
    void Update() override;
};

}  // namespace plimo
