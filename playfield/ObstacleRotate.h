#pragma once
// Spins clockwise on screen about its own centre.

#include "host/Component.h"

namespace plimo {

class ObstacleRotate : public host::Cloneable<ObstacleRotate> {
public:
    float speed = 20;  // (degrees/s)

    void Update() override;
};

}  // namespace plimo
