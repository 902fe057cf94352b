// Daily allowances, countdowns and stored values: what a player finds when
// the game is reopened (the same day, the next day, a year later, after the
// clock was set back), remote defaults, countdown texts, ticking on the game
// clock, the refill at midnight with the game open, and damaged preferences.

#include <gtest/gtest.h>

#include "flow/TimeController.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using K = TimeCtrlKey;

// The preferences are declared before the engine and so outlive it, which the controller needs
// since it holds a pointer to them. Each launch gets a new controller, and only the preferences
// and the test's clock carry over.
struct TimeControllerTest : ::testing::Test {
    host::Prefs prefs;  // in memory, shared by every "launch"
    // The preferences the next Launch will use. A test can point this at a store of its own.
    host::Prefs* store = &prefs;
    // The wall clock as the controller sees it. It stands still until a test moves it; running
    // frames doesn't change it.
    LocalDateTime clock = LocalDateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    std::unique_ptr<host::Engine> e;
    TimeController* tc = nullptr;

    // A fresh process: a new engine and controller over the same preferences.
    void Launch(std::vector<Countdown> countdowns = TimeController::DefaultCountdowns()) {
        // The controller belongs to the engine's scene, so the pointer is cleared before the
        // engine goes.
        tc = nullptr;
        e.reset();
        e = test::MakeEngine();
        host::Object& o = e->scene->Create("TimeController");
        tc = &o.AddComponent<TimeController>();
        // Preferences, countdowns and clock must be in place before FinishLoading, because the
        // controller restores its values from them as the scene comes up.
        tc->prefs = store;
        tc->countdowns = std::move(countdowns);
        // The lambda reads the member on each call, so a change of the clock reaches a running
        // controller without a new launch.
        tc->now = [this] { return clock; };
        e->scene->FinishLoading();
    }
    // The cast comes before the multiplication: a year is 31,536,000 seconds, and at ten million
    // ticks a second the product is far beyond 32 bits.
    void Later(int seconds) { clock.ticks += int64_t(seconds) * LocalDateTime::TICKS_PER_SECOND; }
    // Moves the game clock, at sixty frames to the second by default. Later moves the wall clock,
    // and neither touches the other.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e->Frame(dt, false);
    }
    int Daily(K k) { return tc->GetIntDailyRefresh(k).Value(); }
    int Cd(K k) { return tc->GetCountdown(k).Value(); }
    void TearDown() override { e.reset(); }
};

TEST_F(TimeControllerTest, FirstLaunchHoldsTheBuiltInValuesAndTheFirstSaveWritesThem) {
    // The last member says whether a first launch finds the countdown full. RandomTrySkinCd has it
    // set and starts at 300, while LowerUser starts at 0 in spite of its 90 seconds.
    Launch({{K::RandomTrySkinCd, 300, true}, {K::LowerUser, 90, false}, {K::ShopGetVideoCoinCd, 600, false}});
    EXPECT_EQ(Daily(K::RandomTrySkinCount), 3);
    EXPECT_EQ(Daily(K::TrySkin27), 1);
    EXPECT_EQ(Cd(K::RandomTrySkinCd), 300);  // starts full
    EXPECT_EQ(Cd(K::LowerUser), 0);
    // Launching and reading write no date; the first save does.
    EXPECT_FALSE(prefs.HasKey("last_day_of_year"));
    tc->SaveTimerData();
    for (const char* k : {"last_day_of_year", "last_time_ticks", "daily_int_RandomTrySkinCount", "daily_int_TrySkin13",
                          "countdown_LowerUser", "countdown_ShopGetVideoCoinCd"})
        EXPECT_TRUE(prefs.HasKey(k)) << k;
    // December 23 is day 365 - 8 = 357 of 2026, so days count from 1.
    EXPECT_EQ(prefs.GetInt("last_day_of_year"), 357);
    EXPECT_EQ(prefs.GetString("last_time_ticks"), std::to_string(clock.ticks));
    // The tries by skin allow at least the random tries of a day.
    int perSkin = 0;
    for (int s = 1; s <= 27; ++s) perSkin += Daily(TrySkinKey(s));
    EXPECT_GE(perSkin, Daily(K::RandomTrySkinCount));
}

