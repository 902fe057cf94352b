/*
 * Forwards ad requests and the channel's own requests to native classes, and turns the JSON
 * messages that come back into callbacks. Awake registers two receivers under the object's name,
 * and Init then hands that name to the native object as the address for its answers, so Awake has
 * to run first. Show calls return no result: a finished video arrives later in onCallbackAd, and
 * the verified info in onCallbackOppo. The last part plays the native library's side and answers
 * through the same messages.
 */
#include "services/OppoSDK.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/Native.h"

namespace plimo {

host::Native* OppoSDK::native() const { return ctx().native; }

void OppoSDK::Awake() {
    // The name is kept as it was at registration, so OnDestroy removes the same receivers even if
    // the object is renamed in between.
    objName = object().name;
    if (host::Native* n = native()) {
        n->Receive(objName, "onCallbackAd", [this](const std::string& m) { onCallbackAd(m); });
        n->Receive(objName, "onCallbackOppo", [this](const std::string& m) { onCallbackOppo(m); });
    }
}

void OppoSDK::OnDestroy() {
    if (host::Native* n = native()) {
        n->StopReceiving(objName, "onCallbackAd");
        n->StopReceiving(objName, "onCallbackOppo");
    }
}

// Without a native side the pointer stays empty, and the three calls that go through it then do
// nothing.
void OppoSDK::Init() {
    if (host::Native* n = native()) mireoOppoCommonObject = n->New(CHANNEL_CLASS, {objName});
}

// The ad calls go to the same native ad bridge the other channels use.
bool OppoSDK::Ask(const char* method, const std::string& strName) const {
    host::Native* n = native();
    if (!n) return false;
    host::NativeValue v = n->CallStatic(AdSDK::AD_CLASS, method, {strName});
    const bool* b = std::get_if<bool>(&v);
    // A reply that holds something other than a bool, or nothing, counts as "not available".
    return b && *b;
}

void OppoSDK::Tell(const char* method, const std::string& strName, const host::NativeArgs* extra) const {
    host::Native* n = native();
    if (!n) return;
    // The name comes first and the extras follow, so showBanner receives the name and then the
    // type.
    host::NativeArgs args{strName};
    if (extra) args.insert(args.end(), extra->begin(), extra->end());
    n->CallStatic(AdSDK::AD_CLASS, method, args);
}

bool OppoSDK::IsVideoAvailable(const std::string& s) const { return Ask("isVideoAvailable", s); }
bool OppoSDK::IsFullVideoAvailable(const std::string& s) const { return Ask("isFullVideoAvailable", s); }
bool OppoSDK::IsInterstitialAvailable(const std::string& s) const { return Ask("isInterstitialAvailable", s); }

void OppoSDK::ShowInterstitial(const std::string& s) {
    if (IsFullVideoAvailable(s)) Tell("showFullVideo", s);
    else if (IsInterstitialAvailable(s)) Tell("showInterstitial", s);
}

void OppoSDK::ShowVideo(const std::string& s, std::function<void()> complete) {
    // Stored before the native call, so that a report arriving during the call finds it. There is
    // one slot: a second ShowVideo replaces a callback still waiting, which then never runs.
    callbackVideoComplete = std::move(complete);
    Tell("showVideo", s);
}

void OppoSDK::ShowBanner(const std::string& s, int nType) {
    host::NativeArgs extra{int64_t{nType}};
    Tell("showBanner", s, &extra);
}

void OppoSDK::HideBanner(const std::string& s) { Tell("hideBanner", s); }

void OppoSDK::_getVerifiedInfo(std::function<void(int32_t)> verifiedInfo) {
    callbackVerifiedInfo = std::move(verifiedInfo);
    if (mireoOppoCommonObject) mireoOppoCommonObject->Call("getVerifiedInfo", {});
}

void OppoSDK::_exit() {
    if (mireoOppoCommonObject) mireoOppoCommonObject->Call("exit", {});
}

void OppoSDK::_leisureSubject() {
    if (mireoOppoCommonObject) mireoOppoCommonObject->Call("leisureSubject", {});
}

namespace {
// The message's "callback" text, or empty with a log line.
std::string Callback(const std::string& strJson, nlohmann::json& doc) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw. The parsed
    // document goes back through `doc`, so the caller can read further fields such as "type".
    doc = nlohmann::json::parse(strJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        host::Log("OPPO: a native message that is not a JSON object was ignored.");
        return {};
    }
    auto it = doc.find("callback");
    if (it == doc.end() || !it->is_string()) {
        host::Log("OPPO: a native message without a \"callback\" text was ignored.");
        return {};
    }
    return it->get<std::string>();
}
}  // namespace

