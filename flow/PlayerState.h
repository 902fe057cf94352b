#pragma once
// The visible screen, with the member names the driver and the logs print,
// and the run state (the play field's) that goes with it.

#include <string_view>

#include "playfield/PlayerState.h"

namespace plimo {

enum class UIState {
    MAINMENU = 0, INGAME = 1, PAUSE = 2, GAMEOVER = 3, STAGECLEAR = 4, SKIN = 5, SHOP = 6, OPTION = 7,
    BUYCOINS = 8, LANGUAGE = 9, CREDIT = 10, SELECT_STAGE = 11, STAR_BOX = 12, RATE = 13, TUTORIAL_STAR_FROG = 14
};
constexpr int UI_STATE_COUNT = 15;

std::string_view Name(UIState s);

}  // namespace plimo
