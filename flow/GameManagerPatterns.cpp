// The game manager's stage assembly: pattern pools from the packed archives,
// the draw bags that use each pool up before repeating, the mix by stage
// number, mirroring, and the goal line above the last slot.

#include <algorithm>

#include "flow/GameManager.h"
#include "host/Archive.h"
#include "host/Drawable.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "playfield/Frog.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"

namespace plimo {

using PT = GameManager::PatternType;

const char* GameManager::TypeName(PatternType t) {
    switch (t) {
        case PT::EASY: return "EASY";
        case PT::NORMAL: return "NORMAL";
        case PT::HARD: return "HARD";
        case PT::FEVER: return "FEVER";
        case PT::START: return "START";
    }
    return "EASY";
}

std::vector<const host::Object*>& GameManager::Pool(PatternType t) {
    switch (t) {
        case PT::EASY: return patterns_easy;
        case PT::NORMAL: return patterns_normal;
        case PT::HARD: return patterns_hard;
        case PT::FEVER: return patterns_fever;
        default: return patterns_start;
    }
}

void GameManager::AddPatternsFromAssetBundles() {
    std::string commonPath = GetBuildStreamingAssetsPath() + "/assetbundle/pattern/";
    const std::pair<PT, const char*> pools[] = {
        {PT::EASY, "easy"}, {PT::NORMAL, "normal"}, {PT::HARD, "hard"}, {PT::FEVER, "fever"}, {PT::START, "start"}};
    for (auto [type, file] : pools) AddPatternsToList(commonPath + file, type);
}

void GameManager::AddPatternsToList(const std::string& path, PatternType type) {
    host::Archive archive;
    std::string error;
    if (!host::Archive::Load(path, archive, error)) {
        host::Log("Patterns: ", error, "; the ", TypeName(type), " pool keeps what it had (", Pool(type).size(), ").");
        return;
    }
    auto& pool = Pool(type);
    const size_t first = pool.size();
    for (const host::ArchiveEntry& e : archive.entries) {
        PatternLoadResult r = LoadPattern(e.data, e.name, patternKit);
        if (!r.templ) {
            host::Log("Patterns: ", r.error, "; left out of the ", TypeName(type), " pool.");
            // A starting pattern belongs to its stage: its place is kept, so
            // the stages after it keep theirs.
            if (type == PT::START) pool.push_back(nullptr);
            continue;
        }
        pool.push_back(r.templ.get());
        templates_.push_back(std::move(r.templ));
    }
    if (type == PT::START) FillStartGaps(first);
    if (type != PT::START) {
        auto& bag = unusedPatterns[type];
        bag.insert(bag.end(), pool.begin(), pool.end());
    }
}

void GameManager::FillStartGaps(size_t first) {
    // The stage of a refused starting pattern plays its neighbour's: the one
    // before it, or the next one for the first stage.
    for (size_t i = first; i < patterns_start.size(); ++i) {
        if (patterns_start[i]) continue;
        const host::Object* stand = nullptr;
        size_t from = 0;
        for (size_t k = i; k-- > first && !stand;) stand = patterns_start[k], from = k;
        for (size_t k = i + 1; k < patterns_start.size() && !stand; ++k) stand = patterns_start[k], from = k;
        if (!stand) return;  // nothing in the archive loaded: SetPatterns says so per stage
        patterns_start[i] = stand;
        host::Log("Patterns: stage ", i + 1, " plays the starting pattern of stage ", from + 1, " (", stand->name, ").");
    }
}

void GameManager::ResetPatterns() {
    if (SelectedStage() == prevStage && !IsEndlessMode()) return;
    for (host::Object* o : patterns_Instant)
        if (o) object().scene()->Destroy(*o);
    patterns_Instant.clear();
    placed_.clear();
}

void GameManager::SelectPattern(std::vector<const host::Object*>& selected, PatternType type) {
    auto& bag = unusedPatterns[type];
    if (bag.empty()) return;
    int i = ctx().random->Range(0, static_cast<int>(bag.size()));
    selected.push_back(bag[i]);
    bag.erase(bag.begin() + i);
}

void GameManager::Place(const host::Object& templ, PatternType type, int slot, bool mirrored) {
    if (slot >= static_cast<int>(patternLayout.size()) || !patternLayout[slot]) {
        host::Log("Patterns: no slot ", slot, " for ", templ.name, ".");
        return;
    }
    host::Object& inst = object().scene()->Instantiate(templ, patternLayout[slot]);
    if (mirrored) inst.transform().localScale = INVERSED_SCALE_X;
    // Pictures of pieces are drawn on first use; a stage draws its own while
    // it is being set up, not in the middle of the climb.
    std::vector<host::SpriteRenderer*> sprites;
    inst.GetComponentsInChildren(sprites, true);
    for (host::SpriteRenderer* sr : sprites)
        if (sr->texture) sr->texture->Realize();
    patterns_Instant.push_back(&inst);
    placed_.push_back({templ.name, type, slot, mirrored});
}

void GameManager::SetPatterns() {
    if (SelectedStage() == prevStage && !IsEndlessMode()) return;
    prevStage = SelectedStage();
    int s = SelectedStage();
    auto goalAt = [this](int slot) {
        if (goalLine && slot < static_cast<int>(patternLayout.size()) && patternLayout[slot])
            goalLine->SetPosition(patternLayout[slot]->Position());
    };
    if (s < PATTERN_COMBI_boundary[0]) {
        if (s >= 1 && s <= static_cast<int>(patterns_start.size()) && patterns_start[s - 1])
            Place(*patterns_start[s - 1], PT::START, 0, false);
        else
            host::Log("Patterns: no starting pattern for stage ", s, ".");
        goalAt(2);  // a starting pattern fills two slots
        return;
    }
    host::Random& rnd = *ctx().random;
    auto coin = [&rnd] { return rnd.Range(0, 2); };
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
        const auto& pool = Pool(type);
        if (pool.empty()) {
            // A pool whose archive was missing or empty cannot serve: build from the others.
            host::Log("Patterns: the ", TypeName(type), " pool is empty; ", counts[t], " pattern(s) left out of stage ", s, ".");
            continue;
        }
        auto& bag = unusedPatterns[type];
        int need = counts[t] - static_cast<int>(bag.size());
        if (need > 0) {
            // The leftovers come first, the rest from the refilled bag.
            selected.insert(selected.end(), bag.begin(), bag.end());
            bag.assign(pool.begin(), pool.end());
            for (int k = 0; k < need; ++k) SelectPattern(selected, type);
        } else {
            for (int k = 0; k < counts[t]; ++k) SelectPattern(selected, type);
        }
    }

