#pragma once
// The slots of the game's table of effect clips; a group (the four jumps) is
// played by a uniform draw within its range.

#include <string_view>

namespace plimo {

enum class SoundType {
    COIN_0 = 0, COIN_1, COIN_2, COIN_3,
    BUTTON_0, BUTTON_1, BUTTON_CLOSE,
    BOUNCE_0, BOUNCE_1,
    JUMPING_BLOCK,
    JUMP_0, JUMP_1, JUMP_2, JUMP_3,
    GAME_CLEAR_0, GAME_CLEAR_1,
    GAME_OVER,
    PURCHASE,
    SKIN_SCROLL,
    FROG_FALL_0, FROG_FALL_1,
    MOON_DROP,
    BGM
};
constexpr int SOUND_TYPE_COUNT = 23;

std::string_view Name(SoundType t);

}  // namespace plimo
