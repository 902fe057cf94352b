#pragma once
// A skin as the game knows it: its number (0 to 27, also its place in the
// shop), its name ("frog_07", which selects its look) and whether it leaves a
// trail of its own.

#include <cstdint>
#include <string>

namespace plimo {

struct SkinData {
    int32_t skinIdx = 0;
    std::string skinName;
    bool hasCustomTrail = false;
};

}  // namespace plimo