void OppoSDK::onCallbackAd(const std::string& strJson) {
    nlohmann::json doc;
    std::string name = Callback(strJson, doc);
    if (name.empty()) return;
    host::Log("OPPO: ", name.substr(0, 60));
    if (name == "onVideoComplete") {
        // Emptied before it runs, as the other bridge does: one video, one reward.
        std::function<void()> complete = std::move(callbackVideoComplete);
        // A moved-from std::function has no defined content, so it is emptied explicitly. Doing so
        // before the call also keeps the new callback if `complete` starts another video.
        callbackVideoComplete = nullptr;
        if (complete) complete();
        return;
    }
    static const std::pair<const char*, AdType> CLICKS[] = {{"onBannerClicked", AdType::Banner},
                                                            {"onInterstitialClicked", AdType::Instal},
                                                            {"onVideoClicked", AdType::RewardVideo},
                                                            {"onFullVideoClicked", AdType::FullVideo},
                                                            {"onSplashClicked", AdType::Splash}};
    for (const auto& c : CLICKS)
        if (name == c.first) {
            // The loop runs over a copy, so a listener may add or remove listeners without
            // upsetting it.
            auto listeners = OnAdsClicked;
            for (auto& fn : listeners)
                if (fn) fn(c.second);
        }
    // "onVideoSkipped" is only logged on this channel.
}

void OppoSDK::onCallbackOppo(const std::string& strJson) {
    nlohmann::json doc;
    std::string name = Callback(strJson, doc);
    if (name.empty()) return;
    if (name == "onLoginSuccess") {
        host::Log("OPPO: logged in.");
        return;
    }
    if (name != "onVerifiedInfo") {
        host::Log("OPPO: unknown native message \"", name.substr(0, 60), "\" ignored.");
        return;
    }
    auto it = doc.find("type");
    // The type must be JSON text: "type":"1" is read, while a bare number 1 leaves `text` empty
    // and is refused below.
    std::string text = it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    int32_t type = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), type);
    // The whole text must be the number: "1" passes, "1a" stops before the end, " 1" does not
    // start with a digit, and a value too big for 32 bits sets `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        host::Log("OPPO: verified info with a \"type\" that is not a whole number ignored.");
        return;
    }
    // Unlike the video callback this one stays set, so a later report calls it again.
    if (callbackVerifiedInfo) callbackVerifiedInfo(type);
}

namespace {
class OppoChannel : public host::NativeObject {
public:
    OppoChannel(host::Native& n, std::string target) : native_(n), target_(std::move(target)) {
        // Sent while the object is still being made, before Init has stored it; the login handler
        // only logs and does not need it.
        native_.SendMessage(target_, "onCallbackOppo", R"({"callback":"onLoginSuccess"})");
    }
    std::string ClassPath() const override { return OppoSDK::CHANNEL_CLASS; }
    // The return value is empty for every method; the verified info travels back as a message
    // instead.
    host::NativeValue Call(const std::string& m, const host::NativeArgs&) override {
        if (m == "getVerifiedInfo") {
            // An adult's account: the channel's code for a verified grown-up player.
            native_.SendMessage(target_, "onCallbackOppo", R"({"callback":"onVerifiedInfo","type":"1"})");
        } else if (m == "exit" || m == "leisureSubject") {
            host::Log("OPPO: ", m, " has no page on this machine.");
        } else {
            host::Log("Native: ", OppoSDK::CHANNEL_CLASS, " has no method ", m, ".");
        }
        return {};
    }

private:
    host::Native& native_;
    std::string target_;
};
}  // namespace

void InstallOppoStandIn(host::Native& native) {
    // The factory and each channel it makes hold `native` by reference, so it must outlive them.
    native.RegisterClass(OppoSDK::CHANNEL_CLASS, [&native](const host::NativeArgs& a) {
        return std::make_shared<OppoChannel>(native, a.empty() ? std::string("OppoSDK") : host::AsString(a[0]));
    });
}

}  // namespace plimo
