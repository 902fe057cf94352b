#pragma once
// A decorative creeper that waves when the frog brushes it.

#include "host/Animator.h"
#include "host/Component.h"

namespace plimo {

class Creeper : public host::Cloneable<Creeper> {
public:
    // The pace of its sway, drawn for each creeper (AnimationPlaybackSpeed).
    static constexpr float SWAY_SPEED_MIN = 0.7f, SWAY_SPEED_MAX = 1.3f;
    host::Animator* anim = nullptr;

    void RemapReferences(const host::ObjectMap& m) override;
    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
