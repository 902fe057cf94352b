// What the game relies on after a load, whatever the file said.

#include <utility>

#include "progression/SaveFile.h"

namespace plimo {

// Repairs the data in place and appends a note for each change, leaving notes already in the list
// alone. Only the low end of currStage is corrected, and currCoin is not checked.
void SanitisePlayerData(PlayerData& data, std::vector<std::string>& notes) {
    if (data.currStage < 1) {
        notes.push_back("Save file: stage " + std::to_string(data.currStage) + " counts as stage 1.");
        data.currStage = 1;
    }
    bool owned[SAVE_SKIN_COUNT] = {};
    std::vector<TempSkinData> kept;
    kept.reserve(data.currSkinData.size() < SAVE_SKIN_COUNT ? data.currSkinData.size() : SAVE_SKIN_COUNT);
    for (size_t i = 0; i < data.currSkinData.size(); ++i) {
        TempSkinData& s = data.currSkinData[i];
        if (s.skinIdx < 0 || s.skinIdx >= SAVE_SKIN_COUNT) {
            notes.push_back("Save file: skin entry " + std::to_string(i) + " has skinIdx " + std::to_string(s.skinIdx) +
                            ", outside 0.." + std::to_string(SAVE_SKIN_COUNT - 1) + "; dropped.");
            continue;
        }
        // The range test has to come first, because skinIdx is the index into `owned`. The first
        // entry of a skin wins: numbers 4, 9, 4 keep entries 0 and 1 and drop entry 2.
        if (owned[s.skinIdx]) {
            notes.push_back("Save file: skin entry " + std::to_string(i) + " repeats skin " +
                            std::to_string(s.skinIdx) + "; dropped.");
            continue;
        }
        owned[s.skinIdx] = true;
        kept.push_back(std::move(s));
    }
    data.currSkinData = std::move(kept);
}

}  // namespace plimo
