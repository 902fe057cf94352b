#pragma once
// What a star box and the stage-clear reward reel hold, as pure tables: a
// uniform draw in 0 to 1 and whether the prize skin was already won go in,
// the prize comes out. The callers draw, and record what was won.

namespace plimo::RewardDraws {

inline constexpr int STARS_PER_BOX = 20;
// A box opened with the guarantee counter at this or above holds the skin.
inline constexpr int STAR_BOX_GUARANTEE = 30;
inline constexpr int STAR_BOX_SKIN = 15;         // won only from a star box
inline constexpr int STAGE_CLEAR_REWARD_SKIN = 25;  // won only from the reward reel
// From this spin on the reel stops on the skin until it is won.
inline constexpr int MustGetSkin = 2;

// A star box: 30, 20 or 50 coins, or 0 for the skin (only while it is not won).
int StarBoxPrize(float v, bool skinWon);

struct ReelPrize {
    int coins;   // 0 for the skin
    float stop;  // where the reel comes to rest: 0.25 60 coins, 0.5 40, 0.75 30, 1 the skin
    bool skin;
};
ReelPrize StageClearReelPrize(float v, bool skinWon);

// Star boxes to open and the stars towards the next, from the stars earned
// and those already spent; nothing negative.
struct BoxCount {
    int boxes;
    int towards;
};
BoxCount StarBoxesFor(int earned, int spent);

}  // namespace plimo::RewardDraws
