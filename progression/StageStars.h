#pragma once
// The best stars of each stage ("StageStar_{n}": -1 locked, 0 to 3), kept in
// the preferences. Written at a stage clear, never lowered; their sum is the
// stars a player has earned, which also open star boxes.

namespace host {
class Prefs;
}

namespace plimo::StageStars {

int GetStageStarCount(const host::Prefs& prefs, int stage);
// Keeps the better of the record and `stars` (0 to 3).
void SetStageStarCount(host::Prefs& prefs, int stage, int stars);
// A cleared stage's stars; when it was the furthest stage, the next one opens
// with none.
void RecordClear(host::Prefs& prefs, int stage, int stars, bool wasFurthest);
// Every star of stages 1 to `currStage`; a locked or damaged record counts 0.
int GetAllStarCount(const host::Prefs& prefs, int currStage);

}  // namespace plimo::StageStars
