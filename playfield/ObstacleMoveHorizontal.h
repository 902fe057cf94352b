#pragma once
// A shuttle between two world x values.

#include "host/Component.h"

namespace plimo {

class ObstacleMoveHorizontal : public host::Cloneable<ObstacleMoveHorizontal> {
public:
    float speed = 7.5f;  // (units/s)
    bool isLeft = true;
    float leftEnd = -3, rightEnd = 3;  // (world x)

    void Update() override;
};

}  // namespace plimo
