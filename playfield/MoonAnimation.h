#pragma once
// The Moon's animation triggers, shared by the frog, the camera and the game manager.

namespace plimo {

enum class MoonAnimation { MOON_LOBBY_IDLE = 0, GROW = 1, FROG_FALL = 2, DWINDLE = 3, DROP = 4, EGG_IDLE = 5, EGG_EXPLOSION = 6 };

const char* TriggerName(MoonAnimation a);

}  // namespace plimo
