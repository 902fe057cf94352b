#pragma once
// The publisher's configuration service: a flat key-value document fetched at
// start-up and at every return to the foreground, kept in a cache for the
// life of the process (never saved), read key by key with "0" for a key it
// does not hold. Ad frequencies, the rating prompt and the timed values'
// defaults come from there, so a released build can be tuned.
//
// The service's address, the game id, the channel and the time-outs are
// settings (app/Settings); with no address the game asks nothing and plays on
// its built-in values, and the completion is never raised. One per game,
// reached through the context's slots; main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Net.h"

namespace host {
class Native;
class Prefs;
}

namespace plimo {

struct MireoBuildSetting;

enum class AndroidChannel : int32_t { TapTap = 0, HaoYou = 1, Migumigu = 2, C4399 = 3, HeMa = 4, OPPO = 5 };
std::string_view Name(AndroidChannel c);
std::optional<AndroidChannel> ParseAndroidChannel(std::string_view name);

struct VoskSettings {
    std::string configUrl;  // the service's base address (http or https); empty: no fetch
    // No build-setting asset carries these yet: they are settings too, with
    // the game's own name and the first channel as defaults.
    std::string gameId = "plimo";
    AndroidChannel channel = AndroidChannel::TapTap;
    // Whether a source named them; if not, the build's asset decides.
    bool gameIdSet = false, channelSet = false;
    double connectTimeout = 5;  // (s)
    double timeout = 10;        // (s) the whole fetch
};

// RFC 3986 percent-encoding: everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);

// A list of listeners raised in the order they were added; a listener may add
// or remove listeners while it runs (those take effect from the next raise).
class Listeners {
public:
    int Add(std::function<void()> fn);
    void Remove(int token);
    void Raise();
    size_t Count() const { return list_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> list_;
    int next_ = 1;
};

class VoskSDK {
public:
    static constexpr size_t MAX_DOCUMENT_BYTES = 1024 * 1024;

    VoskSDK(host::Net* net, VoskSettings settings);
    ~VoskSDK();  // a fetch in flight is cancelled: its completion never comes
    VoskSDK(const VoskSDK&) = delete;

    // Raised on the main thread after every attempted fetch, whatever came of it.
    Listeners OnJsonComplete;
    // Where "TTRegister" is kept (the registration event is sent once per
    // install); null: no registration.
    host::Prefs* prefs = nullptr;
    // The analytics SDKs' stand-ins, started with the first configuration (none: not started).
    class AnalyticsModify* analytics = nullptr;
    static constexpr const char* TT_REGISTER = "TTRegister";

    // The publisher's SDK on the phone: the class its static calls go to (a
    // build setting of the publisher's, named here once), and the scene
    // object its messages come back to.
    static constexpr const char* SDK_CLASS = "com.mireo.sdk.MireoSDKCommon";
    static constexpr const char* OBJECT_NAME = "VoskSDK";
    static constexpr const char* APPRAISE_RECEIVER = "AppraiseCompleteCallback";
    // The native side the SDK's calls go to and its messages come from; it
    // must outlive this object. Null: no native side (a smaller world), and
    // the calls only log.
    void SetNative(host::Native* native);

    // Opens the channel's store page for the game (the rating prompt's "rate
    // it"); `complete` runs, once, when the store reports the player back.
    // A later call before that report replaces the earlier action.
    void appraise(std::function<void()> complete);
    // The store's report (its message is empty and not read).
    void AppraiseCompleteCallback(const std::string& msg);
    std::function<void()> appraiseCompleteCallback;
    // The store application's package for the channel: HaoYou's own store,
    // TapTap's for every other channel.
    std::string StorePackage() const;

    // Whether the device has a network (the engine's native side); unset: it has.
    std::function<bool()> isInternetAvailable;

    // Starts a fetch unless the device has no network, no address is set or
    // one is already in flight.
    void RequestTarnJson();
    // The address a fetch asks: the base, "/capi/config?gameid=", the game id
    // percent-encoded, "&type=a".
    static std::string RequestUrl(const VoskSettings& s);

    std::string getConfigJsonData(const std::string& key) const;  // "0" when not cached
    std::string getConfigJson() const;  // the cache as one JSON object of strings

    // The keys the game reads, each with its fallback when the cache lacks it
    // or it does not parse. Texts ("umeng_key", "TTKey", "TTName", "rrr")
    // are read with getConfigJsonData, "0" when missing.
    int ConfigInt(const std::string& key, int fallback) const;  // a decimal 32-bit integer
    int StageInstalInterval() const;    // "stageInstalInterval"; 0 or missing means 3
    int EndlessInstalInterval() const;  // "endlessInstalInterval"; 0 or missing means 1
    int RateInterval() const;           // "rate_interval"; 0 (missing) switches the rating prompt off
    bool IsDebug() const;               // "isDebug" is 1
    // The channel's store page: "rate_url_haoyou" on HaoYou, else "rate_url_taptap".
    std::string RateUrl() const;
    // The build asset's rating switch: a channel that forbids asking for
    // ratings ships with it off. No asset (a smaller world): the asset's default, on.
    bool IsShowRate() const;
    const MireoBuildSetting* buildSetting = nullptr;

    // Coming back to the foreground fetches again.
    void OnApplicationPause(bool paused);

    AndroidChannel GetAndroidChannel() const { return settings_.channel; }
    // The device id: the Umeng SDK's on a phone; this build has none.
    std::string GetUmengId() const { return ""; }
    std::string GetUnicode() const { return GetUmengId(); }
    const std::string& GameId() const { return settings_.gameId; }
    const VoskSettings& Settings() const { return settings_; }

    // Reads one answer's body into the cache; true when it carried a
    // configuration ("errno" 100 and an "info" object).
    bool ReadDocument(const std::string& body);

    bool Fetched() const { return fetched_; }           // some fetch brought a configuration
    size_t CachedKeys() const { return voskJsonData.size(); }
    bool Fetching() const { return request_ != 0; }

private:
    void OnResponse(host::HttpResponse r);
    // The first completion: the publisher's platform and the analytics SDKs
    // start with the configuration's keys (native calls, phones only), then
    // the registration below, on every platform.
    void Vosk_Init();
    void DelayRegister();
    int initListener_ = 0;

    host::Net* net_;
    host::Native* native_ = nullptr;
    VoskSettings settings_;
    std::unordered_map<std::string, std::string> voskJsonData;  // the cache (a document holds thousands of keys)
    host::Net::RequestId request_ = 0;
    bool fetched_ = false;
};

}  // namespace plimo
