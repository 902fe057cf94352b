/*
 * Moves the object along x at constant speed, turning it once it has reached or passed an end.
 */
#include "playfield/ObstacleMoveHorizontal.h"

#include "host/Clock.h"

namespace plimo {

void ObstacleMoveHorizontal::Update() {
    host::Vec3 p = object().Position();
    if (isLeft && p.x <= leftEnd) isLeft = false;
    else if (!isLeft && p.x >= rightEnd) isLeft = true;
    p.x += (isLeft ? -speed : speed) * ctx().clock->DeltaTime();
    object().SetPosition(p);
}

}  // namespace plimo
