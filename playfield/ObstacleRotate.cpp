/*
 * Lowers the local angle by speed times the frame's time, wrapping the result.
 */
#include "playfield/ObstacleRotate.h"

#include "host/Clock.h"

namespace plimo {

void ObstacleRotate::Update() {
    object().transform().localRotation = host::WrapAngle(object().transform().localRotation - speed * ctx().clock->DeltaTime());
}

}  // namespace plimo
