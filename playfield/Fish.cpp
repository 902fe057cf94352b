#include "playfield/Fish.h"

#include <cmath>

#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Random.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RunLink.h"

namespace plimo {

void Fish::OnEnable() { speed = ctx().random->Range(minSpeed, maxSpeed); }

void Fish::OnDisable() {
    // Deactivation has ended the swim; the fish waits at rest, unmirrored.
    swim_ = 0;
    object().transform().localPosition = {};
    object().transform().localScale = {1, 1, 1};
    object().transform().localRotation = 0;
}

void Fish::StartMoving(int s, host::Vec3 p, float endX, float endY) {
    if (s == -1) object().transform().localScale = {-1, 1, 1};
    object().SetPosition(p);
    StopRoutine(swim_);
    swim_ = StartRoutine(Swim(s, endX, endY));
}

host::Routine Fish::Swim(int s, float endX, float endY) {
    RunLink* run = ctx().slots.Get<RunLink>();
    const host::Camera* cam = ctx().camera;
    const float c = cam ? cam->orthographicSize : 0;
    const float g = run ? run->GoalLineHeight() : 1e9f;
    // Each fish rocks in its own time, so a shoal does not sway as one.
    float phase = ctx().random->Range(0.0f, 6.2831853f);
    for (;;) {
        host::Vec3 p = object().Position();
        if (p.y >= g) break;  // the goal's height is the Moon's sky, not the fish's
        if (!run || run->RunState() != PlayerState::PAUSING) {
            float dt = ctx().clock->DeltaTime();
            p.x += s * speed * dt;
            object().SetPosition(p);
            phase += SWAY_RATE * dt;
            object().transform().localRotation = SWAY * std::sin(phase);
        }
        bool past = s == 1 ? p.x > endX : p.x < endX;
        // The camera climbs faster than a fish swims: once the point well
        // above its height has left the bottom of the view, so has the fish.
        bool below = cam && endY < cam->object().Position().y - c;
        if (past || below) break;
        // Every frame by that frame's game time: moved only every 0.02 s, a
        // fish jerks along at 60 frames a second.
        co_await host::NextFrame();
    }
    if (onSwimEnd) onSwimEnd();
    onSwimEnd = nullptr;
    if (ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>()) pool->Free(&object());
    else object().SetActive(false);
}

}  // namespace plimo
