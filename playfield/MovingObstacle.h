#pragma once
// A sweeper: crosses the whole screen width side to side, turning at the
// edges. The band assumes the camera is centred on x = 0.

#include "host/Component.h"

namespace plimo {

class MovingObstacle : public host::Cloneable<MovingObstacle> {
public:
    host::Vec2 screenBounds;  // world x, y of the screen's top-right corner at start
    float objectWidth = 0;    // half the picture's width (world units)
    float velocity = 10;      // (units/s) sign = direction along the object's own x axis

    void Start() override;
    void Update() override;
};

}  // namespace plimo
