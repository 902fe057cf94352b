#include "playfield/Coin.h"

#include "host/Random.h"
#include "playfield/FrogTag.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RunLink.h"

namespace plimo {

void Coin::RemapReferences(const host::ObjectMap& m) { anim = host::Remap(anim, m); }

void Coin::OnEnable() {
    // Coins must not spin in step.
    if (anim) anim->speed = ctx().random->Range(SPEED_MIN, SPEED_MAX);
}

void Coin::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    if (RunLink* run = ctx().slots.Get<RunLink>()) run->CoinTaken();
    if (ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>())
        if (host::Object* fx = pool->Get(EFFECT_GETCOIN)) fx->SetPosition(object().Position());
    // Stays collected until the stage is built again.
    object().SetActive(false);
}

}  // namespace plimo
