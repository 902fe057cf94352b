#include "services/VoskSDK.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/Native.h"
#include "host/Prefs.h"
#include "services/AnalyticsModify.h"
#include "services/MireoBuildSetting.h"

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

namespace {

// Reads a configuration document as it is parsed, without building it in
// memory first: only "errno" and the members of "info" are kept, so a 64 KiB
// document costs a fraction of what its tree would. What it keeps is what
// the whole tree would have said: the last "errno" and the last "info" of
// the top object count, a later member of "info" overwrites an earlier one
// of the same name, and nothing counts unless the whole text parses.
class ConfigReader : public nlohmann::json_sax<nlohmann::json> {
public:
    using json = nlohmann::json;
    bool topIsObject = false;
    bool errnoSeen = false, errnoIsInteger = false;
    int64_t errnoValue = 0;
    bool infoSeen = false, infoIsObject = false;
    struct Member {
        std::string name;
        std::string text;  // when `kind` is empty
        const char* kind;  // what it is when it has no text ("null", "object" ...), else empty
    };
    std::vector<Member> members;  // in the document's order

    bool null() override { return Scalar("null", nullptr); }
    bool boolean(bool) override { return Scalar("boolean", nullptr); }
    // The kinds as a log line names them.
    static const char* InWords(const char* kind) {
        std::string_view k = kind;
        return k == "array" ? "list" : k == "object" ? "object" : k == "string" ? "string" : k == "number" ? "number"
               : k == "boolean" ? "boolean" : k == "null" ? "null" : "binary value";
    }
    bool number_integer(number_integer_t v) override {
        std::string t = std::to_string(v);
        return Scalar("number", &t, true, v);
    }
    bool number_unsigned(number_unsigned_t v) override {
        std::string t = std::to_string(v);
        bool fits = v <= static_cast<number_unsigned_t>(INT64_MAX);
        return Scalar("number", &t, fits, fits ? static_cast<int64_t>(v) : 0);
    }
    bool number_float(number_float_t v, const string_t&) override {
        std::string t = json(v).dump();  // the decimal form the tree would give: 0.5, 1.0, 1e+100
        return Scalar("number", &t);
    }
    bool string(string_t& v) override { return Scalar("string", &v); }
    bool binary(binary_t&) override { return Scalar("binary", nullptr); }
    bool start_object(std::size_t) override { return Open("object"); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open("array"); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) topKey_ = k;
        else if (depth_ == 2 && inInfo_) memberKey_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        errorAt = position;
        errorWhy = Reason(e);
        return false;
    }
    // Where the text stopped being JSON (bytes read from its start when the
    // fault showed) and why, in words with nothing of the document in them:
    // the token there may be the start of a key.
    std::size_t errorAt = 0;
    std::string errorWhy;
    const char* topKind = "";  // what the document is when it is no object

    static std::string Reason(const nlohmann::detail::exception& e) {
        // A number past what a double holds (1e999) is the reader's range
        // error; bytes that are no UTF-8 are one of its syntax errors.
        if (e.id == 406) return "a number out of range";
        std::string what = e.what();
        if (what.find("ill-formed UTF-8") != std::string::npos) return "bytes that are not UTF-8";
        // The reader's own words ("syntax error while parsing value -
        // invalid literal"), without the token it last read.
        size_t from = what.find(": ", what.find("column"));
        what = from == std::string::npos ? std::string() : what.substr(from + 2);
        size_t last = what.find("; last read");
        if (last != std::string::npos) what.erase(last);
        return what.empty() ? "it does not parse" : what;
    }

private:
    // A value where the top object's member or an info member stands.
    void TopValue(bool isObject) {
        if (topKey_ == "errno") {
            errnoSeen = true;
            errnoIsInteger = false;
        } else if (topKey_ == "info") {
            infoSeen = true;
            infoIsObject = isObject;
            members.clear();
        }
    }
    bool Open(const char* kind) {
        bool object = kind[0] == 'o';
        if (depth_ == 0) {
            topIsObject = object;
            topKind = InWords(kind);
        }
        else if (depth_ == 1) {
            TopValue(object);
            inInfo_ = object && topKey_ == "info";
        } else if (depth_ == 2 && inInfo_) {
            members.push_back({memberKey_, {}, kind});
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        if (depth_ == 1) inInfo_ = false;
        return true;
    }
    bool Scalar(const char* kind, const std::string* text, bool isInteger = false, int64_t value = 0) {
        if (depth_ == 0) {
            topIsObject = false;
            topKind = InWords(kind);
        } else if (depth_ == 1) {
            TopValue(false);
            if (topKey_ == "errno" && isInteger) {
                errnoIsInteger = true;
                errnoValue = value;
            }
        } else if (depth_ == 2 && inInfo_) {
            // Strings as they are, numbers in decimal; a null, a boolean (or a
            // list, an object) has no text form the readers could parse.
            if (text) members.push_back({memberKey_, *text, ""});
            else members.push_back({memberKey_, {}, kind});
        }
        return true;
    }
    int depth_ = 0;
    bool inInfo_ = false;
    std::string topKey_, memberKey_;
};

}  // namespace

bool VoskSDK::ReadDocument(const std::string& body) {
    ConfigReader doc;
    bool parsed = nlohmann::json::sax_parse(body, &doc);
    if (!parsed) {
        host::Log("Remote configuration: the answer is not JSON (", doc.errorWhy, ", in its first ", doc.errorAt,
                  " bytes); nothing cached.");
        return false;
    }
    if (!doc.topIsObject) {
        host::Log("Remote configuration: the answer is a JSON ", doc.topKind, ", not an object; nothing cached.");
        return false;
    }
    if (!doc.errnoSeen || !doc.errnoIsInteger) {
        host::Log("Remote configuration: \"errno\" is missing or not an integer; nothing cached.");
        return false;
    }
    if (doc.errnoValue != 100) {
        host::Log("Remote configuration: \"errno\" is ", doc.errnoValue, ", not 100; the answer carries no data.");
        return false;
    }
    if (!doc.infoSeen || !doc.infoIsObject) {
        host::Log("Remote configuration: \"info\" is missing or not an object; nothing cached.");
        return false;
    }
    // A name given twice counts with its last value, as in the document's tree.
    std::unordered_map<std::string_view, size_t> last;
    last.reserve(doc.members.size());
    for (size_t i = 0; i < doc.members.size(); ++i) last[doc.members[i].name] = i;
    size_t stored = 0, skipped = 0;
    for (size_t i = 0; i < doc.members.size(); ++i) {
        ConfigReader::Member& m = doc.members[i];
        if (last[m.name] != i) continue;
        if (*m.kind) {
            // Values are not logged (the document carries the analytics SDKs'
            // keys), only names and kinds.
            host::Log("Remote configuration: \"", m.name, "\" is ", m.kind, ", not a string or a number; skipped.");
            ++skipped;
            continue;
        }
        voskJsonData[m.name] = std::move(m.text);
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
    for (const auto& entry : voskJsonData) j[entry.first] = entry.second;  // an object: sorted by name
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

bool VoskSDK::IsShowRate() const { return buildSetting ? buildSetting->isShowRate : MireoBuildSetting{}.isShowRate; }

std::string VoskSDK::RateUrl() const {
    return getConfigJsonData(settings_.channel == AndroidChannel::HaoYou ? "rate_url_haoyou" : "rate_url_taptap");
}

void VoskSDK::OnApplicationPause(bool paused) {
    if (!paused) RequestTarnJson();
}

}  // namespace plimo
