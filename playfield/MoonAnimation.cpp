/*
 * Maps each Moon animation to the trigger string its animator is given.
 */
#include "playfield/MoonAnimation.h"

namespace plimo {

const char* TriggerName(MoonAnimation a) {
    switch (a) {
        case MoonAnimation::MOON_LOBBY_IDLE: return "lobby_idle";
        case MoonAnimation::GROW: return "grow";
        case MoonAnimation::FROG_FALL: return "frogfall";
        case MoonAnimation::DWINDLE: return "dwindle";
        case MoonAnimation::DROP: return "drop";
        case MoonAnimation::EGG_IDLE: return "egg_idle";
        case MoonAnimation::EGG_EXPLOSION: return "egg_explosion";
    }
    // Only a value outside the enumeration, such as a cast 7, gets here.
    return "";
}

}  // namespace plimo
