#pragma once
// A decorative creeper that waves when the frog brushes it.

#include "host/Animator.h"
#include "host/Component.h"

namespace plimo {

class Creeper : public host::Cloneable<Creeper> {
public:
    host::Animator* anim = nullptr;

    void RemapReferences(const host::ObjectMap& m) override;
    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
