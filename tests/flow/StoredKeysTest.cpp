// The names players' progress is kept under. They are written by the game's
// own operations and read back here by their literal names, so a constant
// renamed in the code (which would leave every player's stored value behind,
// unread) fails this table instead of reaching a release.

#include <gtest/gtest.h>

#include <filesystem>

#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/LanguageType.h"
#include "flow/RateModify.h"
#include "flow/TimeController.h"
#include "host/Prefs.h"
#include "progression/StageStars.h"
#include "services/AdSDK.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

TEST(StoredKeysTest, TheProgressIsKeptUnderTheNamesEarlierVersionsWrote) {
    const fs::path dir = test::Scratch("stored-keys") / "data";
    {
        auto g = test::MakeGame({.dataDir = dir.string()});
        test::Frames(*g, 2);
        GameManager& gm = g->gm();
        TimeController& timers = *g->engine().ctx.slots.Get<TimeController>();
        gm.SelectLanguage(static_cast<int>(LANGUAGE_TYPE::GERMAN));
        gm.SelectSkin(0);
        g->engine().ctx.slots.Get<StageStars>()->SetStageStarCount(2, 3);
        timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 1);
        timers.SetStoredIntData(TimeCtrlKey::StarBoxRewardSkin, 1);
        g->adSdk().SetShowSplash(false);
        g->Quit();  // the timed values are written as the game quits
        g->SettleDisk();
    }
    host::Prefs kept((dir / "prefs.sqlite").string());
    struct Key {
        const char* name;
        int value;  // INT_MIN: only that it is there
    };
    const int ANY = INT_MIN;
    const Key keys[] = {
        {"UserLanguage", static_cast<int>(LANGUAGE_TYPE::GERMAN)},
        {"UserSelectSkin", 0},
        {"StageStar_2", 3},
        {"stored_StoredNoAds", 1},
        {"stored_StarBoxRewardSkin", 1},
        {"IsShowMireoSplash", 0},
        // The timed values: the day's allowances, the countdowns, the clock.
        {"daily_int_RandomTrySkinCount", ANY},
        {"daily_int_ShopGetVideoCoinCount", ANY},
        {"daily_int_EveryDayRateCount", ANY},
        {"daily_int_TrySkin1", ANY},
        {"countdown_RandomTrySkinCd", ANY},
        {"countdown_ShopGetVideoCoinCd", ANY},
        {"last_day_of_year", ANY},
        {"latest_day_seen", ANY},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(kept.HasKey(k.name));
        if (k.value != ANY) {
            EXPECT_EQ(kept.GetInt(k.name, ANY), k.value);
        }
    }
    EXPECT_FALSE(kept.GetString("last_time_ticks").empty());
    EXPECT_FALSE(kept.GetString("register_game_date").empty());
    // Names only ever read or written on a later step (a tutorial, a rating):
    // the constants themselves, spelled as the stores hold them.
    EXPECT_STREQ(FreeSkinTutorial::STORED_FLAG, "FreeRandomSkinTutorial");
    EXPECT_STREQ(FreeSkinTutorial::GIFT_OWED, "FreeRandomSkinOwed");
    EXPECT_STREQ(RateModify::IS_RATED, "IsRated");
    EXPECT_STREQ(GameManager::GO_TO_ENDLESS_PAUSE_TIP, "GoToEndlessPauseTip");
    EXPECT_EQ(StageStars::Key(12), "StageStar_12");
}

}  // namespace
}  // namespace plimo
