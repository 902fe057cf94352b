#include "services/VoskSDK.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/Native.h"
#include "host/Prefs.h"
#include "services/AnalyticsModify.h"

namespace plimo {

namespace {
constexpr const char* CHANNEL_NAMES[] = {"TapTap", "HaoYou", "Migumigu", "C4399", "HeMa", "OPPO"};
}

std::string_view Name(AndroidChannel c) {
    auto i = static_cast<size_t>(c);
    return i < std::size(CHANNEL_NAMES) ? CHANNEL_NAMES[i] : "TapTap";
}

std::optional<AndroidChannel> ParseAndroidChannel(std::string_view name) {
    for (size_t i = 0; i < std::size(CHANNEL_NAMES); ++i)
        if (name == CHANNEL_NAMES[i]) return static_cast<AndroidChannel>(i);
    return std::nullopt;
}

std::string PercentEncode(std::string_view text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

int Listeners::Add(std::function<void()> fn) {
    list_.emplace_back(next_, std::move(fn));
    return next_++;
}

void Listeners::Remove(int token) {
    for (auto it = list_.begin(); it != list_.end(); ++it)
        if (it->first == token) {
            list_.erase(it);
            return;
        }
}

void Listeners::Raise() {
    // A copy: a listener that removes itself or another must not pull the
    // list from under this loop; one removed during the raise is skipped.
    auto copy = list_;
    for (auto& entry : copy) {
        bool still = false;
        for (auto& e : list_) still = still || e.first == entry.first;
        if (still) entry.second();
    }
}

VoskSDK::VoskSDK(host::Net* net, VoskSettings settings) : net_(net), settings_(std::move(settings)) {
    // Runs once per process: it takes itself off before it runs.
    initListener_ = OnJsonComplete.Add([this] {
        OnJsonComplete.Remove(initListener_);
        Vosk_Init();
    });
    if (settings_.configUrl.empty())
        host::Log("Remote configuration: no service address set; the game plays on its built-in values.");
}

VoskSDK::~VoskSDK() {
    if (request_ && net_) net_->Cancel(request_);
    SetNative(nullptr);  // a report still on its way finds nobody, rather than a destroyed object
}

void VoskSDK::SetNative(host::Native* native) {
    if (native_) native_->StopReceiving(OBJECT_NAME, APPRAISE_RECEIVER);
    native_ = native;
    if (native_)
        native_->Receive(OBJECT_NAME, APPRAISE_RECEIVER, [this](const std::string& msg) { AppraiseCompleteCallback(msg); });
}

std::string VoskSDK::StorePackage() const {
    return settings_.channel == AndroidChannel::HaoYou ? "com.xmcy.hykb" : "com.taptap";
}

void VoskSDK::appraise(std::function<void()> complete) {
    appraiseCompleteCallback = std::move(complete);
    if (!native_) {
        host::Log("Rating: no native side; the store page is not opened.");
        return;
    }
    native_->CallStatic(SDK_CLASS, "toolAppraise",
                        {StorePackage(), RateUrl(), std::string(OBJECT_NAME), std::string(APPRAISE_RECEIVER)});
}

void VoskSDK::AppraiseCompleteCallback(const std::string&) {
    // Taken out before it runs: the store page may report more than once (a
    // second return from it, a report repeated by the phone), and a reward
    // for rating must be paid once. An action that asks for the page again
    // sets a new one, which this leaves alone.
    std::function<void()> complete = std::move(appraiseCompleteCallback);
    appraiseCompleteCallback = nullptr;
    if (!complete) {
        host::Log("Rating: the store page reported back with nothing waiting for it.");
        return;
    }
    complete();
}

std::string VoskSDK::RequestUrl(const VoskSettings& s) {
    std::string base = s.configUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The game id is the publisher's and may hold anything; unescaped, an
    // "&" or a space in it would change or break the query.
    return base + "/capi/config?gameid=" + PercentEncode(s.gameId) + "&type=" + "a";
}

void VoskSDK::RequestTarnJson() {
    // No address is this machine's "no network": nothing is asked and no
    // completion is raised, so the built-in values stay in force.
    if (settings_.configUrl.empty() || !net_) return;
    // Without a network nothing is asked and nothing is raised; the next
    // return to the foreground tries again.
    if (isInternetAvailable && !isInternetAvailable()) {
        host::Log("Remote configuration: no network; not fetched.");
        return;
    }
    if (request_) return;  // the answer on its way will serve this call too
    host::HttpOptions o;
    o.connectTimeout = settings_.connectTimeout;
    o.totalTimeout = settings_.timeout;
    o.maxBodyBytes = MAX_DOCUMENT_BYTES;
    request_ = net_->Get(RequestUrl(settings_), o, [this](host::HttpResponse r) { OnResponse(std::move(r)); });
}

void VoskSDK::OnResponse(host::HttpResponse r) {
    request_ = 0;
    if (!r.ok) host::Log("Remote configuration: the fetch failed (", r.error, "); the cache keeps what it had.");
    else ReadDocument(r.body);
    OnJsonComplete.Raise();
}

bool VoskSDK::ReadDocument(const std::string& body) {
    using nlohmann::json;
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        host::Log("Remote configuration: the answer is not a JSON object; nothing cached.");
        return false;
    }
    auto err = doc.find("errno");
    if (err == doc.end() || !err->is_number_integer()) {
        host::Log("Remote configuration: \"errno\" is missing or not an integer; nothing cached.");
        return false;
    }
    if (err->get<int64_t>() != 100) {
        host::Log("Remote configuration: \"errno\" is ", err->get<int64_t>(), ", not 100; the answer carries no data.");
        return false;
    }
    auto info = doc.find("info");
    if (info == doc.end() || !info->is_object()) {
        host::Log("Remote configuration: \"info\" is missing or not an object; nothing cached.");
        return false;
    }
    size_t stored = 0, skipped = 0;
    for (auto it = info->begin(); it != info->end(); ++it) {
        const json& v = it.value();
        // Values are not logged: the document carries the analytics SDKs' keys.
        if (v.is_string()) {
            voskJsonData[it.key()] = v.get<std::string>();
        } else if (v.is_number()) {
            voskJsonData[it.key()] = v.dump();  // decimal: 3, -2, 0.5
        } else {
            // A null (or a list, an object, a true) has no text form the
            // readers could parse: that member is left out and the rest of
            // the document still counts.
            host::Log("Remote configuration: \"", it.key(), "\" is ", v.type_name(),
                      ", not a string or a number; skipped.");
            ++skipped;
            continue;
        }
        ++stored;
    }
    fetched_ = true;
    host::Log("Remote configuration: ", stored, " keys cached", skipped ? " (" + std::to_string(skipped) + " skipped)" : "",
              ".");
    return true;
}

std::string VoskSDK::getConfigJsonData(const std::string& key) const {
    auto it = voskJsonData.find(key);
    return it == voskJsonData.end() ? "0" : it->second;
}

std::string VoskSDK::getConfigJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& entry : voskJsonData) j[entry.first] = entry.second;
    return j.dump();
}

