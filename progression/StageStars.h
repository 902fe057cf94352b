#pragma once
// The best stars earned on each stage, kept in the preferences as
// "StageStar_{n}": -1 (or no record) locked, never reached; 0 reached, no
// stars yet; 1 to 3 the best clear. A record only ever rises, so a worse
// replay keeps the better clear and nothing the player earned is lost.
// They are also what the star box is paid from.

#include <set>
#include <string>

namespace host {
class Prefs;
}

namespace plimo {

class StageStars {
public:
    static constexpr int STAGE_COUNT = 3999;  // stages the stage select lists
    static constexpr int MAX_STARS = 3;
    static constexpr int LOCKED = -1;

    explicit StageStars(host::Prefs* prefs) : prefs_(prefs) {}

    // "StageStar_{0}" with the stage in decimal.
    static std::string Key(int stage);
    // The stage's record, -1 when there is none. A damaged record (not a
    // number, or out of -1 to 3) is read as the nearest sound value, with a
    // line in the log the first time.
    int GetStageStarCount(int stage) const;
    // Writes `count` only when it beats the stored record.
    void SetStageStarCount(int stage, int count);
    // Stars of stages 1 to `currStage` (the highest unlocked), a locked one counting 0.
    int GetAllStarCount(int currStage) const;
    // Every stage up to the highest unlocked shows as reached (records of -1 become 0).
    void UnlockReached(int currStage);
    // A stage cleared with `stars`: the record kept, and when it was the
    // furthest stage the next one unlocked. Returns the highest unlocked
    // stage after it (a replay of an earlier stage unlocks nothing).
    int RecordClear(int stage, int stars, int currStage);

private:
    bool InRange(int stage) const;
    host::Prefs* prefs_;
    mutable std::set<int> warned_;  // stages whose damaged record was reported
};

}  // namespace plimo
