// Stage assembly: the mix by stage number, the draw bags, the bottom slot,
// replays keeping their layout, the goal line, the failure report and a pool
// that cannot serve.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "flow/GameManager.h"
#include "host/Archive.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using PT = GameManager::PatternType;

// Builds stages through the game manager and checks which patterns land in which slot. The fixture
// starts a game and swaps its pools for plain named templates, so a placed pattern can be told by
// type and number alone. Most tests then run Build, which selects a stage, resets and places, and
// compare the counts, names, bag sizes or goal line that result. Builder state, such as bags and
// the last built stage, carries over from one build to the next within a test, so tests that need
// a new draw of the same stage first call ForgetBuiltStage.
struct AssemblyTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    // Owns the templates, since the pools are handed bare pointers. Fill only appends here, so
    // templates from an earlier Fill stay alive for the rest of the test.
    std::vector<std::unique_ptr<host::Object>> owned;

    void SetUp() override {
        test::Frames(*game, 2);
        Fill({{PT::EASY, 6}, {PT::NORMAL, 6}, {PT::HARD, 6}, {PT::FEVER, 6}, {PT::START, 10}});
    }
    // Replaces the shipped pools with plain templates named as the failure report expects.
    void Fill(const std::map<PT, int>& sizes) {
        // Clears all five types, including those absent from sizes, so a type left out ends up
        // with an empty pool and Fill({}) empties everything.
        for (int t = 0; t <= 4; ++t) gm.Builder().ClearPool(static_cast<PT>(t));
        for (auto [type, n] : sizes)
            for (int i = 1; i <= n; ++i) {
                char name[40];
                std::snprintf(name, sizeof name, "Pattern_%s_%02d", GameManager::TypeName(type), i);
                owned.push_back(host::Object::Template(name));
                gm.Builder().AddToPool(type, owned.back().get());
            }
    }
    // Returns how many patterns of each type were placed. A type that was not placed has no key at
    // all, so comparing whole maps also proves that nothing extra was placed.
    std::map<PT, int> Build(int stage) {
        gm.SetSelectedStage(stage);
        gm.ResetPatterns();
        gm.SetPatterns();
        std::map<PT, int> counts;
        for (auto& p : gm.PlacedPatterns()) ++counts[p.type];
        return counts;
    }
};

