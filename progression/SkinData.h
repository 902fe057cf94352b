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

// The skin records in content/data, FrogSkin_0.json ... FrogSkin_27.json.
constexpr int SKIN_RECORD_COUNT = 28;

// Reads the record of skin number `skin`: {"skinIdx", "skinName",
// "hasCustomTrail"}, its number that skin's. false with `error` naming the
// file and field; `out` is then untouched.
bool ParseSkinRecord(const std::string& text, const std::string& file, int skin, SkinData& out, std::string& error);

}  // namespace plimo
