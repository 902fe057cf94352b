#include "playfield/Death.h"

#include "flow/GameManager.h"
#include "playfield/FrogTag.h"

namespace plimo {

void Death::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    GameManager* gm = GameManager::Instance();
    if (gm && !gm->isStageClear) gm->SetState(PlayerState::GAMEOVER);
}

}  // namespace plimo