TEST_F(AssemblyTest, TheMixFollowsTheStageNumber) {
    using M = std::map<PT, int>;
    // The stages sit on both sides of each change in the mix, such as 15 and 16 or 120 and 121.
    // Two maps in a row mean that either mix is right for that stage.
    struct Case {
        int stage;
        std::vector<M> allowed;
    } cases[] = {
        {10, {M{{PT::START, 1}}}},
        {11, {M{{PT::FEVER, 1}, {PT::EASY, 1}}, M{{PT::FEVER, 1}, {PT::NORMAL, 1}}}},
        {15, {M{{PT::FEVER, 1}, {PT::EASY, 1}}, M{{PT::FEVER, 1}, {PT::NORMAL, 1}}}},
        {16, {M{{PT::EASY, 1}, {PT::NORMAL, 1}, {PT::FEVER, 1}}, M{{PT::EASY, 1}, {PT::FEVER, 2}}}},
        {30, {M{{PT::EASY, 1}, {PT::NORMAL, 1}, {PT::FEVER, 1}}, M{{PT::EASY, 1}, {PT::FEVER, 2}}}},
        {31, {M{{PT::EASY, 1}, {PT::NORMAL, 1}, {PT::FEVER, 2}}}},
        {40, {M{{PT::EASY, 1}, {PT::NORMAL, 1}, {PT::FEVER, 2}}}},
        {41, {M{{PT::FEVER, 2}, {PT::NORMAL, 1}, {PT::HARD, 1}}, M{{PT::FEVER, 2}, {PT::NORMAL, 2}}}},
        {80, {M{{PT::FEVER, 2}, {PT::NORMAL, 1}, {PT::HARD, 1}}, M{{PT::FEVER, 2}, {PT::NORMAL, 2}}}},
        {81, {M{{PT::NORMAL, 2}, {PT::HARD, 1}, {PT::FEVER, 1}}}},
        {120, {M{{PT::NORMAL, 2}, {PT::HARD, 1}, {PT::FEVER, 1}}}},
        {121, {M{{PT::NORMAL, 1}, {PT::HARD, 2}, {PT::FEVER, 1}}}},
        {255, {M{{PT::NORMAL, 1}, {PT::HARD, 2}, {PT::FEVER, 1}}}},
        {500, {M{{PT::NORMAL, 1}, {PT::HARD, 2}, {PT::FEVER, 1}}}},
    };
    for (auto& c : cases) {
        for (int run = 0; run < 6; ++run) {  // both sides of each coin show up
            // Without this the same stage number would count as a replay and keep its layout
            // instead of being drawn again.
            gm.Builder().ForgetBuiltStage();
            M got = Build(c.stage);
            bool ok = std::find(c.allowed.begin(), c.allowed.end(), got) != c.allowed.end();
            EXPECT_TRUE(ok) << "stage " << c.stage;
            int n = static_cast<int>(gm.PlacedPatterns().size());
            // Each slot is 70 high and the first begins at y 20. Stage 16 places three patterns,
            // so its line is at 20 + 70 * 3 = 230. Stage 10 places one pattern but its line still
            // stands two slots up, at 160.
            int goalSlot = c.stage < 11 ? 2 : n;
            EXPECT_FLOAT_EQ(gm.GoalLine()->Position().y, 20.0f + 70.0f * goalSlot) << "stage " << c.stage;
        }
    }
}

TEST_F(AssemblyTest, StartingStagesUseTheirOwnPattern) {
    Build(1);
    ASSERT_EQ(gm.PlacedPatterns().size(), 1u);
    EXPECT_EQ(gm.PlacedPatterns()[0].name, "Pattern_START_01");
    EXPECT_FALSE(gm.PlacedPatterns()[0].mirrored);
    Build(10);
    EXPECT_EQ(gm.PlacedPatterns()[0].name, "Pattern_START_10");
}

// Stage 35 places two FEVER patterns among four, so an unguarded shuffle would put one at the
// bottom about half the time; 60 builds make a lucky pass all but impossible.
TEST_F(AssemblyTest, TheBottomSlotNeverHoldsAFeverPatternWhenThereIsOne) {
    for (int i = 0; i < 60; ++i) {
        gm.Builder().ForgetBuiltStage();
        Build(35);
        ASSERT_FALSE(gm.PlacedPatterns().empty());
        EXPECT_NE(gm.PlacedPatterns()[0].type, PT::FEVER);
    }
}

TEST_F(AssemblyTest, BagsUseAPoolUpBeforeRepeatingAndLeftoversComeFirst) {
    // Three FEVER templates with two drawn per stage make the second draw straddle the end of the
    // bag: 3 - 2 leaves 1.
    Fill({{PT::EASY, 6}, {PT::NORMAL, 6}, {PT::HARD, 6}, {PT::FEVER, 3}});
    std::vector<std::string> fevers;
    auto drawFevers = [&] {
        gm.Builder().ForgetBuiltStage();
        Build(35);  // two FEVER a stage
        std::vector<std::string> got;
        for (auto& p : gm.PlacedPatterns())
            if (p.type == PT::FEVER) got.push_back(p.name);
        return got;
    };
    auto a = drawFevers();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(gm.Builder().Bag(PT::FEVER).size(), 1u);
    // Copied before the next draw, which changes the bag.
    std::string leftover = gm.Builder().Bag(PT::FEVER)[0]->name;
    auto b = drawFevers();  // needs 2, the bag holds 1: the leftover plus one from a full bag
    ASSERT_EQ(b.size(), 2u);
    // At least one, not exactly one: the refilled bag holds the leftover's template again, so the
    // second pick may repeat it.
    EXPECT_TRUE(std::count(b.begin(), b.end(), leftover) >= 1);
    std::set<std::string> firstThree{a[0], a[1], leftover};
    EXPECT_EQ(firstThree.size(), 3u);  // no repeat before the pool was used up
    // The refill puts in all three and one is taken, leaving two.
    EXPECT_EQ(gm.Builder().Bag(PT::FEVER).size(), 2u);
}

