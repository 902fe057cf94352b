// The game manager as the play field's run: what the frog, the pattern
// pieces, the Moon and the camera ask and tell (playfield/RunLink.h).

#include "flow/CrossPlatformManager.h"
#include "flow/GameManager.h"

namespace plimo {

bool GameManager::FrogMayBeSteered() const { return IsFrogControllable() && !IsFreeSkinGetTutorial(); }

// A lent skin is for a run: the frog set up for the main menu (home from a
// stage clear) leaves the loan for the next run.
int GameManager::TakeLentSkin() {
    if (_playerState != PlayerState::READY) return 0;
    return inventory_.LentSkin() > 0 ? inventory_.TakeSkinForRun() : 0;
}

void GameManager::FrogReachedGoal() {
    // In endless mode the line leads into the next floor, never to a clear.
    if (IsEndlessMode()) SetEndlessCircle();
    else SetState(PlayerState::STAGECLEAR);
}

void GameManager::TabletScreen() {
    if (auto* platform = ctx().slots.Get<CrossPlatformManager>()) platform->bIsTablet = true;
}

}  // namespace plimo
