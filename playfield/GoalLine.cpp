#include "playfield/GoalLine.h"

#include "flow/GameManager.h"
#include "playfield/FrogTag.h"

namespace plimo {

void GoalLine::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    GameManager* gm = GameManager::Instance();
    // Only a live run in play crosses the line: a frog coming back through it
    // during the ending, or one that died in the same step, must not clear
    // (and so skip) a stage.
    if (!gm || gm->playerState() != PlayerState::PLAYING || gm->isStageClear || gm->IsGameOver()) return;
    if (gm->IsEndlessMode()) {
        gm->SetEndlessCircle();
        return;
    }
    gm->SetState(PlayerState::STAGECLEAR);
    if (lineEffect) {
        host::Vec3 p = lineEffect->Position();
        lineEffect->SetPosition({other.object().Position().x, p.y, p.z});
    }
    if (lineAnim) lineAnim->SetTrigger("goal");
}

}  // namespace plimo