TEST_F(AssemblyTest, ReplayingAStageKeepsItsLayoutAndANewStageGetsAFreshOne) {
    gm.SetSelectedStage(20);
    gm.SetStateByIdx(1);
    test::Frames(*game, 1);
    auto first = gm.Builder().Instances();
    std::vector<uint64_t> ids;
    // Ids are kept because the objects may be gone once another stage is built, and a new object
    // could reuse an old address.
    for (host::Object* o : first) ids.push_back(o->Id());
    auto layout = gm.PlacedPatterns();
    ASSERT_FALSE(first.empty());
    gm.SetState(PlayerState::GAMEOVER);
    test::Frames(*game, 5);
    gm.SetStateByIdx(1);  // a retry of the same stage
    test::Frames(*game, 1);
    // The same pointers in the same order: a retry reuses the placed objects rather than building
    // equal ones.
    EXPECT_EQ(gm.Builder().Instances(), first);
    for (size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(gm.PlacedPatterns()[i].name, layout[i].name);
        EXPECT_EQ(gm.PlacedPatterns()[i].mirrored, layout[i].mirrored);
    }
    gm.SetSelectedStage(21);
    gm.SetStateByIdx(1);
    test::Frames(*game, 1);
    ASSERT_FALSE(gm.Builder().Instances().empty());
    for (host::Object* o : gm.Builder().Instances())
        EXPECT_EQ(std::count(ids.begin(), ids.end(), o->Id()), 0);  // all made anew
}

TEST_F(AssemblyTest, AnEmptyPoolIsSkippedWithALogLine) {
    Fill({{PT::NORMAL, 4}, {PT::FEVER, 4}});  // no HARD archive
    host::LogCapture cap;
    auto got = Build(121);
    EXPECT_TRUE(cap.Contains("the HARD pool is empty"));
    // Stage 121 asks for two HARD as well; they are dropped, and no other type fills their slots.
    EXPECT_EQ(got, (std::map<PT, int>{{PT::NORMAL, 1}, {PT::FEVER, 1}}));
    EXPECT_NE(gm.PlacedPatterns()[0].type, PT::FEVER);
    Fill({{PT::FEVER, 4}});  // nothing but fever: it still builds, fever at the bottom
    gm.Builder().ForgetBuiltStage();
    got = Build(35);
    EXPECT_EQ(got, (std::map<PT, int>{{PT::FEVER, 2}}));
}

