/*
 * Keeps the game's daily allowances, its countdowns and a set of plain stored values, all named by
 * TimeCtrlKey. Awake builds the live values from the configured lists and LoadTimerData then fills
 * them from the preferences; Update ticks the countdowns and refills the allowances at a new day,
 * and a pause saves everything. latestDay_, the latest date seen, links these paths, because a
 * refill normally needs a date beyond it. The configuration, the preferences and the now function
 * must be in place before Awake. Stored values skip the live maps and go straight to the
 * preferences.
 */
#include "flow/TimeController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "host/Clock.h"
#include "host/Log.h"
#include "host/Prefs.h"

namespace plimo {

// ---- keys -----------------------------------------------------------------------

std::string_view Name(TimeCtrlKey k) {
    // The position in this list is the enum value, so the order must match TimeCtrlKey: TrySkin1
    // is at index 2, right after the two RandomTrySkin names. The names also form the preference
    // keys and the member names of the remote defaults, so changing one loses the values saved
    // under it. Being static, the list keeps the returned views valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"RandomTrySkinCount", "RandomTrySkinCd"};
        for (int i = 1; i <= 27; ++i) n.push_back("TrySkin" + std::to_string(i));
        for (const char* s : {"StageClearVideoProgress", "StageClearRewardSkin", "LowerUser", "ShopGetVideoCoinCount",
                              "ShopGetVideoCoinCd", "PlayVideosCount", "EndlessBestStage", "EveryDayRateCount",
                              "StoredNoAds", "NoAdsSalesSeconds", "StoredSpendStarCount", "StarBoxRewardSkin",
                              "TrySkinCount", "StarFrogBoxGetBox"})
            n.push_back(s);
        return n;
    }();
    int i = static_cast<int>(k);
    return i >= 0 && i < TIME_CTRL_KEY_COUNT ? std::string_view(names[i]) : std::string_view("Unknown");
}

// Skins count from 1, so skin 5 gives TrySkin5. This needs the TrySkin keys to be consecutive, and
// the caller must stay within 1 to 27, as nothing is checked here.
TimeCtrlKey TrySkinKey(int skin) { return static_cast<TimeCtrlKey>(static_cast<int>(TimeCtrlKey::TrySkin1) + skin - 1); }

// ---- local date and time ----------------------------------------------------------

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and month lengths follow one
    // formula; January and February belong to the year before. 1970-01-01 becomes year 1969, which
    // is era 4, year 369 of it and day 306, giving 4 x 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Rounds down for negative years too, where plain division would round towards zero and make
    // yoe negative.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, through the same March-based years and eras of 146097 days.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives whole years. Day
    // 135080 of an era gives (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 are March to December, while 10 and 11 are January and February, which the
    // next line moves into the following calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Comes to 719162 and moves between the two day counts: ticks start at 0001-01-01, the calendar
// functions at 1970.
const int64_t kDaysToEpoch = -DaysFromCivil(1, 1, 1);  // days from 0001-01-01 to 1970-01-01
constexpr int64_t kTicksPerDay = LocalDateTime::TICKS_PER_SECOND * 86400;

const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* kMonths[] = {"January", "February", "March", "April", "May", "June",
                         "July", "August", "September", "October", "November", "December"};

// Accepts digits alone, so a sign, a space or an empty string is refused and v is left untouched.
bool ParseInt64(const std::string& s, int64_t& v) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::stoll(s);
    return true;
}

}  // namespace

// Does no range check: a day past the end of its month runs on into the next, so 31 February
// becomes 2 or 3 March. ParseFull depends on this to detect such dates.
LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysToEpoch;
    return {days * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * TICKS_PER_SECOND};
}

// Expects ticks of 0 or more, and drops any fraction of a second.
void LocalDateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    int64_t days = ticks / kTicksPerDay;
    int64_t secs = (ticks % kTicksPerDay) / TICKS_PER_SECOND;
    CivilFromDays(days - kDaysToEpoch, year, month, day);
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

// 1 January is day 1, so 1 March is day 60, or 61 in a leap year.
int LocalDateTime::DayOfYear() const {
    int y, m, d, h, mi, s;
    ToCivil(y, m, d, h, mi, s);
    return static_cast<int>(DayNumber() - FromCivil(y, 1, 1).DayNumber()) + 1;
}

