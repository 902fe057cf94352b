#pragma once
// Stage assembly: the pattern pools loaded from the packed archives, the draw
// bags that use each pool up before repeating it, the mix of patterns by stage
// number, their placement in the layout's slots (mirrored or not) and the goal
// line above the last slot used. The run hands in what it decides (the stage
// number, whether it is an endless floor, the scene and the random generator);
// the builder keeps the stage it built so that a retry keeps its layout.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "playfield/PatternLoader.h"

namespace host {
class Random;
class Scene;
}

namespace plimo {

class StageBuilder {
public:
    enum class PatternType { EASY = 0, NORMAL = 1, HARD = 2, FEVER = 3, START = 4 };
    static constexpr int PATTERN_TYPE_COUNT = 4;  // the drawable types, EASY to FEVER
    static constexpr std::array<int, 7> PATTERN_COMBI_boundary{11, 16, 31, 41, 81, 121, 255};
    static constexpr host::Vec3 INVERSED_SCALE_X{-1, 1, 1};
    static const char* TypeName(PatternType t);

    // What each placed instance is: pool, slot and mirroring, bottom first.
    struct PlacedPattern {
        std::string name;
        PatternType type;
        int slot;
        bool mirrored;
    };

    StageBuilder();
    StageBuilder(const StageBuilder&) = delete;
    StageBuilder& operator=(const StageBuilder&) = delete;

    // What pattern pieces are made with; set before the pools are loaded.
    PatternKit& Kit() { return patternKit_; }
    const PatternKit& Kit() const { return patternKit_; }

    // The slot anchors, bottom to top, and the goal line, from the scene.
    void AddSlot(host::Object* slot) { patternLayout_.push_back(slot); }
    const std::vector<host::Object*>& Slots() const { return patternLayout_; }
    void SetGoalLine(host::Object* goal) { goalLine_ = goal; }
    host::Object* GoalLine() const { return goalLine_; }

    // ---- the pools ----
    // Every pool from "<streamingAssets>/assetbundle/pattern/<pool>". The
    // archives are read when a pool is first needed (no stage is built
    // before the player starts one), or one a call to LoadNextPool, which the
    // game makes in the frames after its first.
    void AddPatternsFromAssetBundles(const std::string& streamingAssetsPath);
    bool LoadNextPool();  // false when every pool is read
    void EnsurePools();
    bool PoolsPending() const { return !pendingPools_.empty(); }
    void AddPatternsToList(const std::string& path, PatternType type);
    // A refused starting pattern leaves a gap from `first` on; a neighbour fills it.
    void FillStartGaps(size_t first);
    const std::vector<const host::Object*>& Pool(PatternType t) const;
    // The patterns of a pool not drawn since it was last refilled.
    const std::vector<const host::Object*>& Bag(PatternType t) const;
    // Adds a template the caller keeps alive to a pool and (but for the
    // starting pool) to its bag, as a loaded pattern is added.
    void AddToPool(PatternType t, const host::Object* templ);
    // Empties a pool and its bag (the templates loaded so far stay owned).
    void ClearPool(PatternType t);

    // ---- the stage ----
    // Removes the stage built last, unless `stage` is that stage again (a
    // retry keeps its layout); an endless floor is always new.
    void ResetPatterns(host::Scene& scene, int stage, bool endless);
    // Builds `stage` into the slots and moves the goal line above it; a retry
    // of the stage built last keeps it.
    void SetPatterns(host::Scene& scene, host::Random& random, int stage, bool endless);
    // The next ResetPatterns and SetPatterns build anew, even the same stage.
    void ForgetBuiltStage() { prevStage_ = -1; }
    int BuiltStage() const { return prevStage_; }
    const std::vector<host::Object*>& Instances() const { return patterns_Instant_; }
    const std::vector<PlacedPattern>& PlacedPatterns() const { return placed_; }

    // The failure report for a frog that died at height `frogY`: the event key
    // of the pattern it died in ("Pattern_fail_EASY_03"), which the run
    // reports; empty when there is none to report.
    std::string LogLastPattern(float frogY);
    const std::string& LastFailKey() const { return lastFailKey_; }

private:
    std::vector<const host::Object*>& PoolOf(PatternType t);  // the pools read first
    std::vector<const host::Object*>& Loaded(PatternType t);  // as they are
    void LoadPool(const std::string& path, PatternType type);
    struct PendingPool {
        std::string path;
        PatternType type;
    };
    std::vector<PendingPool> pendingPools_;
    void SelectPattern(std::vector<const host::Object*>& selected, PatternType type, host::Random& random);
    void Place(host::Scene& scene, const host::Object& templ, PatternType type, int slot, bool mirrored);

    PatternKit patternKit_;
    std::vector<const host::Object*> patterns_easy_, patterns_normal_, patterns_hard_, patterns_fever_,
        patterns_start_;
    std::map<PatternType, std::vector<const host::Object*>> unusedPatterns_;
    std::vector<std::unique_ptr<host::Object>> templates_;  // owns every loaded pattern
    std::vector<host::Object*> patternLayout_;
    host::Object* goalLine_ = nullptr;
    std::vector<host::Object*> patterns_Instant_;
    std::vector<PlacedPattern> placed_;
    int prevStage_ = -1;
    std::string lastFailKey_;
};

}  // namespace plimo
