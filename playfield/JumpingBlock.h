#pragma once
// A jumping block: the frog entering it is snapped to the block's centre and
// flung along the block's up axis.

#include <functional>

#include "host/Animator.h"
#include "host/Component.h"

namespace plimo {

class JumpingBlock : public host::Cloneable<JumpingBlock> {
public:
    static constexpr const char* JUMP_PARTICLE = "Jump_Particle";
    float jumpingPower = 24;
    host::Object* particlePoint = nullptr;
    host::Animator* anim = nullptr;
    std::function<void()> tutorialJumpingBlockEvent;  // the tutorial listens

    void RemapReferences(const host::ObjectMap& m) override;
    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
