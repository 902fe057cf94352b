#pragma once
// Gives a decorative animation its own pace, drawn once at start between
// `minSpeed` and `maxSpeed`, so that a row of the same piece does not move in
// lockstep.

#include "host/Animator.h"
#include "host/Component.h"
#include "host/Random.h"

namespace plimo {

class AnimationPlaybackSpeed : public host::Cloneable<AnimationPlaybackSpeed> {
public:
    float minSpeed = 1, maxSpeed = 1;
    host::Animator* anim = nullptr;  // the animator of its own object
    // The generator drawn from; null: the game's. A decoration's pace has one
    // of its own, seeded with the game's, so that it never moves the draws the
    // run depends on (patterns, prizes).
    host::Random* random = nullptr;

    void RemapReferences(const host::ObjectMap& m) override;
    void Start() override;
};

}  // namespace plimo
