// The pools' loading, the draw bags, the mix by stage number, mirroring, and
// the goal line above the last slot.

#include "playfield/StageBuilder.h"

#include <algorithm>

#include "host/Archive.h"
#include "host/Drawable.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Scene.h"

namespace plimo {

using PT = StageBuilder::PatternType;

const char* StageBuilder::TypeName(PatternType t) {
    switch (t) {
        case PT::EASY: return "EASY";
        case PT::NORMAL: return "NORMAL";
        case PT::HARD: return "HARD";
        case PT::FEVER: return "FEVER";
        case PT::START: return "START";
    }
    // Reached only by a value outside the enum, so the log lines that print this name still get a
    // string.
    return "EASY";
}

StageBuilder::StageBuilder() {
    // Creates an empty bag for each drawn type. START is not among them: starting patterns are
    // picked by stage number, never drawn, so they need no record of what is left.
    for (int t = 0; t < PATTERN_TYPE_COUNT; ++t) unusedPatterns_[static_cast<PatternType>(t)];
}

const std::vector<const host::Object*>& StageBuilder::Pool(PatternType t) const {
    // Reading a pool may first load the queued archives, which changes members behind a const
    // signature. The builder object itself must therefore not be declared const.
    return const_cast<StageBuilder*>(this)->PoolOf(t);
}

const std::vector<const host::Object*>& StageBuilder::Bag(PatternType t) const {
    static const std::vector<const host::Object*> none;
    const_cast<StageBuilder*>(this)->EnsurePools();
    // Looked up with find rather than the index operator, so asking for START's bag returns the
    // shared empty list instead of creating an entry.
    auto it = unusedPatterns_.find(t);
    return it == unusedPatterns_.end() ? none : it->second;
}

// Stores the pointer without taking ownership, so the template must outlive its use here. Queued
// archives are loaded first, which puts added templates after the archives' own.
void StageBuilder::AddToPool(PatternType t, const host::Object* templ) {
    EnsurePools();
    PoolOf(t).push_back(templ);
    if (t != PT::START) unusedPatterns_[t].push_back(templ);
}

void StageBuilder::ClearPool(PatternType t) {
    // The queue has to be emptied before clearing; an archive still pending would otherwise fill
    // the pool again at the next access. The bag is cleared too, or removed templates could still
    // be drawn.
    EnsurePools();
    PoolOf(t).clear();
    if (t != PT::START) unusedPatterns_[t].clear();
}

std::vector<const host::Object*>& StageBuilder::PoolOf(PatternType t) {
    EnsurePools();
    return Loaded(t);
}

// Gives the list as it stands, without loading anything. LoadPool must use this and not PoolOf,
// which would start loading the rest of the queue in the middle of the current archive.
std::vector<const host::Object*>& StageBuilder::Loaded(PatternType t) {
    switch (t) {
        case PT::EASY: return patterns_easy_;
        case PT::NORMAL: return patterns_normal_;
        case PT::HARD: return patterns_hard_;
        case PT::FEVER: return patterns_fever_;
        default: return patterns_start_;
    }
}

// Only queues the five archives. They are read one per LoadNextPool call, or all at once by the
// first method that calls EnsurePools.
void StageBuilder::AddPatternsFromAssetBundles(const std::string& streamingAssetsPath) {
    EnsurePools();
    std::string commonPath = streamingAssetsPath + "/assetbundle/pattern/";
    const std::pair<PT, const char*> pools[] = {
        {PT::EASY, "easy"}, {PT::NORMAL, "normal"}, {PT::HARD, "hard"}, {PT::FEVER, "fever"}, {PT::START, "start"}};
    for (auto [type, file] : pools) pendingPools_.push_back({commonPath + file, type});
}

bool StageBuilder::LoadNextPool() {
    if (pendingPools_.empty()) return false;
    // The entry leaves the queue before its load begins, so an archive that fails is logged once
    // and not tried again, and EnsurePools' loop always ends.
    PendingPool next = std::move(pendingPools_.front());
    pendingPools_.erase(pendingPools_.begin());
    LoadPool(next.path, next.type);
    return true;
}

void StageBuilder::EnsurePools() {
    while (LoadNextPool()) {
    }
}

void StageBuilder::AddPatternsToList(const std::string& path, PatternType type) {
    EnsurePools();
    LoadPool(path, type);
}

void StageBuilder::LoadPool(const std::string& path, PatternType type) {
    host::Archive archive;
    std::string error;
    if (!host::Archive::Load(path, archive, error)) {
        host::Log("Patterns: ", error, "; the ", TypeName(type), " pool keeps what it had (", Loaded(type).size(), ").");
        return;
    }
    auto& pool = Loaded(type);
    // Marks where this archive's patterns begin, so gap filling leaves entries from earlier loads
    // alone.
    const size_t first = pool.size();
    for (const host::ArchiveEntry& e : archive.entries) {
        PatternLoadResult r = LoadPattern(e.data, e.name, patternKit_);
        if (!r.templ) {
            host::Log("Patterns: ", r.error, "; left out of the ", TypeName(type), " pool.");
            // A starting pattern belongs to its stage: its place is kept, so
            // the stages after it keep theirs.
            if (type == PT::START) pool.push_back(nullptr);
            continue;
        }
        // The pool borrows the pointer while templates_ takes ownership on the next line; moving
        // the owner does not move the template.
        pool.push_back(r.templ.get());
        templates_.push_back(std::move(r.templ));
    }
    // Runs after the whole archive is read, because a gap at the front needs a later neighbour.
    if (type == PT::START) FillStartGaps(first);
    if (type != PT::START) {
        auto& bag = unusedPatterns_[type];
        bag.insert(bag.end(), pool.begin(), pool.end());
    }
}

void StageBuilder::FillStartGaps(size_t first) {
    // The stage of a refused starting pattern plays its neighbour's: the one
    // before it, or the next one for the first stage.
    for (size_t i = first; i < patterns_start_.size(); ++i) {
        if (patterns_start_[i]) continue;
        const host::Object* stand = nullptr;
        size_t from = 0;
        // Searches backwards from i - 1 down to first. Earlier gaps are already filled by then:
        // with {null, null, C}, the first takes C from ahead, and the second takes C from the
        // entry just before it.
        for (size_t k = i; k-- > first && !stand;) stand = patterns_start_[k], from = k;
        for (size_t k = i + 1; k < patterns_start_.size() && !stand; ++k) stand = patterns_start_[k], from = k;
        if (!stand) return;  // nothing in the archive loaded: SetPatterns says so per stage
        patterns_start_[i] = stand;
        host::Log("Patterns: stage ", i + 1, " plays the starting pattern of stage ", from + 1, " (", stand->name, ").");
    }
}

void StageBuilder::ResetPatterns(host::Scene& scene, int stage, bool endless) {
    // The same test as in SetPatterns, which records the new stage number. This must be called
    // first: after SetPatterns the stage would count as unchanged and the old instances would
    // stay. Endless play rebuilds even when the number repeats.
    if (stage == prevStage_ && !endless) return;
    for (host::Object* o : patterns_Instant_)
        if (o) scene.Destroy(*o);
    patterns_Instant_.clear();
    placed_.clear();
}

// Draws uniformly and removes the pick, so a pattern does not come back until its bag is refilled.
// An empty bag adds nothing, leaving the selection shorter than asked.
void StageBuilder::SelectPattern(std::vector<const host::Object*>& selected, PatternType type, host::Random& random) {
    auto& bag = unusedPatterns_[type];
    if (bag.empty()) return;
    int i = random.Range(0, static_cast<int>(bag.size()));
    selected.push_back(bag[i]);
    bag.erase(bag.begin() + i);
}

void StageBuilder::Place(host::Scene& scene, const host::Object& templ, PatternType type, int slot, bool mirrored) {
    if (slot >= static_cast<int>(patternLayout_.size()) || !patternLayout_[slot]) {
        host::Log("Patterns: no slot ", slot, " for ", templ.name, ".");
        return;
    }
    host::Object& inst = scene.Instantiate(templ, patternLayout_[slot]);
    if (mirrored) inst.transform().localScale = INVERSED_SCALE_X;
    // Pictures of pieces are drawn on first use; a stage draws its own while
    // it is being set up, not in the middle of the climb.
    std::vector<host::SpriteRenderer*> sprites;
    inst.GetComponentsInChildren(sprites, true);
    for (host::SpriteRenderer* sr : sprites)
        if (sr->texture) sr->texture->Realize();
    patterns_Instant_.push_back(&inst);
    placed_.push_back({templ.name, type, slot, mirrored});
}

void StageBuilder::SetPatterns(host::Scene& scene, host::Random& random, int stage, bool endless) {
    if (stage == prevStage_ && !endless) return;
    EnsurePools();
    prevStage_ = stage;
    int s = stage;
    // Moves the goal line to the given slot's position. Without a goal line or such a slot it
    // stays where it was, so the layout needs one slot more than the stage has patterns.
    auto goalAt = [this](int slot) {
        if (goalLine_ && slot < static_cast<int>(patternLayout_.size()) && patternLayout_[slot])
            goalLine_->SetPosition(patternLayout_[slot]->Position());
    };
    if (s < PATTERN_COMBI_boundary[0]) {
        if (s >= 1 && s <= static_cast<int>(patterns_start_.size()) && patterns_start_[s - 1])
            Place(scene, *patterns_start_[s - 1], PT::START, 0, false);
        else
            host::Log("Patterns: no starting pattern for stage ", s, ".");
        goalAt(2);  // a starting pattern fills two slots
        return;
    }
    host::Random& rnd = random;
    auto coin = [&rnd] { return rnd.Range(0, 2); };
    // How many patterns of each drawn type the stage wants, indexed by PatternType. The bands
    // below add up to 2, then 3, then 4 patterns for all later stages; the coin only varies the
    // mix, not the total.
    int counts[PATTERN_TYPE_COUNT] = {0, 0, 0, 0};
    int &easy = counts[0], &normal = counts[1], &hard = counts[2], &fever = counts[3];
    const auto& b = PATTERN_COMBI_boundary;
    if (s < b[1]) {
        fever = 1;
        (coin() == 0 ? easy : normal) = 1;
    } else if (s < b[2]) {
        easy = 1;
        if (coin() == 0) normal = 1, fever = 1;
        else fever = 2;
    } else if (s < b[3]) {
        easy = 1, normal = 1, fever = 2;
    } else if (s < b[4]) {
        fever = 2;
        if (coin() == 0) normal = 1, hard = 1;
        else normal = 2;
    } else if (s < b[5]) {
        normal = 2, hard = 1, fever = 1;
    } else {
        normal = 1, hard = 2, fever = 1;
    }

    std::vector<const host::Object*> selected;
    for (int t = 0; t < PATTERN_TYPE_COUNT; ++t) {
        PT type = static_cast<PT>(t);
        if (counts[t] == 0) continue;
        const auto& pool = PoolOf(type);
        if (pool.empty()) {
            // A pool whose archive was missing or empty cannot serve: build from the others.
            host::Log("Patterns: the ", TypeName(type), " pool is empty; ", counts[t], " pattern(s) left out of stage ", s, ".");
            continue;
        }
        auto& bag = unusedPatterns_[type];
        // With 2 wanted, 1 left in the bag and a pool of 5, need is 1: the leftover is taken, the
        // bag is refilled with 5, and one draw leaves 4. The refill holds the leftover again, so a
        // stage can get the same pattern twice. A bag with exactly enough is emptied and refilled
        // at the next request.
        int need = counts[t] - static_cast<int>(bag.size());
        if (need > 0) {
            // The leftovers come first, the rest from the refilled bag.
            selected.insert(selected.end(), bag.begin(), bag.end());
            bag.assign(pool.begin(), pool.end());
            for (int k = 0; k < need; ++k) SelectPattern(selected, type, random);
        } else {
            for (int k = 0; k < counts[t]; ++k) SelectPattern(selected, type, random);
        }
    }

    auto isFever = [this](const host::Object* o) {
        return std::find(patterns_fever_.begin(), patterns_fever_.end(), o) != patterns_fever_.end();
    };
    // Finds the type by searching the pools in enum order, so a template present in two pools is
    // reported as the earlier type.
    auto typeOf = [this](const host::Object* o) {
        for (int t = 0; t < PATTERN_TYPE_COUNT; ++t) {
            const auto& pool = PoolOf(static_cast<PT>(t));
            if (std::find(pool.begin(), pool.end(), o) != pool.end()) return static_cast<PT>(t);
        }
        return PT::EASY;
    };
    bool hasFever = fever > 0;
    int slot = 0;
    while (!selected.empty()) {
        // Picking at random from what remains shuffles the types over the slots, since selected
        // was filled type by type. The redraw below can end only because otherThanFever guarantees
        // an acceptable pick.
        int i = rnd.Range(0, static_cast<int>(selected.size()));
        // The bottom slot never holds a fever pattern when the stage has one,
        // as long as something else was drawn to take its place.
        bool otherThanFever = std::any_of(selected.begin(), selected.end(), [&](auto* o) { return !isFever(o); });
        while (slot == 0 && hasFever && otherThanFever && isFever(selected[i]))
            i = rnd.Range(0, static_cast<int>(selected.size()));
        const host::Object* templ = selected[i];
        bool mirrored = coin() == 0;
        Place(scene, *templ, typeOf(templ), slot, mirrored);
        selected.erase(selected.begin() + i);
        ++slot;
    }
    // The slot now equals the number of patterns drawn, so the line sits one above the last: slot
    // 4 for a full late stage, lower when an empty pool left some out.
    goalAt(slot);
}

// Picks the placed pattern by height and builds a key from the second and third parts of its name,
// so "P_A_7" gives "Pattern_fail_A_7". Returns an empty string, leaving lastFailKey_ as it was,
// when nothing is placed, the height is 20 or less, or the name has fewer than three parts.
std::string StageBuilder::LogLastPattern(float frogY) {
    if (patterns_Instant_.empty()) return {};
    float y = frogY;
    size_t n = patterns_Instant_.size();
    int pick = -1;
    // Each band also requires that many patterns, and otherwise falls through to a lower one: at
    // height 250 with two patterns placed, the pick is index 1.
    if (y > 230 && n >= 4) pick = 3;
    else if (y > 160 && n >= 3) pick = 2;
    else if (y > 90 && n >= 2) pick = 1;
    else if (y > 20) pick = 0;
    if (pick < 0) return {};
    std::string name = patterns_Instant_[pick]->name;
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs one step past the end so that the last part, which has no underscore after it, is
    // stored too.
    for (size_t k = 0; k <= name.size(); ++k)
        if (k == name.size() || name[k] == '_') {
            pieces.push_back(name.substr(start, k - start));
            start = k + 1;
        }
    if (pieces.size() < 3) return {};
    lastFailKey_ = "Pattern_fail_" + pieces[1] + "_" + pieces[2];
    return lastFailKey_;
}

}  // namespace plimo
