/*
 * Start takes the band from the camera and the sprite; Update flips the speed when the object is
 * outside it, then moves along the object's own x axis.
 */
#include "playfield/MovingObstacle.h"

#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Drawable.h"

namespace plimo {

void MovingObstacle::Start() {
    if (host::Camera* cam = ctx().camera) {
        host::Vec2 c = cam->object().Position().xy();
        screenBounds = {c.x + cam->HalfWidth(), c.y + cam->orthographicSize};
    }
    if (auto* sprite = object().GetComponentInChildren<host::SpriteRenderer>(true)) objectWidth = sprite->HalfWidth();
}

void MovingObstacle::Update() {
    float x = object().Position().x;
    // With screenBounds.x = 5 and objectWidth = 1, the centre turns beyond -4 and 4.
    float xMin = objectWidth - screenBounds.x, xMax = screenBounds.x - objectWidth;
    if (x < xMin || x > xMax) velocity = -velocity;
    host::Vec2 step = object().Right() * (velocity * ctx().clock->DeltaTime());
    object().SetPosition(object().Position() + host::Vec3{step, 0});
}

}  // namespace plimo
