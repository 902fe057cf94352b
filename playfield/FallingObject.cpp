#include "playfield/FallingObject.h"

#include "host/Camera.h"
#include "host/Clock.h"

namespace plimo {

void FallingObject::Awake() {
    if (host::Camera* cam = ctx().camera)
        yValue_min = cam->object().Position().y - cam->orthographicSize - OFFSET;
}

void FallingObject::OnEnable() { StartRoutine(Fall()); }

host::Routine FallingObject::Fall() {
    host::Vec3 p = object().Position();
    float angle = 0;
    while (object().Position().y > yValue_min) {
        // Each step moves by the last frame's time, so short frames fall slower than the interval.
        float dt = ctx().clock->DeltaTime();
        angle += rotatingSpeed * dt;
        p.y -= fallingSpeed * dt;
        object().transform().localRotation = angle;
        object().SetPosition(p);
        co_await host::WaitSeconds(STEP);
    }
}

}  // namespace plimo
