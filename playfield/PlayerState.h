#pragma once
// The run state, with the member names the driver and the logs print. The
// play field reads it (the camera follows only in play, the frog's first
// launch is from READY), so it lives here; the visible screen is flow's.

#include <string_view>

namespace plimo {

enum class PlayerState { DEFAULT = 0, READY = 1, PLAYING = 2, PAUSING = 3, GAMEOVER = 4, STAGECLEAR = 5, NONE = 6 };

std::string_view Name(PlayerState s);

}  // namespace plimo
