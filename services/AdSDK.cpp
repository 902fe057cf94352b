/*
 * Connects the game to the native ad library: requests go out as static calls by method name, and
 * answers come back as JSON messages. Awake registers the receiver and starts the library, and
 * touches seen by Update request the kinds of ad that are not ready. ShowVideo mutes the scene and
 * leaves its two outcomes in callback slots, which onCallbackAd empties when the native side
 * reports the end of the video. Click reports go to the OnAdsClicked listeners instead. Without a
 * native bridge the requests do nothing and availability reads as false.
 */
#include "services/AdSDK.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "host/Audio.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Prefs.h"
#include "host/Scene.h"

namespace plimo {

std::string_view Name(AdType t) {
    switch (t) {
        case AdType::Splash: return "Splash";
        case AdType::Banner: return "Banner";
        case AdType::FullVideo: return "FullVideo";
        case AdType::Instal: return "Instal";
        case AdType::RewardVideo: return "RewardVideo";
    }
    return "";
}

host::Native* AdSDK::native() const { return ctx().native; }

// The receiver is registered before InitAd hands the same object name and RECEIVER to the native
// side, so a message sent during start-up already has somewhere to go.
void AdSDK::Awake() {
    callbackObjName = object().name;
    if (host::Native* n = native()) n->Receive(callbackObjName, RECEIVER, [this](const std::string& m) { onCallbackAd(m); });
    // The library is started once, with the object.
    if (!initialised_) {
        initialised_ = true;
        InitAd(buildSetting.gameId, buildSetting.androidChannel);
    }
}

void AdSDK::OnDestroy() {
    // The receiver's lambda holds `this`, so it has to go before the object does. The name saved
    // in Awake is used, which still matches the registration if the object was renamed since.
    if (host::Native* n = native()) n->StopReceiving(callbackObjName, RECEIVER);
}

void AdSDK::Update() {
    const host::Input* in = ctx().input;
    if (!in || !in->RawPointerDown()) return;
    // A touch anywhere is the moment to fetch what is missing, so that an ad
    // is ready by the time the player reaches a break.
    if (!IsVideoAvailable()) InitVideo();
    if (!IsFullVideoAvailable()) InitFullVideo();
    if (!IsInterstitialAvailable()) InitInterstitial();
    if (!IsBannerAvailable()) InitBanner();
}

void AdSDK::InitAd(const std::string& strGameID, AndroidChannel channel) {
    // The splash needs both the build setting and the player's stored preference.
    bool splash = buildSetting.isShowSplash && IsShowSplash();
    host::Native* n = native();
    if (!n) return;
    n->CallStatic(AD_CLASS, "initAd",
                  {n->GetStatic("plimo.HostActivity", "currentActivity"), strGameID, std::string(Name(channel)), splash,
                   callbackObjName, std::string(RECEIVER)});
}

// True only when a native bridge exists, which is what lets Ask use native() without a null check
// of its own.
bool AdSDK::IsInternetAvailable() const {
    const host::Native* n = native();
    return n && n->internetReachable;
}

bool AdSDK::Ask(const char* method, const std::string& strName) const {
    if (!IsInternetAvailable()) return false;
    host::NativeValue v = native()->CallStatic(AD_CLASS, method, {strName});
    // An answer that is not a bool counts as not available.
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

// Sends without looking at the network and drops the answer; callers that need a connection test
// for it first.
void AdSDK::Tell(const char* method, const std::string& strName) const {
    if (host::Native* n = native()) n->CallStatic(AD_CLASS, method, {strName});
}

bool AdSDK::IsVideoAvailable(const std::string& s) const { return Ask("isVideoAvailable", s); }
bool AdSDK::IsFullVideoAvailable(const std::string& s) const { return Ask("isFullVideoAvailable", s); }
bool AdSDK::IsInterstitialAvailable(const std::string& s) const { return Ask("isInterstitialAvailable", s); }
bool AdSDK::IsBannerAvailable(const std::string& s) const { return Ask("isBannerAvailable", s); }
void AdSDK::InitVideo(const std::string& s) { Tell("initVideo", s); }
void AdSDK::InitFullVideo(const std::string& s) { Tell("initFullVideo", s); }
void AdSDK::InitInterstitial(const std::string& s) { Tell("initInterstitial", s); }
void AdSDK::InitBanner(const std::string& s) { Tell("initBanner", s); }
void AdSDK::HideBanner(const std::string& s) { Tell("hideBanner", s); }

void AdSDK::ShowBanner(const std::string& strName, int nType) {
    if (host::Native* n = native()) n->CallStatic(AD_CLASS, "showBanner", {strName, int64_t{nType}});
}

// With neither kind ready this call shows nothing and only requests both, so that a later call may
// find one.
void AdSDK::ShowInterstitial(const std::string& strName) {
    if (!IsInternetAvailable()) return;
    bool full = IsFullVideoAvailable(strName);
    bool instal = IsInterstitialAvailable(strName);
    if (full || instal) {
        // A full-screen video wins over an interstitial.
        Tell(full ? "showFullVideo" : "showInterstitial", strName);
        return;
    }
    InitFullVideo(strName);
    InitInterstitial(strName);
}

void AdSDK::ShowFullVideo(const std::string& strName) {
    if (!IsInternetAvailable()) return;
    Tell("showFullVideo", strName);
}

void AdSDK::ShowVideo(const std::string& strName, std::function<void()> complete, std::function<void()> skipped) {
    // Without a network nothing is asked; the slots keep what they held.
    if (!IsInternetAvailable()) return;
    // Every sound of the scene falls silent while the video plays; each comes
    // back as it was before (one the player had muted stays muted).
    std::vector<host::AudioSource*> sources;
    // Runs parallel to `sources`: entry i is the mute state of source i. All states are collected
    // before the loop below mutes anything; states of false and true both become true, then return
    // to false and true.
    std::vector<bool> wasMuted;
    if (host::Scene* scene = ctx().scene) {
        scene->ForEach<host::AudioSource>([&](host::AudioSource& a) {
            sources.push_back(&a);
            wasMuted.push_back(a.mute());
        });
    }
    for (host::AudioSource* a : sources) a->SetMute(true);
    // The sources are objects of the scene, which outlives every message;
    // one destroyed meanwhile is looked for again rather than touched.
    auto restore = [this, sources, wasMuted] {
        videoInFlight_ = false;
        // The scene is walked again when the video ends, and a saved pointer is only compared with
        // the live ones, never followed.
        std::vector<host::AudioSource*> live;
        if (host::Scene* scene = ctx().scene) scene->ForEach<host::AudioSource>([&](host::AudioSource& a) { live.push_back(&a); });
        for (size_t i = 0; i < sources.size(); ++i)
            for (host::AudioSource* a : live)
                if (a == sources[i]) a->SetMute(wasMuted[i]);
    };
    // The caller's callback runs before restore, so it still sees videoInFlight_ set. restore runs
    // even when no callback was given. Both lambdas own copies of the lists, since ShowVideo has
    // returned by the time a later report arrives.
    callbackVideoComplete = [complete = std::move(complete), restore] {
        if (complete) complete();
        restore();
    };
    callbackVideoSkipped = [skipped = std::move(skipped), restore] {
        if (skipped) skipped();
        restore();
    };
    // The flag and both slots are set before the request goes out, so a report that arrives during
    // the call itself finds them filled.
    videoInFlight_ = true;
    Tell("showVideo", strName);
}

// With no stored value the default of 1 applies, so the splash is on until SetShowSplash(false)
// stores 0.
bool AdSDK::IsShowSplash() const { return !prefs || prefs->GetInt(SPLASH_PREF, 1) == 1; }

void AdSDK::SetShowSplash(bool show) {
    if (prefs) prefs->SetInt(SPLASH_PREF, show ? 1 : 0);
}

void AdSDK::onCallbackAd(const std::string& strJson) {
    using nlohmann::json;
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    json doc = json::parse(strJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        host::Log("Ads: a native message that is not a JSON object was ignored.");
        return;
    }
    auto it = doc.find("callback");
    if (it == doc.end() || !it->is_string()) {
        host::Log("Ads: a native message without a \"callback\" text was ignored.");
        return;
    }
    const std::string name = it->get<std::string>();
    auto click = [this](AdType t) {
        // The loop runs over a copy, so a listener may add or remove listeners without disturbing
        // it.
        auto listeners = OnAdsClicked;
        for (auto& fn : listeners)
            if (fn) fn(t);
    };
    if (name == "onVideoComplete" || name == "onVideoSkipped") {
        host::Log("Ads: ", name);
        // Both slots are emptied before either runs: a second report of the
        // same video, or a skip after its completion, finds nothing to run,
        // so one video grants its reward once.
        std::function<void()> complete = std::move(callbackVideoComplete);
        std::function<void()> skipped = std::move(callbackVideoSkipped);
        // Moving from a std::function leaves its content unspecified, so the slots are cleared
        // explicitly.
        callbackVideoComplete = nullptr;
        callbackVideoSkipped = nullptr;
        // The callback runs from a local, so it can start another video and refill the slots
        // without destroying the function that is running. The outcome that did not happen is
        // discarded with the other local.
        std::function<void()>& run = name == "onVideoComplete" ? complete : skipped;
        if (run) run();
        return;
    }
    static const std::pair<const char*, AdType> CLICKS[] = {{"onBannerClicked", AdType::Banner},
                                                            {"onInterstitialClicked", AdType::Instal},
                                                            {"onVideoClicked", AdType::RewardVideo},
                                                            {"onFullVideoClicked", AdType::FullVideo},
                                                            {"onSplashClicked", AdType::Splash}};
    for (const auto& c : CLICKS) {
        if (name == c.first) {
            host::Log("Ads: ", name);
            click(c.second);
            return;
        }
    }
    // At most 60 bytes of the name reach the log, however long the message was.
    host::Log("Ads: unknown native message \"", name.substr(0, 60), "\" ignored.");
}

}  // namespace plimo
