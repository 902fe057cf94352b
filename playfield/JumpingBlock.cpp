/*
 * When the frog enters, the block gives its feedback (sound, animation, particle, vibration) and
 * then launches the frog; without a RunLink none of this happens. The pool, the sound manager and
 * the animator are optional, and a missing one skips only its own effect.
 */
#include "playfield/JumpingBlock.h"

#include "playfield/Frog.h"
#include "playfield/FrogTag.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RunLink.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"

namespace plimo {

void JumpingBlock::RemapReferences(const host::ObjectMap& m) {
    particlePoint = host::Remap(particlePoint, m);
    anim = host::Remap(anim, m);
}

void JumpingBlock::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    RunLink* run = ctx().slots.Get<RunLink>();
    if (!run) return;
    // The listener is told only while the tutorial is holding the run, before the launch below.
    if (run->InTutorialHold() && tutorialJumpingBlockEvent) tutorialJumpingBlockEvent();
    SoundManager* sm = ctx().slots.Get<SoundManager>();
    if (sm) sm->PlayProtected(run->SoundClip(SoundType::JUMPING_BLOCK));
    if (anim) anim->SetTrigger("jump");
    if (ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>())
        if (host::Object* fx = pool->Get(JUMP_PARTICLE))
            fx->SetPosition((particlePoint ? particlePoint : &object())->Position());
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    // The frog that entered is snapped here and flung.
    if (Frog* frog = other.object().GetComponent<Frog>()) {
        // Jump gets the address of this local, so it has to outlive the call.
        host::Vec3 at = object().Position();
        frog->Jump({object().Up(), 0}, jumpingPower, &at);
    }
}

}  // namespace plimo