// Stores the local wall clock with no zone, so DayNumber changes at local midnight. A
// daylight-saving change or a new time zone therefore shows as a jump in ticks.
LocalDateTime LocalDateTime::Now() {
    auto tp = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(tp.time_since_epoch()).count() % 1'000'000'000;
    LocalDateTime l = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec);
    // A tick is 100 nanoseconds. The remainder is negative for a clock before 1970 and then counts
    // as no fraction.
    l.ticks += (sub < 0 ? 0 : sub) / 100;
    return l;
}

// Writes text such as "Thursday, January 1, 1970 12:00:00 AM", which ParseFull reads back to the
// second. Hours 0 and 12 are both written as 12, told apart by AM and PM.
std::string LocalDateTime::FormatFull() const {
    int y, m, d, h, mi, s;
    ToCivil(y, m, d, h, mi, s);
    int weekday = static_cast<int>((DayNumber() + 1) % 7);  // 0001-01-01 was a Monday
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s, %s %d, %04d %d:%02d:%02d %s", kDays[weekday], kMonths[m - 1], d, y,
                  h % 12 == 0 ? 12 : h % 12, mi, s, h < 12 ? "AM" : "PM");
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseFull(const std::string& text) {
    char dayName[16] = {}, monthName[16] = {}, ampm[3] = {};
    int d = 0, y = 0, h = 0, mi = 0, s = 0, used = 0;
    // Eight fields must be read, and %n, which is not counted among them, must land on the end of
    // the text, so anything trailing is refused. The weekday has to be a word but is not compared
    // with the date.
    if (std::sscanf(text.c_str(), "%15[A-Za-z], %15[A-Za-z] %d, %d %d:%d:%d %2[APM]%n", dayName, monthName, &d, &y, &h,
                    &mi, &s, ampm, &used) != 8 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    int m = 0;
    for (int i = 0; i < 12; ++i)
        if (std::string_view(monthName) == kMonths[i]) m = i + 1;
    std::string_view ap(ampm);
    if (m == 0 || (ap != "AM" && ap != "PM") || y < 1 || y > 9999 || d < 1 || h < 1 || h > 12 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return std::nullopt;
    LocalDateTime l = FromCivil(y, m, 1);
    int y2, m2, d2, hh, mm, ss;
    // Converts the date there and back: an impossible day returns in the next month and so differs
    // from what was read.
    LocalDateTime check = FromCivil(y, m, d);
    check.ToCivil(y2, m2, d2, hh, mm, ss);
    if (m2 != m || d2 != d) return std::nullopt;  // 31 February and the like
    (void)l;
    // 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
    int hour24 = h % 12 + (ap == "PM" ? 12 : 0);
    return FromCivil(y, m, d, hour24, mi, s);
}

// ---- configuration ---------------------------------------------------------------

std::vector<DailyRefreshInt> TimeController::DefaultIntDailyRefreshes() {
    // Three random tries a day, one try of each skin, five coin videos and one
    // rating prompt; the per-skin tries (27) cover the random tries easily.
    std::vector<DailyRefreshInt> v{{TimeCtrlKey::RandomTrySkinCount, 3}};
    for (int s = 1; s <= 27; ++s) v.push_back({TrySkinKey(s), 1});
    v.push_back({TimeCtrlKey::ShopGetVideoCoinCount, 5});
    v.push_back({TimeCtrlKey::EveryDayRateCount, 1});
    return v;
}

std::vector<Countdown> TimeController::DefaultCountdowns() {
    // The lengths are in seconds, so 300 is five minutes. The false means a countdown starts at 0,
    // not running, until StartCountdown is called.
    return {{TimeCtrlKey::RandomTrySkinCd, 300, false},
            {TimeCtrlKey::LowerUser, 90, false},
            {TimeCtrlKey::ShopGetVideoCoinCd, 600, false}};
}

// ---- lifecycle -------------------------------------------------------------------

void TimeController::Awake() {
    // If a key is listed twice the first entry wins, as it does in the default value lookups. Each
    // value is allocated on its own, so a reference handed out by a getter stays good for as long
    // as its entry exists.
    for (const DailyRefreshInt& d : intDailyRefreshes)
        timerDailyRefreshIntDic.emplace(d.key, std::make_unique<host::Observable<int>>(d.refreshValue));
    for (const DailyRefreshFloat& d : floatDailyRefreshes)
        timerDailyRefreshFloatDic.emplace(d.key, std::make_unique<host::Observable<float>>(d.refreshValue));
    for (const Countdown& c : countdowns)
        timerCountdownDic.emplace(c.key, std::make_unique<host::Observable<int>>(c.isInitDefault ? c.allSeconds : 0));
    // The tick is as long as the time scale reads now (1 at start): one second of game time.
    tickInterval_ = ctx().clock->timeScale > 0 ? ctx().clock->timeScale : 1;
    // Has to follow the loops above, because loading fills only entries that already exist.
    LoadTimerData();
}

bool TimeController::IsConfigured(TimeCtrlKey key) const {
    return timerDailyRefreshIntDic.count(key) || timerDailyRefreshFloatDic.count(key) || timerCountdownDic.count(key);
}

// Reads a key of any kind without throwing: the live maps first, then the stored integer, then 0.
// The getters further down throw for a key that is not of their kind.
float TimeController::CurrentValue(TimeCtrlKey key) const {
    if (auto it = timerDailyRefreshIntDic.find(key); it != timerDailyRefreshIntDic.end()) return it->second->Value();
    if (auto it = timerDailyRefreshFloatDic.find(key); it != timerDailyRefreshFloatDic.end()) return it->second->Value();
    if (auto it = timerCountdownDic.find(key); it != timerCountdownDic.end()) return it->second->Value();
    return prefs ? prefs->GetInt("stored_" + std::string(Name(key)), 0) : 0;
}

// Throws std::out_of_range naming the key and the kind, so a mix-up between an allowance and a
// countdown shows at the first use.
template <class Map>
auto& TimeController::Find(Map& m, TimeCtrlKey key, const char* kind) {
    auto it = m.find(key);
    if (it == m.end()) throw std::out_of_range(std::string(Name(key)) + " is not a configured " + kind);
    return *it->second;
}

namespace {
// The latest local date the game has seen, as whole days: allowances refill
// only on a later date, so setting the clock back and forward again never
// refills them twice.
constexpr const char* LATEST_DAY_KEY = "latest_day_seen";
}  // namespace

// Runs at start and after each pause, and replaces the live values with the saved ones brought up
// to the present. Two things are worked out first: whether a new day refills the allowances, and
// how many seconds the countdowns missed.
void TimeController::LoadTimerData() {
    if (!prefs) return;
    LocalDateTime t = now();
    const int64_t today = t.DayNumber();
    // SaveTimerData writes this key each time, so its absence means there was no save. The date is
    // still noted, so that Update can notice midnight.
    if (!prefs->HasKey("last_day_of_year")) {  // nothing saved yet: the start values stand
        latestDay_ = std::max(latestDay_, today);
        return;
    }
    int64_t savedTicks = 0;
    bool ticksValid = ParseInt64(prefs->GetString("last_time_ticks"), savedTicks);
    if (!ticksValid) {
        // Damaged: counted as now, so nothing runs down, and written again.
        host::Log("Timers: last_time_ticks is damaged; counting it as now.");
        savedTicks = t.ticks;
        prefs->SetString("last_time_ticks", std::to_string(t.ticks));
    }
    // The latest date seen: the one stored, and at least the last save's (a
    // save from before the latest date was kept has only that).
    int64_t latest = -1;
    if (prefs->HasKey(LATEST_DAY_KEY)) {
        latest = prefs->GetInt(LATEST_DAY_KEY, -1);
        if (latest < 0) host::Log("Timers: ", LATEST_DAY_KEY, " is damaged; going by the last save's date.");
    }
    // Damaged ticks were replaced by the present moment above. Counting them here would make today
    // look already seen and block a refill that is due.
    if (ticksValid) latest = std::max(latest, LocalDateTime{savedTicks}.DayNumber());
    latest = std::max(latest, latestDay_);
    // Only a later date refills; with no date to go by (damaged preferences)
    // the day of the year decides, as it always did.
    bool refill = latest >= 0 ? today > latest : prefs->GetInt("last_day_of_year") != t.DayOfYear();
    // If day 100 was the latest seen, day 101 refills and becomes the latest. Setting the clock to
    // 99 and then to 101 again refills nothing.
    latestDay_ = std::max(latest, today);
    for (auto& [key, value] : timerDailyRefreshFloatDic) {
        std::string k = "daily_float_" + std::string(Name(key));
        // An allowance with no saved value, such as one newly added to the configuration, starts
        // from its default even on the same day.
        value->Set(!refill && prefs->HasKey(k) ? prefs->GetFloat(k) : GetFloatDailyRefreshDefaultValue(key));
    }
    for (auto& [key, value] : timerDailyRefreshIntDic) {
        std::string k = "daily_int_" + std::string(Name(key));
        value->Set(!refill && prefs->HasKey(k) ? prefs->GetInt(k) : GetIntDailyRefreshDefaultValue(key));
    }
    // A clock set back must not make countdowns grow.
    int64_t elapsedTicks = std::max<int64_t>(0, t.ticks - savedTicks);
    // Capped so that a very long absence stays within the range of an int.
    int64_t elapsed = std::min<int64_t>(elapsedTicks / LocalDateTime::TICKS_PER_SECOND, INT32_MAX);
    for (auto& [key, value] : timerCountdownDic) {
        // Time away counts in real seconds: 300 left and 120 away leaves 180, and 400 away leaves
        // 0. A countdown with no saved value counts as finished.
        int64_t remaining = prefs->GetInt("countdown_" + std::string(Name(key)), 0) - elapsed;
        value->Set(remaining <= 0 ? 0 : static_cast<int>(remaining));
    }
}

// The remaining seconds and last_time_ticks have to be written together, since loading subtracts
// the time passed since that moment. Saving one without the other would count time twice or not at
// all.
void TimeController::SaveTimerData() {
    if (!prefs) return;
    LocalDateTime t = now();
    // Takes the later of the two dates, so saving with the clock set back does not lower the
    // latest day.
    latestDay_ = std::max(latestDay_, t.DayNumber());
    prefs->SetString("last_time_ticks", std::to_string(t.ticks));
    prefs->SetInt("last_day_of_year", t.DayOfYear());
    prefs->SetInt(LATEST_DAY_KEY, static_cast<int>(latestDay_));
    for (auto& [key, value] : timerDailyRefreshFloatDic)
        prefs->SetFloat("daily_float_" + std::string(Name(key)), value->Value());
    for (auto& [key, value] : timerDailyRefreshIntDic)
        prefs->SetInt("daily_int_" + std::string(Name(key)), value->Value());
    for (auto& [key, value] : timerCountdownDic) prefs->SetInt("countdown_" + std::string(Name(key)), value->Value());
    prefs->Flush();
}

// Loading overwrites the live values, so the save at the pause is what carries the changes made
// since the last one.
void TimeController::OnApplicationPause(bool paused) {
    if (paused) SaveTimerData();
    else LoadTimerData();
}

// Covers the daily allowances alone; countdowns run on across midnight.
void TimeController::Refill() {
    for (auto& [key, value] : timerDailyRefreshFloatDic) value->Set(GetFloatDailyRefreshDefaultValue(key));
    for (auto& [key, value] : timerDailyRefreshIntDic) value->Set(GetIntDailyRefreshDefaultValue(key));
}

void TimeController::Update() {
    // Countdowns tick on the game clock: slower in slow motion, not at all while paused.
    tickClock_ += ctx().clock->DeltaTime();
    // (A small allowance: sixty frames of 1/60 s make a second.)
    if (tickClock_ >= tickInterval_ - 1e-6) {
        // Keeps the part of a second left over, so the ticks do not drift. The small allowance
        // above could leave it just below zero, hence the lower bound.
        tickClock_ = std::max(0.0, tickClock_ - tickInterval_);
        // One frame takes at most one second off a countdown: after a frame of 3.4 seconds one is
        // counted, and of the 2.4 left only 0.4 is kept.
        if (tickClock_ >= tickInterval_) tickClock_ = std::fmod(tickClock_, tickInterval_);
        for (auto& [key, value] : timerCountdownDic)
            if (value->Value() > 0) value->Set(value->Value() - 1);
    }
    // Past midnight with the game open: the new day's allowances now, as the
    // next start would give them (the next save then records the new day). A
    // clock set back waits for a date later than any seen.
    int64_t today = now().DayNumber();
    // A negative latestDay_ means no date is known yet, as when there are no preferences to load;
    // the first Update then records today without a refill.
    if (latestDay_ >= 0 && today > latestDay_) {
        host::Log("Timers: a new day; allowances refilled.");
        Refill();
    }
    latestDay_ = std::max(latestDay_, today);
}

// ---- live values -----------------------------------------------------------------

host::Observable<int>& TimeController::GetIntDailyRefresh(TimeCtrlKey key) {
    return Find(timerDailyRefreshIntDic, key, "daily integer");
}

host::Observable<float>& TimeController::GetFloatDailyRefresh(TimeCtrlKey key) {
    return Find(timerDailyRefreshFloatDic, key, "daily float");
}

host::Observable<int>& TimeController::GetCountdown(TimeCtrlKey key) {
    return Find(timerCountdownDic, key, "countdown");
}

// Starts again from the full length even if the countdown is still running, and throws if the key
// is not a configured countdown.
void TimeController::StartCountdown(TimeCtrlKey key) { GetCountdown(key).Set(GetCountdownDefaultValue(key)); }

// A default saved by SetDefaultLoadData goes before the configured length. The Find call is there
// for its check alone, so an unknown key throws instead of quietly giving 0.
int TimeController::GetCountdownDefaultValue(TimeCtrlKey key) {
    TimeController& tc = *this;
    Find(tc.timerCountdownDic, key, "countdown");
    std::string k = "countdown_" + std::string(Name(key)) + "_default";
    if (tc.prefs && tc.prefs->HasKey(k)) return tc.prefs->GetInt(k);
    for (const Countdown& c : tc.countdowns)
        if (c.key == key) return c.allSeconds;
    return 0;
}

// Same order as for countdowns: the saved remote default, then the configured value. Loading and
// Refill both take their numbers from here.
int TimeController::GetIntDailyRefreshDefaultValue(TimeCtrlKey key) {
    TimeController& tc = *this;
    Find(tc.timerDailyRefreshIntDic, key, "daily integer");
    std::string k = "daily_int_" + std::string(Name(key)) + "_default";
    if (tc.prefs && tc.prefs->HasKey(k)) return tc.prefs->GetInt(k);
    for (const DailyRefreshInt& d : tc.intDailyRefreshes)
        if (d.key == key) return d.refreshValue;
    return 0;
}

float TimeController::GetFloatDailyRefreshDefaultValue(TimeCtrlKey key) {
    TimeController& tc = *this;
    Find(tc.timerDailyRefreshFloatDic, key, "daily float");
    std::string k = "daily_float_" + std::string(Name(key)) + "_default";
    if (tc.prefs && tc.prefs->HasKey(k)) return tc.prefs->GetFloat(k);
    for (const DailyRefreshFloat& d : tc.floatDailyRefreshes)
        if (d.key == key) return d.refreshValue;
    return 0;
}

namespace {
// A member's value as text, parsed as the kind needs it.
std::optional<std::string> MemberText(const nlohmann::json& doc, std::string_view name) {
    auto it = doc.find(std::string(name));
    if (it == doc.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}
// The whole text must be a number that fits an int, so "12x" and "5.0" fail and leave v untouched.
// errno is cleared first because strtoll sets it on overflow but does not reset it.
bool ParseWhole(const std::string& s, int& v) {
    char* end = nullptr;
    errno = 0;
    long long x = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != 0 || errno || x < INT32_MIN || x > INT32_MAX) return false;
    v = static_cast<int>(x);
    return true;
}
bool ParseDecimal(const std::string& s, float& v) {
    char* end = nullptr;
    float x = std::strtof(s.c_str(), &end);
    // A value too large for a float comes back infinite and is refused here, as are the words inf
    // and nan.
    if (s.empty() || *end != 0 || !std::isfinite(x)) return false;
    v = x;
    return true;
}
}  // namespace

// Saves a default for each configured key, to be used at the next refill or countdown start; the
// live values do not change now. A member missing from the document saves the built-in value,
// replacing an earlier remote one. With no document, or one that is not a JSON object, the earlier
// defaults stay.
void TimeController::SetDefaultLoadData(const std::string* dataJson) {
    TimeController& tc = *this;
    if (!dataJson || !tc.prefs) return;
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // tests for.
    auto doc = nlohmann::json::parse(*dataJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    // A member that does not parse keeps its built-in value; the others still count.
    auto bad = [](TimeCtrlKey key, const std::string& text) {
        host::Log("Remote defaults: ", Name(key), " = '", text, "' is not a number of its kind; keeping the built-in value.");
    };
    for (const DailyRefreshFloat& d : tc.floatDailyRefreshes) {
        float v = d.refreshValue;
        if (auto t = MemberText(doc, Name(d.key)); t && !ParseDecimal(*t, v)) {
            bad(d.key, *t);
            v = d.refreshValue;
        }
        tc.prefs->SetFloat("daily_float_" + std::string(Name(d.key)) + "_default", v);
    }
    for (const DailyRefreshInt& d : tc.intDailyRefreshes) {
        int v = d.refreshValue;
        if (auto t = MemberText(doc, Name(d.key)); t && !ParseWhole(*t, v)) {
            bad(d.key, *t);
            v = d.refreshValue;
        }
        tc.prefs->SetInt("daily_int_" + std::string(Name(d.key)) + "_default", v);
    }
    for (const Countdown& c : tc.countdowns) {
        int v = c.allSeconds;
        if (auto t = MemberText(doc, Name(c.key)); t && !ParseWhole(*t, v)) {
            bad(c.key, *t);
            v = c.allSeconds;
        }
        tc.prefs->SetInt("countdown_" + std::string(Name(c.key)) + "_default", v);
    }
    tc.prefs->Flush();
}

// 125 seconds gives "02:05" and 3725 gives "1:02:05"; the hours appear only when there are some.
std::string TimeController::GetCountdownStr(int cd) {
    int hours = cd / 3600, rest = cd % 3600;
    int minutes = rest / 60, seconds = rest % 60;
    char buf[32];
    if (hours == 0) std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    else std::snprintf(buf, sizeof buf, "%d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

// ---- stored values ---------------------------------------------------------------

namespace {
// CurrentValue builds the same prefix by hand, so the two must stay alike.
std::string StoredKey(TimeCtrlKey key) { return "stored_" + std::string(Name(key)); }
}  // namespace

// Reads the preferences directly, so a live allowance or countdown under the same key is not seen
// here. Without preferences it returns the default.
int TimeController::GetStoredIntData(TimeCtrlKey key, int defV) {
    host::Prefs* p = prefs;
    return p ? p->GetInt(StoredKey(key), defV) : defV;
}
// Does not flush; a caller that needs the value on disk at once has to flush the preferences
// itself, as StarFrogReward does.
void TimeController::SetStoredIntData(TimeCtrlKey key, int value) {
    if (host::Prefs* p = prefs) p->SetInt(StoredKey(key), value);
}
float TimeController::GetStoredFloatData(TimeCtrlKey key, float defV) {
    host::Prefs* p = prefs;
    return p ? p->GetFloat(StoredKey(key), defV) : defV;
}
void TimeController::SetStoredFloatData(TimeCtrlKey key, float value) {
    if (host::Prefs* p = prefs) p->SetFloat(StoredKey(key), value);
}
std::string TimeController::GetStoredStringData(TimeCtrlKey key, const std::string& defV) {
    host::Prefs* p = prefs;
    return p ? p->GetString(StoredKey(key), defV) : defV;
}
void TimeController::SetStoredStringData(TimeCtrlKey key, const std::string& value) {
    if (host::Prefs* p = prefs) p->SetString(StoredKey(key), value);
}

// The first call fixes the date by saving the present moment, and later calls return what was
// saved. The text holds whole seconds, so the first result can differ from later ones by a
// fraction of a second. Without preferences each call returns the present.
LocalDateTime TimeController::GetRegisterDate() {
    TimeController& tc = *this;
    LocalDateTime t = tc.now();
    if (!tc.prefs) return t;
    if (tc.prefs->HasKey("register_game_date")) {
        if (auto parsed = LocalDateTime::ParseFull(tc.prefs->GetString("register_game_date"))) return *parsed;
        host::Log("Timers: register_game_date is damaged; counting the first launch as now.");
    }
    tc.prefs->SetString("register_game_date", t.FormatFull());
    tc.prefs->Flush();
    return t;
}

}  // namespace plimo
