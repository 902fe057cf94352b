#pragma once
// The front for analytics events: every event and key the game reports goes
// through here. On the phone the engine's analytics service and the
// publisher's SDKs receive them; on this machine they are appended as JSON
// lines to analytics.jsonl in the data directory, one object a line:
//   {"time": "2026-12-24T22:43:21.123Z", "event": "STAGE-enter", "data": {"stage": 1}}
//   {"time": "...", "key": "Open_PAUSE"}
// Lines are kept in memory and appended at the save points, when the game
// goes to the background or quits, and when a few have gathered, so no frame
// waits on the disk for an event. The file is kept under a bound; past it the
// file becomes analytics.jsonl.1 (replacing an older one) and a new one starts.
// Every line of the file is whole: an append the disk cut short is taken
// back, and a line left unfinished by an earlier run is dropped before the
// run's first append. Only a regular file of the game's own is written: a
// link, a pipe or a file with other names under the name is refused.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plimo {

enum class LogEventCategory : int32_t { UI = 0, ADS = 1, STAGE = 2, ENDLESS = 3 };
// The member name ("STAGE"); empty for a value outside the enumeration.
std::string_view Name(LogEventCategory c);

// The keys the screens and the run report (the key hook records them apart
// from the events): the screens opened, the continue button, a skin chosen
// ("Btn_SKIN_Select_07") and the pattern a run died in ("Pattern_fail_EASY_03").
namespace AnalyticsKey {
inline constexpr const char* OPEN_OPTION = "Open_OPTION";
inline constexpr const char* OPEN_PAUSE = "Open_PAUSE";
inline constexpr const char* OPEN_SELECT_STAGE = "Open_SELECT_STAGE";
inline constexpr const char* OPEN_SHOP = "Open_SHOP";
inline constexpr const char* OPEN_SKIN = "Open_SKIN";
inline constexpr const char* OPEN_SKIN_COIN = "Open_SKIN_COIN";
inline constexpr const char* WATCH_ADS_GAMEOVER = "WatchAds_Gameover";
std::string SkinSelect(int skin);  // "Btn_SKIN_Select_" and two digits
}  // namespace AnalyticsKey

class AnalyticsModify {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    // A session writes a few kilobytes; a megabyte keeps weeks of play.
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    // A line longer than this is refused: only a runaway parameter makes one,
    // and it would break the bound by itself.
    static constexpr size_t MAX_LINE_BYTES = 8192;
    // Lines kept in memory before they are appended without waiting for a save point.
    static constexpr size_t FLUSH_LINES = 16;

    // `path` empty: events are counted and logged, nothing is written (tests,
    // a run without a data directory).
    explicit AnalyticsModify(std::string path = {}, size_t maxBytes = MAX_FILE_BYTES);
    ~AnalyticsModify();  // appends what is still kept
    AnalyticsModify(const AnalyticsModify&) = delete;
    AnalyticsModify& operator=(const AnalyticsModify&) = delete;

    // The event "{category}-{title}" ("STAGE-enter"), with `data` (an object
    // from parameter name to value) or without. A parameter that cannot be
    // written (a number that is not finite, text that is not UTF-8) is left
    // out of the line; data that is not an object is left out whole. Either
    // is logged once.
    void LogEvent(LogEventCategory category, const std::string& title);
    void LogEvent(LogEventCategory category, const std::string& title, const nlohmann::json& data);
    // The key hook: a key the game reports ("Open_PAUSE"); on the phone it
    // records nothing, here it is a line with "key" instead of "event".
    void LogKey(const std::string& key);

    // The game's events, by where they come from.
    void StageEnter(int stage) { LogEvent(LogEventCategory::STAGE, "enter", {{"stage", stage}}); }
    void StageGameover(int stage, int heart) {
        LogEvent(LogEventCategory::STAGE, "gameover", {{"stage", stage}, {"heart", heart}});
    }
    void EndlessEnter(int floor) { LogEvent(LogEventCategory::ENDLESS, "enter", {{"floor", floor}}); }
    void EndlessGameover(int floor) { LogEvent(LogEventCategory::ENDLESS, "gameover", {{"floor", floor}}); }
    // The ad policy's: an interstitial asked for, a rewarded video asked for,
    // missing or watched to the end (`videoId`: "Revive-Endless", "StageClearReward" ...).
    void Interstitial(bool endless) {
        LogEvent(LogEventCategory::ADS, endless ? "interstitial_endless" : "interstitial_stage");
    }
    void RewardRequest(const std::string& videoId) { Reward("reward-request", videoId); }
    void RewardNoAd(const std::string& videoId) { Reward("reward-no_ad", videoId); }
    void RewardComplete(const std::string& videoId) { Reward("reward-complete", videoId); }
    // The star box panel opened with a box to open or without enough stars.
    void StarFrog(bool canOpen) { LogEvent(LogEventCategory::UI, canOpen ? "star_frog_open" : "star_frog_cannot"); }

    // The native analytics SDKs' start-ups, made once the remote configuration
    // has arrived. They exist on the phone only: here each leaves a log line
    // (the keys themselves stay out of the log).
    void InitUmeng(const std::string& appKey, const std::string& channel);
    void SetUmengLog(bool on);
    void InitTT(const std::string& ttKey, const std::string& channel, const std::string& ttName);

    // Appends the kept lines to the file now (save points, background, quit).
    void Flush();

    // For the dump and tests: events and keys reported this session, lines
    // appended to the file, lines still kept, the file ("" when none), the
    // name of the last event or key.
    int Events() const { return events_; }
    int Written() const { return written_; }
    size_t Pending() const { return pending_.size(); }
    const std::string& File() const { return path_; }
    const std::string& LastEvent() const { return last_; }

private:
    void Reward(const char* title, const std::string& videoId) {
        LogEvent(LogEventCategory::ADS, title, {{"video_id", videoId}});
    }
    void Write(const std::string& name, const nlohmann::json* data, bool isKey);
    // A log line for this problem, once a session.
    void WarnOnce(const std::string& what);
    // The file could not be written: the kept lines are dropped, said once
    // until a later flush succeeds.
    void Failed(const std::string& why);
    bool Rotate(std::string& why);
    // The file opened for an append (its size in fileBytes_), or -1 with why.
    int Open(std::string& why);

    std::string path_;
    size_t maxBytes_;
    std::vector<std::string> pending_;
    size_t fileBytes_ = 0;
    bool tailChecked_ = false;  // this run has looked at the file's end (see Open)
    bool failing_ = false;
    int events_ = 0;
    int written_ = 0;
    std::string last_;
    std::set<std::string> warned_;
};

}  // namespace plimo
