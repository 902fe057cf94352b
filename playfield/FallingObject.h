#pragma once
// Debris that tumbles down once each time it is enabled, to a little below
// the bottom of the view it was made in.

#include "host/Component.h"

namespace plimo {

class FallingObject : public host::Cloneable<FallingObject> {
public:
    float rotatingSpeed = 100;  // (degrees/s)
    float fallingSpeed = 5;     // (units/s)
    float yValue_min = 0;       // world y where the fall ends
    static constexpr float OFFSET = 3;    // (units) below the view
    static constexpr float STEP = 0.02f;  // (game seconds) between fall steps

    void Awake() override;
    void OnEnable() override;

private:
    host::Routine Fall();
};

}  // namespace plimo
