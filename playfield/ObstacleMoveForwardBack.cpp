#include "playfield/ObstacleMoveForwardBack.h"

#include "host/Clock.h"

namespace plimo {

void ObstacleMoveForwardBack::Start() {
    initPos = object().Position();
    host::Vec2 up = object().Up();
    destPos = initPos + host::Vec3{up * forwardEnd, 0};
    dir = (destPos - initPos).Normalized();
}

void ObstacleMoveForwardBack::Update() {
    host::Vec3 p = object().Position();
    float dt = ctx().clock->DeltaTime();
    if ((destPos - p).Length() > MIN_DISTANCE) {
        // Smooth: close this frame's share of the gap, so it slows into the end.
        object().SetPosition(isSmooth ? host::Lerp(p, destPos, dt) : p + dir * (speed * dt));
        return;
    }
    host::Vec2 up = object().Up();
    destPos = isForward ? initPos - host::Vec3{up * backwardEnd, 0} : initPos + host::Vec3{up * forwardEnd, 0};
    isForward = !isForward;
    dir = -dir;
}

}  // namespace plimo