void VoskSDK::Vosk_Init() {
    // The native SDKs ("initTarn", "initUmeng", "initTT") exist only on the
    // phone; here their stand-ins say what would start, with the keys the
    // configuration brought (never the keys themselves).
    if (analytics) {
        const std::string channel(Name(settings_.channel));
        analytics->InitUmeng(getConfigJsonData("umeng_key"), channel);
        analytics->SetUmengLog(true);
        analytics->InitTT(getConfigJsonData("TTKey"), channel, getConfigJsonData("TTName"));
    }
    DelayRegister();
}

void VoskSDK::DelayRegister() {
    // The registration is marked as sent once per install, and only when the
    // configuration names a TT key. The event itself goes to the native TT
    // SDK, which this build does not have; the mark is what stays. Done in the
    // completion rather than at the end of its frame: nothing reads it between.
    if (!prefs || getConfigJsonData("TTKey") == "0" || prefs->HasKey(TT_REGISTER)) return;
    prefs->SetInt(TT_REGISTER, 1);
    prefs->Flush();
}

int VoskSDK::ConfigInt(const std::string& key, int fallback) const {
    auto it = voskJsonData.find(key);
    if (it == voskJsonData.end()) return fallback;
    const std::string& t = it->second;
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? v : fallback;
}

int VoskSDK::StageInstalInterval() const {
    int v = ConfigInt("stageInstalInterval", 0);
    return v == 0 ? 3 : v;
}

int VoskSDK::EndlessInstalInterval() const {
    int v = ConfigInt("endlessInstalInterval", 0);
    return v == 0 ? 1 : v;
}

int VoskSDK::RateInterval() const { return ConfigInt("rate_interval", 0); }

bool VoskSDK::IsDebug() const { return ConfigInt("isDebug", 0) == 1; }

std::string VoskSDK::RateUrl() const {
    return getConfigJsonData(settings_.channel == AndroidChannel::HaoYou ? "rate_url_haoyou" : "rate_url_taptap");
}

void VoskSDK::OnApplicationPause(bool paused) {
    if (!paused) RequestTarnJson();
}

}  // namespace plimo
