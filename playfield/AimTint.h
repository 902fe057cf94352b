#pragma once
// Colours the aim arrow by the launch power: pale while the drag is too short
// to launch, then warm yellow through orange to red at full power, so the
// player can read the slingshot without numbers.

#include "host/Drawable.h"

namespace plimo {

class Frog;

class AimTint : public host::Component {
public:
    Frog* frog = nullptr;
    host::SpriteRenderer* shaft = nullptr;
    host::SpriteRenderer* head = nullptr;

    static host::Color ForPower(float firePower);
    void LateUpdate() override;
};

}  // namespace plimo
