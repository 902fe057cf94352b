#include "playfield/AnimationPlaybackSpeed.h"

#include <algorithm>

#include "host/Log.h"
#include "host/Random.h"

namespace plimo {

void AnimationPlaybackSpeed::RemapReferences(const host::ObjectMap& m) { anim = host::Remap(anim, m); }

void AnimationPlaybackSpeed::Start() {
    if (!anim) anim = object().GetComponent<host::Animator>();
    if (!anim) {
        host::Log("AnimationPlaybackSpeed on '", object().name, "' has no animator.");
        return;
    }
    // A range written the wrong way round still means the same range.
    host::Random& draw = random ? *random : *ctx().random;
    anim->speed = draw.Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
}

}  // namespace plimo