// The cases share one set of preferences, so their order counts. The next day comes before the
// year later because a refill needs a date later than any seen; the other way round, the next day
// would already lie in the past.
TEST_F(TimeControllerTest, ReopeningFindsCountdownsRunDownAndAllowancesRefilledOnlyOnAnotherDate) {
    struct Case {
        const char* what;
        int secondsClosed;
        // The closed time is taken off and the result stops at 0: 250 - 100 = 150, but 80 - 100
        // gives 0. With the clock set back the elapsed time is negative and the countdown keeps
        // its 250.
        int countdownSaved, countdownAfter;
        bool refilled;
    } cases[] = {
        {"same day, 100 s", 100, 250, 150, false},
        {"same day, run out", 100, 80, 0, false},
        {"next day", 86400, 250, 0, true},
        {"a year later, same day of the year", 365 * 86400, 250, 0, true},
        {"clock set back an hour", -3600, 250, 250, false},
    };
    for (const Case& c : cases) {
        clock = LocalDateTime::FromCivil(2025, 6, 10, 12, 0, 0);
        Launch();
        // Written out for every case, because an earlier case may have left another value in the
        // shared preferences.
        tc->GetIntDailyRefresh(K::RandomTrySkinCount).Set(1);  // two tries spent
        tc->GetCountdown(K::ShopGetVideoCoinCd).Set(c.countdownSaved);
        // The save has to happen before the clock moves, so that it carries the time of closing.
        tc->OnApplicationQuit();
        Later(c.secondsClosed);
        Launch();
        EXPECT_EQ(Cd(K::ShopGetVideoCoinCd), c.countdownAfter) << c.what;
        EXPECT_EQ(Daily(K::RandomTrySkinCount), c.refilled ? 3 : 1) << c.what;
    }
}

// The clock moved back and forth, across starts and with the game open: the
// allowances refill only on a date later than every date seen before.
TEST_F(TimeControllerTest, OnlyADateLaterThanAnySeenRefills) {
    enum How { RESTART, OPEN, RESTART_WITH_AN_OLD_SAVE };
    struct Step {
        int day;  // days from the first start
        How how;  // the game closed and started again, or left open
        // The count is set to 1 before each step, so a refill shows as 3 and its absence as 1.
        bool refilled;
    };
    // Traced for the fourth case: day 1 is new and refills, day 0 is older, day 1 has been seen by
    // now, and day 2 is new again, so it refills.
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"back a day", {{-1, RESTART, false}}},
        {"back a day, then forward to the day seen", {{-1, RESTART, false}, {0, RESTART, false}}},
        {"back a day, then on to the next", {{-1, RESTART, false}, {1, RESTART, true}}},
        {"forward a day, back, forward again",
         {{1, RESTART, true}, {0, RESTART, false}, {1, RESTART, false}, {2, RESTART, true}}},
        {"back a year, then forward again", {{-365, RESTART, false}, {0, RESTART, false}}},
        {"back and forth with the game open",
         {{-1, OPEN, false}, {0, OPEN, false}, {1, OPEN, true}, {0, OPEN, false}, {1, OPEN, false}, {2, OPEN, true}}},
        {"back with the game open, forward at the next start", {{-1, OPEN, false}, {0, RESTART, false}}},
        {"forward with the game open, back and forward at the next starts",
         {{1, OPEN, true}, {0, RESTART, false}, {1, RESTART, false}}},
        // Preferences written before the latest date was kept go by the last save's date.
        {"an older save, back a day", {{-1, RESTART_WITH_AN_OLD_SAVE, false}, {0, RESTART, false}}},
        {"an older save, the next day", {{1, RESTART_WITH_AN_OLD_SAVE, true}}},
    };
    const LocalDateTime first = LocalDateTime::FromCivil(2025, 6, 10, 12, 0, 0);
    for (const Case& c : cases) {
        host::Prefs fresh;  // each case from a first start
        // A store for each case keeps the latest day seen in one case from holding back the
        // refills of the next.
        store = &fresh;
        clock = first;
        Launch();
        tc->GetIntDailyRefresh(K::RandomTrySkinCount).Set(1);  // two of the three spent
        tc->SaveTimerData();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.how != OPEN) tc->OnApplicationQuit();
            // The key is removed after the quit that may write it and before the launch that reads
            // it, which leaves preferences without a latest day.
            if (s.how == RESTART_WITH_AN_OLD_SAVE) fresh.DeleteKey("latest_day_seen");
            // Days are counted from the first start and not from the step before, so a step of 0
            // is a return to the first date.
            clock.ticks = first.ticks + int64_t(s.day) * 86400 * LocalDateTime::TICKS_PER_SECOND;
            // With the game left open, a single frame must be enough for the controller to notice
            // the new date.
            if (s.how == OPEN) Frames(1);
            else Launch();
            EXPECT_EQ(Daily(K::RandomTrySkinCount), s.refilled ? 3 : 1) << c.what << ", step " << i;
            // The tries are spent again after every step; otherwise a count of 3 left from an
            // earlier refill would look like a new one.
            tc->GetIntDailyRefresh(K::RandomTrySkinCount).Set(1);
        }
        tc = nullptr;
        e.reset();  // before the case's preferences go
    }
}

