#include "progression/StageStars.h"

#include <algorithm>
#include <string>

#include "host/Log.h"
#include "host/Prefs.h"

namespace plimo::StageStars {

namespace {
std::string Key(int stage) { return "StageStar_" + std::to_string(stage); }
constexpr int MAX_STARS = 3;
}  // namespace

int GetStageStarCount(const host::Prefs& prefs, int stage) {
    int c = prefs.GetInt(Key(stage), -1);
    if (c < -1 || c > MAX_STARS) {
        host::Log("Stage ", stage, ": a damaged star record (", c, ") counts as none.");
        return 0;
    }
    return c;
}

void SetStageStarCount(host::Prefs& prefs, int stage, int stars) {
    stars = std::clamp(stars, 0, MAX_STARS);
    if (GetStageStarCount(prefs, stage) >= stars) return;
    prefs.SetInt(Key(stage), stars);
}

void RecordClear(host::Prefs& prefs, int stage, int stars, bool wasFurthest) {
    SetStageStarCount(prefs, stage, stars);
    if (wasFurthest) SetStageStarCount(prefs, stage + 1, 0);
    prefs.Flush();
}

int GetAllStarCount(const host::Prefs& prefs, int currStage) {
    int sum = 0;
    for (int s = 1; s <= currStage; ++s) sum += std::max(0, GetStageStarCount(prefs, s));
    return sum;
}

}  // namespace plimo::StageStars
