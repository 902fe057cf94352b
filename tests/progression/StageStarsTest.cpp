// The stages' star records on their own, over the preferences: a record only
// rises, the furthest clear opens the next stage and a replay opens none,
// the total counts what was reached, and damaged records are read soundly
// and said so.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "host/Log.h"
#include "host/Prefs.h"
#include "progression/StageStars.h"

namespace plimo {
namespace {

using Records = std::map<int, int>;  // stage -> stored record

void Store(host::Prefs& p, const Records& r) {
    for (const auto& e : r) p.SetInt(StageStars::Key(e.first), e.second);
}

TEST(StageStarsTest, AClearKeepsTheBestStarsAndOnlyTheFurthestOpensTheNext) {
    struct Case {
        const char* name;
        Records before;
        int currStage, cleared, stars;
        Records after;  // every record afterwards, over stages 1 to 12 and the last ones
        int currAfter;
    } cases[] = {
        {"the first clear of a new player", {}, 1, 1, 3, {{1, 3}, {2, 0}}, 2},
        {"a worse clear keeps the better", {{5, 3}, {6, 0}}, 6, 5, 2, {{5, 3}, {6, 0}}, 6},
        {"an equal clear changes nothing", {{5, 2}, {6, 0}}, 6, 5, 2, {{5, 2}, {6, 0}}, 6},
        {"a better clear of an old stage rises", {{4, 1}, {5, 0}}, 5, 4, 3, {{4, 3}, {5, 0}}, 5},
        {"a replay opens nothing", {{1, 1}, {2, 2}, {3, 0}}, 3, 1, 3, {{1, 3}, {2, 2}, {3, 0}}, 3},
        {"the furthest stage with its last life", {{1, 3}, {2, 0}}, 2, 2, 1, {{1, 3}, {2, 1}, {3, 0}}, 3},
        {"a stage picked past the furthest", {{1, 0}}, 1, 9, 2, {{1, 0}, {9, 2}, {10, 0}}, 10},
        {"the last stage opens nothing after it", {{3999, 0}}, 3999, 3999, 2, {{3999, 2}}, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Prefs prefs;
        Store(prefs, c.before);
        StageStars stars(&prefs);
        EXPECT_EQ(stars.RecordClear(c.cleared, c.stars, c.currStage), c.currAfter);
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3998, 3999}) {
            auto want = c.after.find(n);
            EXPECT_EQ(stars.GetStageStarCount(n), want == c.after.end() ? StageStars::LOCKED : want->second) << "stage " << n;
        }
        EXPECT_FALSE(prefs.HasKey("StageStar_4000"));
    }
}

TEST(StageStarsTest, RecordsOnlyRise) {
    host::Prefs prefs;
    StageStars stars(&prefs);
    struct Step {
        int count, record;  // written, then read back
    } steps[] = {{-1, -1}, {0, 0}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {3, 3}, {2, 3}};
    for (const Step& s : steps) {
        stars.SetStageStarCount(7, s.count);
        EXPECT_EQ(stars.GetStageStarCount(7), s.record) << "after writing " << s.count;
    }
    EXPECT_EQ(prefs.GetInt("StageStar_7", -9), 3);  // the key the game has always used
}

TEST(StageStarsTest, TheTotalCountsReachedStagesOnly) {
    struct Case {
        const char* name;
        Records records;
        int currStage, total;
    } cases[] = {
        {"a first launch", {}, 1, 0},
        {"stars up to the highest unlocked", {{1, 3}, {2, 2}, {3, 0}}, 3, 5},
        {"a locked record counts nothing", {{1, 3}, {2, -1}, {3, 1}}, 3, 4},
        {"records past the highest unlocked do not count", {{1, 3}, {2, 3}, {5, 3}}, 2, 6},
        {"nothing earned by the last stage", {}, 3999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Prefs prefs;
        Store(prefs, c.records);
        StageStars stars(&prefs);
        EXPECT_EQ(stars.GetAllStarCount(c.currStage), c.total);
    }
    host::Prefs prefs;
    StageStars stars(&prefs);
    for (int n = 1; n <= StageStars::STAGE_COUNT; ++n) stars.SetStageStarCount(n, 3);
    EXPECT_EQ(stars.GetAllStarCount(StageStars::STAGE_COUNT), 3 * 3999);
    EXPECT_EQ(stars.GetAllStarCount(StageStars::STAGE_COUNT + 1), 3 * 3999);  // after the last clear
}

TEST(StageStarsTest, OpeningTheListMarksEveryReachedStageUnlocked) {
    host::Prefs prefs;
    StageStars stars(&prefs);
    // A first launch: stage 1 has no record until the list is opened, and
    // no stars either way.
    EXPECT_FALSE(prefs.HasKey("StageStar_1"));
    EXPECT_EQ(stars.GetAllStarCount(1), 0);
    stars.UnlockReached(1);
    EXPECT_EQ(prefs.GetInt("StageStar_1", -9), 0);
    EXPECT_EQ(stars.GetAllStarCount(1), 0);
    // A save that reached stage 6 with records for some stages only.
    Store(prefs, {{2, 3}, {4, 1}});
    stars.UnlockReached(6);
    for (auto [n, want] : {std::pair{1, 0}, {2, 3}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {7, -1}})
        EXPECT_EQ(stars.GetStageStarCount(n), want) << "stage " << n;
}

TEST(StageStarsTest, ADamagedRecordReadsSoundlyAndIsReportedOnce) {
    struct Case {
        const char* name;
        std::function<void(host::Prefs&)> damage;
        int reads;        // the record as the game reads it
        int afterClear;   // after a clear with two stars
        const char* log;  // what the log says (empty: nothing)
    } cases[] = {
        {"too many stars", [](host::Prefs& p) { p.SetInt("StageStar_4", 99); }, 3, 3, "holds 99"},
        {"below locked", [](host::Prefs& p) { p.SetInt("StageStar_4", -7); }, -1, 2, "holds -7"},
        {"not a number", [](host::Prefs& p) { p.SetString("StageStar_4", "three"); }, -1, 2, "is not a number"},
        {"a sound record", [](host::Prefs& p) { p.SetInt("StageStar_4", 1); }, 1, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Prefs prefs;
        c.damage(prefs);
        StageStars stars(&prefs);
        host::LogCapture log;
        EXPECT_EQ(stars.GetStageStarCount(4), c.reads);
        EXPECT_EQ(stars.GetAllStarCount(4), std::max(0, c.reads));
        if (*c.log) {
            EXPECT_TRUE(log.Contains("StageStar_4")) << log.Text();
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        } else {
            EXPECT_EQ(log.Text(), "");
        }
        log.Clear();
        stars.GetStageStarCount(4);
        EXPECT_EQ(log.Text(), "") << "said once";
        // The stage's next clear mends a record that read low, and never lowers one.
        stars.RecordClear(4, 2, 5);
        EXPECT_EQ(stars.GetStageStarCount(4), c.afterClear);
    }
    // Stages outside the list keep no record.
    host::Prefs prefs;
    StageStars stars(&prefs);
    host::LogCapture log;
    stars.SetStageStarCount(0, 3);
    stars.SetStageStarCount(4000, 3);
    EXPECT_FALSE(prefs.HasKey("StageStar_0"));
    EXPECT_FALSE(prefs.HasKey("StageStar_4000"));
    EXPECT_TRUE(log.Contains("stage 4000")) << log.Text();
    EXPECT_EQ(stars.GetStageStarCount(-5), StageStars::LOCKED);
    // A count out of 0 to 3 is kept as the nearest count.
    stars.SetStageStarCount(3, 12);
    EXPECT_EQ(prefs.GetInt("StageStar_3", -9), 3);
}

}  // namespace
}  // namespace plimo
