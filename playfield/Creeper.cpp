/*
 * Passes a frog's touch on to the animator as a trigger; other colliders do nothing.
 */
#include "playfield/Creeper.h"

#include "playfield/FrogTag.h"

namespace plimo {

void Creeper::RemapReferences(const host::ObjectMap& m) { anim = host::Remap(anim, m); }

void Creeper::OnTriggerEnter(host::Collider2D& other) {
    if (IsFrog(other) && anim) anim->SetTrigger("wave");
}

}  // namespace plimo