    auto isFever = [this](const host::Object* o) {
        return std::find(patterns_fever.begin(), patterns_fever.end(), o) != patterns_fever.end();
    };
    auto typeOf = [this](const host::Object* o) {
        for (int t = 0; t < PATTERN_TYPE_COUNT; ++t) {
            const auto& pool = Pool(static_cast<PT>(t));
            if (std::find(pool.begin(), pool.end(), o) != pool.end()) return static_cast<PT>(t);
        }
        return PT::EASY;
    };
    bool hasFever = fever > 0;
    int slot = 0;
    while (!selected.empty()) {
        int i = rnd.Range(0, static_cast<int>(selected.size()));
        // The bottom slot never holds a fever pattern when the stage has one,
        // as long as something else was drawn to take its place.
        bool otherThanFever = std::any_of(selected.begin(), selected.end(), [&](auto* o) { return !isFever(o); });
        while (slot == 0 && hasFever && otherThanFever && isFever(selected[i]))
            i = rnd.Range(0, static_cast<int>(selected.size()));
        const host::Object* templ = selected[i];
        bool mirrored = coin() == 0;
        Place(*templ, typeOf(templ), slot, mirrored);
        selected.erase(selected.begin() + i);
        ++slot;
    }
    goalAt(slot);
}

void GameManager::LogLastPattern() {
    if (patterns_Instant.empty() || !frog) return;
    float y = frog->object().Position().y;
    size_t n = patterns_Instant.size();
    int pick = -1;
    if (y > 230 && n >= 4) pick = 3;
    else if (y > 160 && n >= 3) pick = 2;
    else if (y > 90 && n >= 2) pick = 1;
    else if (y > 20) pick = 0;
    if (pick < 0) return;
    std::string name = patterns_Instant[pick]->name;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t k = 0; k <= name.size(); ++k)
        if (k == name.size() || name[k] == '_') {
            pieces.push_back(name.substr(start, k - start));
            start = k + 1;
        }
    if (pieces.size() < 3) return;
    lastFailKey_ = "Pattern_fail_" + pieces[1] + "_" + pieces[2];
    host::Log("Event key ", lastFailKey_);
}



}  // namespace plimo
