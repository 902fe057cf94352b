#include "playfield/JumpingBlock.h"

#include "flow/GameManager.h"
#include "playfield/Frog.h"
#include "playfield/FrogTag.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"

namespace plimo {

void JumpingBlock::RemapReferences(const host::ObjectMap& m) {
    particlePoint = host::Remap(particlePoint, m);
    anim = host::Remap(anim, m);
}

void JumpingBlock::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->isTutorialPause && tutorialJumpingBlockEvent) tutorialJumpingBlockEvent();
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PlayProtected(gm->Sfx(SoundType::JUMPING_BLOCK));
    if (anim) anim->SetTrigger("jump");
    if (ObjectPoolManager* pool = ObjectPoolManager::Instance())
        if (host::Object* fx = pool->Get(JUMP_PARTICLE))
            fx->SetPosition((particlePoint ? particlePoint : &object())->Position());
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    if (gm->frog) {
        host::Vec3 at = object().Position();
        gm->frog->Jump({object().Up(), 0}, jumpingPower, &at);
    }
}

}  // namespace plimo
