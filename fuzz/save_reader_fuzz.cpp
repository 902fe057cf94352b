// Arbitrary bytes into the save reader. A refusal must come with a reason; a
// save it accepts must write and read back to the same data, the writer's
// bytes must be stable, and the sanitiser must leave what the game relies on.
// fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "progression/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plimo::PlayerData d;
    std::string error;
    if (!plimo::ReadPlayerData(data, size, d, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> bytes = plimo::WritePlayerData(d);
    plimo::PlayerData back;
    if (!plimo::ReadPlayerData(bytes.data(), bytes.size(), back, error) || !(back == d)) std::abort();
    if (plimo::WritePlayerData(back) != bytes) std::abort();

    std::vector<std::string> notes;
    plimo::SanitisePlayerData(d, notes);
    if (d.currStage < 1 || d.currSkinData.size() > static_cast<size_t>(plimo::SAVE_SKIN_COUNT)) std::abort();
    bool seen[plimo::SAVE_SKIN_COUNT] = {};
    for (const plimo::TempSkinData& s : d.currSkinData) {
        if (s.skinIdx < 0 || s.skinIdx >= plimo::SAVE_SKIN_COUNT || seen[s.skinIdx]) std::abort();
        seen[s.skinIdx] = true;
    }
    return 0;
}
