#pragma once
// A coin: spins at its own pace, and the frog entering it collects it.

#include "host/Animator.h"
#include "host/Component.h"

namespace plimo {

class Coin : public host::Cloneable<Coin> {
public:
    static constexpr float SPEED_MIN = 0.8f, SPEED_MAX = 1.2f;
    static constexpr const char* EFFECT_GETCOIN = "Effect_Getcoin";
    host::Animator* anim = nullptr;

    void RemapReferences(const host::ObjectMap& m) override;
    void OnEnable() override;
    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