TEST_F(TimeControllerTest, ARefillUsesTheRemoteValueAndComesAtMidnightWithTheGameOpen) {
    clock = LocalDateTime::FromCivil(2026, 3, 1, 23, 59, 50);
    Launch();
    // A remote number may come as text or as a plain number; both forms are taken.
    std::string doc = R"({"RandomTrySkinCount": "7", "ShopGetVideoCoinCd": 45})";
    tc->SetDefaultLoadData(&doc);
    EXPECT_EQ(Daily(K::RandomTrySkinCount), 3);  // live values wait for the refill
    EXPECT_EQ(tc->GetCountdownDefaultValue(K::ShopGetVideoCoinCd), 45);
    tc->StartCountdown(K::ShopGetVideoCoinCd);
    // Starting a countdown takes the remote 45 at once, unlike the daily value, which waits for
    // the next date.
    EXPECT_EQ(Cd(K::ShopGetVideoCoinCd), 45);
    tc->GetIntDailyRefresh(K::RandomTrySkinCount).Set(0);
    Frames(5);
    // Frames on the same date refill nothing, even though a new remote value is waiting.
    EXPECT_EQ(Daily(K::RandomTrySkinCount), 0);
    // From 23:59:50, fifteen seconds lead to 00:00:05 on March 2.
    Later(15);  // past midnight
    Frames(1);
    EXPECT_EQ(Daily(K::RandomTrySkinCount), 7);
    // A document without the key puts the built-in value back.
    std::string bare = "{}";
    tc->SetDefaultLoadData(&bare);
    EXPECT_EQ(tc->GetIntDailyRefreshDefaultValue(K::RandomTrySkinCount), 3);
    EXPECT_EQ(tc->GetCountdownDefaultValue(K::ShopGetVideoCoinCd), 600);
}

TEST_F(TimeControllerTest, ABadRemoteMemberKeepsItsBuiltInValueAndTheRestStillCount) {
    Launch();
    host::LogCapture log;
    // Text that is no number and text that is no whole number are both refused. Each refused
    // member falls back alone to its built-in value, 3 and 90, while the 4 and the 30 beside them
    // are taken.
    std::string doc = R"({"RandomTrySkinCount": "lots", "EveryDayRateCount": 4, "LowerUser": "1.5", "ShopGetVideoCoinCd": 30})";
    tc->SetDefaultLoadData(&doc);
    EXPECT_EQ(tc->GetIntDailyRefreshDefaultValue(K::RandomTrySkinCount), 3);
    EXPECT_EQ(tc->GetIntDailyRefreshDefaultValue(K::EveryDayRateCount), 4);
    EXPECT_EQ(tc->GetCountdownDefaultValue(K::LowerUser), 90);
    EXPECT_EQ(tc->GetCountdownDefaultValue(K::ShopGetVideoCoinCd), 30);
    EXPECT_TRUE(log.Contains("RandomTrySkinCount"));
    EXPECT_TRUE(log.Contains("LowerUser"));
    // One of these is no JSON, the other is JSON but not an object. Both leave the earlier values
    // standing, so the 4 survives, whereas an empty object would have put the built-in values
    // back.
    for (const char* junk : {"not json", "[1, 2]"}) {
        std::string s = junk;
        tc->SetDefaultLoadData(&s);  // ignored
    }
    tc->SetDefaultLoadData(nullptr);
    EXPECT_EQ(tc->GetIntDailyRefreshDefaultValue(K::EveryDayRateCount), 4);
}

