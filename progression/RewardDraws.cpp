/*
 * Turns a draw into a prize by rising thresholds, and a star balance into boxes by division and
 * remainder.
 */
#include "progression/RewardDraws.h"

namespace plimo::RewardDraws {

int StarBoxPrize(float v, bool skinWon) {
    if (v < 0.5f) return 30;
    if (v < 0.82f) return 20;
    // The band from 0.94 up is the skin's; once that is won, it pays 50 coins.
    if (v < 0.94f || skinWon) return 50;
    return 0;
}

ReelPrize StageClearReelPrize(float v, bool skinWon) {
    if (v < 0.5f) return {40, 0.5f, false};
    if (v < 0.8f) return {30, 0.75f, false};
    if (v < 0.9f || skinWon) return {60, 0.25f, false};
    return {0, 1.0f, true};
}

BoxCount StarBoxesFor(int earned, int spent) {
    int n = earned - spent;
    if (n <= 0) return {0, 0};
    return {n / STARS_PER_BOX, n % STARS_PER_BOX};
}

}  // namespace plimo::RewardDraws
