/*
 * Gives each player state its name as a view of a string literal, valid for the whole run; a value
 * not listed gives "NONE".
 */
#include "playfield/PlayerState.h"

namespace plimo {

std::string_view Name(PlayerState s) {
    switch (s) {
        case PlayerState::DEFAULT: return "DEFAULT";
        case PlayerState::READY: return "READY";
        case PlayerState::PLAYING: return "PLAYING";
        case PlayerState::PAUSING: return "PAUSING";
        case PlayerState::GAMEOVER: return "GAMEOVER";
        case PlayerState::STAGECLEAR: return "STAGECLEAR";
        case PlayerState::NONE: return "NONE";
    }
    return "NONE";
}

}  // namespace plimo