TEST_F(TimeControllerTest, CountdownTextsTickingOnTheGameClockAndQuietEqualSets) {
    struct Text {
        int seconds;
        const char* text;
    } texts[] = {{0, "00:00"}, {59, "00:59"}, {307, "05:07"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    // Below an hour the text is minutes and seconds, two digits each; from 3600 on the hours come
    // in front without padding. 3725 is one hour and 125 seconds, thus 1:02:05.
    for (const Text& t : texts) EXPECT_EQ(TimeController::GetCountdownStr(t.seconds), t.text);

    Launch();
    tc->GetCountdown(K::LowerUser).Set(100);
    // The wall clock doesn't move in this test, so all the ticking seen here comes from the
    // frames.
    Frames(60 * 5);  // five seconds
    EXPECT_EQ(Cd(K::LowerUser), 95);
    e->clock.timeScale = 0.05f;  // aiming: one tick per twenty seconds
    // Twenty seconds at a scale of 0.05 are one second of game time, so the countdown loses 1,
    // from 95 to 94.
    Frames(60 * 20);
    EXPECT_EQ(Cd(K::LowerUser), 94);
    e->clock.timeScale = 0;
    Frames(60 * 5);
    EXPECT_EQ(Cd(K::LowerUser), 94);

    int heard = 0;
    auto& tries = tc->GetIntDailyRefresh(K::RandomTrySkinCount);
    // Subscribing delivers the current value at once, which is the one call counted below. Setting
    // the same value again must not add a second.
    tries.Subscribe([&](const int&) { ++heard; });
    tries.Set(tries.Value());
    EXPECT_EQ(heard, 1);  // only the delivery on subscribing
    // Asking for a key of the wrong kind throws instead of making a new entry: StoredNoAds is no
    // daily allowance, and RandomTrySkinCount is no countdown.
    EXPECT_THROW(tc->GetIntDailyRefresh(K::StoredNoAds), std::out_of_range);
    EXPECT_THROW(tc->GetCountdown(K::RandomTrySkinCount), std::out_of_range);
}

TEST_F(TimeControllerTest, DamagedDatesCountAsNowAndAreWrittenAgain) {
    clock = LocalDateTime::FromCivil(2026, 12, 23, 9, 36, 44);
    Launch();
    // The first call stores the date, and later calls read it back. The reading 5000 seconds on
    // therefore still gives the first date.
    LocalDateTime first = tc->GetRegisterDate();
    EXPECT_EQ(prefs.GetString("register_game_date"), "Wednesday, December 23, 2026 9:36:44 AM");
    Later(5000);
    EXPECT_EQ(tc->GetRegisterDate().ticks, first.ticks);  // written once, read back
    tc->GetCountdown(K::LowerUser).Set(70);
    tc->SaveTimerData();
    // The damage is done after the save, which would otherwise write a good value over it.
    prefs.SetString("last_time_ticks", "yesterday-ish");
    prefs.SetString("register_game_date", "31 Febtember");
    Later(30);
    host::LogCapture log;
    Launch();
    // An unreadable time counts as now, so no time has passed and 70 stays 70, not 70 - 30 = 40.
    EXPECT_EQ(Cd(K::LowerUser), 70);  // nothing ran down
    EXPECT_EQ(prefs.GetString("last_time_ticks"), std::to_string(clock.ticks));
    // The damaged register date can't be recovered; the current time takes its place and is stored
    // in the readable format.
    EXPECT_EQ(tc->GetRegisterDate().ticks, clock.ticks);
    EXPECT_TRUE(LocalDateTime::ParseFull(prefs.GetString("register_game_date")).has_value());
    EXPECT_TRUE(log.Contains("last_time_ticks"));
    EXPECT_TRUE(log.Contains("register_game_date"));
}

TEST(LocalDateTimeTest, CivilDatesTicksAndTheLongFormatAgree) {
    struct Case {
        int y, m, d, h, mi, s;
        // The year's day counts from 1 and knows leap years: February 29 is 31 + 29 = 60, and the
        // last day is 365 in 2026 but 366 in 2028.
        int dayOfYear;
        const char* full;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 1, "Monday, January 1, 0001 12:00:00 AM"},
        {2024, 2, 29, 13, 5, 9, 60, "Thursday, February 29, 2024 1:05:09 PM"},
        {2026, 12, 31, 23, 59, 59, 365, "Thursday, December 31, 2026 11:59:59 PM"},
        {2028, 12, 31, 12, 0, 0, 366, "Sunday, December 31, 2028 12:00:00 PM"},
    };
    for (const Case& c : cases) {
        LocalDateTime t = LocalDateTime::FromCivil(c.y, c.m, c.d, c.h, c.mi, c.s);
        int y, m, d, h, mi, s;
        t.ToCivil(y, m, d, h, mi, s);
        EXPECT_EQ(std::tie(y, m, d, h, mi, s), std::tie(c.y, c.m, c.d, c.h, c.mi, c.s));
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.full;
        // Midnight is written as 12 AM and noon as 12 PM, and the year has four digits even for
        // year 1.
        EXPECT_EQ(t.FormatFull(), c.full);
        auto back = LocalDateTime::ParseFull(c.full);
        ASSERT_TRUE(back.has_value()) << c.full;
        // The long format keeps whole seconds, so a date without a fraction of a second comes back
        // to the very same tick.
        EXPECT_EQ(back->ticks, t.ticks);
    }
    // 0001-01-01 is tick 0; a day is 864e9 ticks.
    EXPECT_EQ(LocalDateTime::FromCivil(1, 1, 2).ticks, 864'000'000'000LL);
    // Parsing has to refuse dates that don't exist, such as February 30 even in the leap year
    // 2020, an hour of 13 beside PM, an unknown month, and a good date with text after it.
    for (const char* bad : {"", "Monday, January 32, 2020 1:00:00 AM", "Monday, Smarch 1, 2020 1:00:00 AM",
                            "Monday, February 30, 2020 1:00:00 AM", "Monday, January 1, 2020 13:00:00 PM",
                            "Monday, January 1, 2020 1:00:00 AM and more"})
        EXPECT_FALSE(LocalDateTime::ParseFull(bad).has_value()) << bad;
}

}  // namespace
}  // namespace plimo