// A pattern archive with damaged entries: each refused pattern is left out
// with a line naming its file and field, and the rest of the pool loads. A
// starting pattern keeps its stage's place, so a gap does not shift the
// stages after it: that stage plays its neighbour's pattern.
TEST_F(AssemblyTest, ARefusedPatternLeavesOutOnlyItselfAndStartingStagesKeepTheirPlaces) {
    // The damaged form gives startLeft a string where a boolean is needed, which is what gets the
    // pattern refused.
    auto pattern = [](const char* pool, int n, bool damaged) {
        char text[200];
        std::snprintf(text, sizeof text,
                      R"({"name": "Pattern_%s_%02d", "objects": [{"kind": "coin", "position": [0, 5]%s}]})", pool, n,
                      damaged ? R"(, "movers": {"horizontal": {"startLeft": "yes"}})" : "");
        char name[40];
        std::snprintf(name, sizeof name, "x/x_%02d.json", n);
        return host::ArchiveEntry{name, text};
    };
    std::string dir = test::Scratch("assembly-archives").string();
    auto write = [&](const char* file, const std::vector<host::ArchiveEntry>& entries) {
        std::string path = dir + "/" + file;
        EXPECT_TRUE(host::WriteFileAtomic(path, host::Archive::Write(entries)));
        return path;
    };
    std::vector<host::ArchiveEntry> start, easy;
    for (int i = 1; i <= 10; ++i) start.push_back(pattern("START", i, i == 1 || i == 4 || i == 5));
    for (int i = 1; i <= 4; ++i) easy.push_back(pattern("EASY", i, i == 2));
    Fill({});
    // Capturing starts before the archives load, because the refusals are logged during loading.
    host::LogCapture cap;
    gm.AddPatternsToList(write("start", start), PT::START);
    gm.AddPatternsToList(write("easy", easy), PT::EASY);
    EXPECT_TRUE(cap.Contains("x/x_04.json: objects[0].movers.horizontal.startLeft: must be true or false, not string"))
        << cap.Text();
    EXPECT_TRUE(cap.Contains("x/x_02.json: objects[0].movers.horizontal.startLeft")) << cap.Text();

    std::vector<std::string> easyNames;
    for (const host::Object* o : gm.Pool(PT::EASY)) easyNames.push_back(o->name);
    EXPECT_EQ(easyNames, (std::vector<std::string>{"Pattern_EASY_01", "Pattern_EASY_03", "Pattern_EASY_04"}));
    EXPECT_EQ(gm.Builder().Bag(PT::EASY).size(), 3u);

    // Stage 1 has no pattern before it and takes the next; 4 and 5 take 3's.
    const char* expected[] = {"02", "02", "03", "03", "03", "06", "07", "08", "09", "10"};
    // Ten places although only seven patterns were accepted, whereas the EASY pool closes up to
    // three.
    ASSERT_EQ(gm.Pool(PT::START).size(), 10u);
    for (int stage = 1; stage <= 10; ++stage) {
        Build(stage);
        ASSERT_EQ(gm.PlacedPatterns().size(), 1u) << "stage " << stage;
        EXPECT_EQ(gm.PlacedPatterns()[0].name, std::string("Pattern_START_") + expected[stage - 1]) << "stage " << stage;
    }
    EXPECT_TRUE(cap.Contains("stage 4 plays the starting pattern of stage 3 (Pattern_START_03)")) << cap.Text();
}

TEST_F(AssemblyTest, TheFailureReportNamesThePatternTheFrogDiedIn) {
    gm.Builder().ForgetBuiltStage();
    Build(121);  // four patterns
    ASSERT_EQ(gm.Builder().Instances().size(), 4u);
    struct Case {
        float y;
        int instance;  // -1: no report
    } cases[] = {{10, -1}, {20.5f, 0}, {90, 0}, {100, 1}, {160.5f, 2}, {229, 2}, {231, 3}};
    // Slot 0 spans y 20 to 90, and the shared edge at 90 still counts as the lower pattern. A
    // height of 160.5 lies just past 20 + 70 * 2, so it belongs to instance 2. Below 20 there is
    // no pattern, and the last key must stay as it was.
    for (auto& c : cases) {
        game->frog().object().SetPosition({0, c.y, 0});
        std::string before = gm.LastFailKey();
        gm.LogLastPattern();
        if (c.instance < 0) {
            EXPECT_EQ(gm.LastFailKey(), before) << "y " << c.y;
            continue;
        }
        // Cutting eight characters removes "Pattern_", so Pattern_HARD_02 is reported as
        // Pattern_fail_HARD_02.
        std::string name = gm.Builder().Instances()[c.instance]->name;  // Pattern_TYPE_NN
        EXPECT_EQ(gm.LastFailKey(), "Pattern_fail_" + name.substr(8)) << "y " << c.y;
    }
}

}  // namespace
}  // namespace plimo
