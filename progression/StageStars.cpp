#include "progression/StageStars.h"

#include <algorithm>
#include <climits>

#include "host/Log.h"
#include "host/Prefs.h"

namespace plimo {

std::string StageStars::Key(int stage) { return "StageStar_" + std::to_string(stage); }

bool StageStars::InRange(int stage) const { return stage >= 1 && stage <= STAGE_COUNT; }

int StageStars::GetStageStarCount(int stage) const {
    if (!prefs_ || !InRange(stage)) return LOCKED;
    const std::string key = Key(stage);
    if (!prefs_->HasKey(key)) return LOCKED;
    int v = prefs_->GetInt(key, INT_MIN);
    int sound = v == INT_MIN ? LOCKED : std::clamp(v, LOCKED, MAX_STARS);
    if (sound != v && warned_.insert(stage).second) {
        if (v == INT_MIN)
            host::Log("StageStars: the record \"", key, "\" is not a number; stage ", stage, " reads as not reached");
        else
            host::Log("StageStars: the record \"", key, "\" holds ", v, ", outside -1 to 3; read as ", sound);
    }
    return sound;
}

void StageStars::SetStageStarCount(int stage, int count) {
    if (!prefs_) return;
    if (!InRange(stage)) {
        host::Log("StageStars: no record for stage ", stage, " (stages run from 1 to ", STAGE_COUNT, ")");
        return;
    }
    if (count > MAX_STARS || count < LOCKED) {
        host::Log("StageStars: ", count, " stars for stage ", stage, " is not a count of 0 to 3; kept as ",
                  std::clamp(count, LOCKED, MAX_STARS));
        count = std::clamp(count, LOCKED, MAX_STARS);
    }
    // A damaged record that reads higher than it is stored (a number above
    // 3) is never written down; one that reads lower is mended by a better clear.
    const std::string key = Key(stage);
    int stored = prefs_->HasKey(key) ? prefs_->GetInt(key, INT_MIN) : LOCKED;
    if (stored != INT_MIN && count <= stored) return;
    prefs_->SetInt(key, count);
}

int StageStars::GetAllStarCount(int currStage) const {
    int total = 0, last = std::min(currStage, STAGE_COUNT);
    for (int n = 1; n <= last; ++n) total += std::max(0, GetStageStarCount(n));
    return total;
}

void StageStars::UnlockReached(int currStage) {
    int last = std::min(currStage, STAGE_COUNT);
    for (int n = 1; n <= last; ++n)
        if (GetStageStarCount(n) == LOCKED) SetStageStarCount(n, 0);
}

int StageStars::RecordClear(int stage, int stars, int currStage) {
    SetStageStarCount(stage, stars);
    if (stage < currStage) return currStage;
    // The furthest stage cleared: the next one opens (past the last stage
    // there is nothing more to open).
    if (stage + 1 <= STAGE_COUNT) SetStageStarCount(stage + 1, 0);
    return stage + 1;
}

}  // namespace plimo
