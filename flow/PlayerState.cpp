/*
 * Turns a screen's number into the name printed for it; the names stand in the enum's order, and a
 * number outside 0..14 gives "UNKNOWN".
 */
#include "flow/PlayerState.h"

namespace plimo {

std::string_view Name(UIState s) {
    static constexpr std::string_view names[UI_STATE_COUNT] = {
        "MAINMENU", "INGAME", "PAUSE", "GAMEOVER", "STAGECLEAR", "SKIN", "SHOP", "OPTION",
        "BUYCOINS", "LANGUAGE", "CREDIT", "SELECT_STAGE", "STAR_BOX", "RATE", "TUTORIAL_STAR_FROG"};
    int i = static_cast<int>(s);
    return i >= 0 && i < UI_STATE_COUNT ? names[i] : std::string_view("UNKNOWN");
}

}  // namespace plimo
