#pragma once
// Small pieces of progress that are not in the save file: daily allowances
// that refill when the local day changes, countdowns in seconds that keep
// running while the game is closed, and plain stored values, all addressed by
// TimeCtrlKey and all kept in the preference store. Allowances and countdowns
// are observable, so the texts that show them follow every change. One per
// game, reached through the context's slots (the game manager's StoredInt
// is the front the screens use).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Observable.h"

namespace host {
class Prefs;
}

namespace plimo {

enum class TimeCtrlKey : int32_t {
    RandomTrySkinCount = 0, RandomTrySkinCd = 1,
    TrySkin1 = 2, TrySkin2, TrySkin3, TrySkin4, TrySkin5, TrySkin6, TrySkin7, TrySkin8, TrySkin9, TrySkin10,
    TrySkin11, TrySkin12, TrySkin13, TrySkin14, TrySkin15, TrySkin16, TrySkin17, TrySkin18, TrySkin19, TrySkin20,
    TrySkin21, TrySkin22, TrySkin23, TrySkin24, TrySkin25, TrySkin26, TrySkin27,
    StageClearVideoProgress = 29, StageClearRewardSkin = 30, LowerUser = 31, ShopGetVideoCoinCount = 32,
    ShopGetVideoCoinCd = 33, PlayVideosCount = 34, EndlessBestStage = 35, EveryDayRateCount = 36, StoredNoAds = 37,
    NoAdsSalesSeconds = 38, StoredSpendStarCount = 39, StarBoxRewardSkin = 40, TrySkinCount = 41,
    StarFrogBoxGetBox = 42
};
constexpr int TIME_CTRL_KEY_COUNT = 43;
// The member's name, as the preference and remote keys spell it.
std::string_view Name(TimeCtrlKey k);
// TrySkin1 .. TrySkin27 by skin number.
TimeCtrlKey TrySkinKey(int skin);

// Local date and time as 100-nanosecond ticks since 0001-01-01 00:00:00, no
// time zone (the form "last_time_ticks" stores).
struct LocalDateTime {
    int64_t ticks = 0;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static LocalDateTime Now();
    static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    int DayOfYear() const;  // 1 .. 366
    int64_t DayNumber() const { return ticks / (TICKS_PER_SECOND * 86400); }  // whole days since year 1
    bool SameDate(const LocalDateTime& o) const { return DayNumber() == o.DayNumber(); }
    // The long date and time of an English-speaking device ("Wednesday,
    // December 23, 2026 9:36:44 AM"), and back.
    std::string FormatFull() const;
    static std::optional<LocalDateTime> ParseFull(const std::string& text);
};

struct DailyRefreshInt {
    TimeCtrlKey key;
    int32_t refreshValue;
};
struct DailyRefreshFloat {
    TimeCtrlKey key;
    float refreshValue;
};
struct Countdown {
    TimeCtrlKey key;
    int32_t allSeconds;
    bool isInitDefault;
};

class TimeController : public host::Component {
public:
    // ---- configuration (before the controller starts) ----
    std::vector<DailyRefreshInt> intDailyRefreshes = DefaultIntDailyRefreshes();
    std::vector<DailyRefreshFloat> floatDailyRefreshes;
    std::vector<Countdown> countdowns = DefaultCountdowns();
    bool isRunBackgroundInEditor = false;
    host::Prefs* prefs = nullptr;
    // The local clock; tests set their own.
    std::function<LocalDateTime()> now = [] { return LocalDateTime::Now(); };
    static std::vector<DailyRefreshInt> DefaultIntDailyRefreshes();
    static std::vector<Countdown> DefaultCountdowns();

    // ---- live values (a key that is not configured throws std::out_of_range) ----
    host::Observable<int>& GetIntDailyRefresh(TimeCtrlKey key);
    host::Observable<float>& GetFloatDailyRefresh(TimeCtrlKey key);
    host::Observable<int>& GetCountdown(TimeCtrlKey key);
    void StartCountdown(TimeCtrlKey key);
    int GetCountdownDefaultValue(TimeCtrlKey key);
    int GetIntDailyRefreshDefaultValue(TimeCtrlKey key);
    float GetFloatDailyRefreshDefaultValue(TimeCtrlKey key);
    void SetDefaultLoadData(const std::string* dataJson);
    static std::string GetCountdownStr(int cd);

    // ---- stored values ----
    int GetStoredIntData(TimeCtrlKey key, int defV = 0);
    void SetStoredIntData(TimeCtrlKey key, int value);
    float GetStoredFloatData(TimeCtrlKey key, float defV = 0);
    void SetStoredFloatData(TimeCtrlKey key, float value);
    std::string GetStoredStringData(TimeCtrlKey key, const std::string& defV = "");
    void SetStoredStringData(TimeCtrlKey key, const std::string& value);
    LocalDateTime GetRegisterDate();

    // ---- lifecycle ----
    void LoadTimerData();
    void SaveTimerData();
    void OnApplicationPause(bool paused);  // to the background saves, back loads
    void OnApplicationQuit() { SaveTimerData(); }
    bool IsConfigured(TimeCtrlKey key) const;
    // What a key holds now: the live value of an allowance or countdown, else
    // the stored integer (0 when never written).
    float CurrentValue(TimeCtrlKey key) const;

    void Awake() override;
    void Update() override;

private:
    void Refill();
    template <class Map>
    static auto& Find(Map& m, TimeCtrlKey key, const char* kind);

    std::map<TimeCtrlKey, std::unique_ptr<host::Observable<int>>> timerDailyRefreshIntDic;
    std::map<TimeCtrlKey, std::unique_ptr<host::Observable<float>>> timerDailyRefreshFloatDic;
    std::map<TimeCtrlKey, std::unique_ptr<host::Observable<int>>> timerCountdownDic;
    float tickInterval_ = 1;   // (game seconds) fixed at start from the time scale
    double tickClock_ = 0;     // game time into the current interval
    int64_t latestDay_ = -1;  // the latest local date seen (DayNumber); only a later one refills
};

}  // namespace plimo
