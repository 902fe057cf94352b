/*
 * Plays the part of a native ad library: Install registers handlers for the bridge's static calls,
 * and these start loads, answer queries and put up overlays. StartLoad sets a countdown per kind,
 * Update runs it down and marks the kind as loaded, and ShowFull uses that load up to fill show_,
 * which Update then ages until a button, a scripted outcome or the splash's own end leads to
 * Close. Close reports a rewarded video's result through Report and starts the next load. The
 * banner has its own view and runs beside the full-screen ad. Install has to come first, then
 * initAd, which supplies the target for messages.
 */
#include "services/DesktopAdNetwork.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "host/Clock.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/ui/Ui.h"

namespace plimo {

std::string_view Name(AdKind k) {
    switch (k) {
        case AdKind::RewardVideo: return "rewardVideo";
        case AdKind::FullVideo: return "fullVideo";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Banner: return "banner";
        case AdKind::Splash: return "splash";
    }
    return "";
}

std::string_view Name(VideoOutcome o) {
    switch (o) {
        case VideoOutcome::PLAYER: return "player";
        case VideoOutcome::COMPLETE: return "complete";
        case VideoOutcome::SKIP: return "skip";
        case VideoOutcome::NEVER: return "never";
    }
    return "";
}

namespace {
// Splash is absent because it has no load step: initAd shows it directly, and Close starts no load
// after it.
constexpr AdKind LOADABLE[] = {AdKind::RewardVideo, AdKind::FullVideo, AdKind::Interstitial, AdKind::Banner};
// The enum's values are the positions in loaded_, loading_ and the CLICKS table, so a reordered or
// added kind needs all three changed with it.
int Index(AdKind k) { return static_cast<int>(k); }
}  // namespace

bool DesktopAdNetwork::Online() const { return native_ && native_->internetReachable; }

// Before Install there is no flag to set and the call does nothing. Ads already loaded stay loaded
// when the network goes, and coming back online starts no load by itself: the next init or show
// call does.
void DesktopAdNetwork::SetOnline(bool online) {
    if (!native_) return;
    native_->internetReachable = online;
    host::Log("Ad network: the device is ", online ? "online" : "offline", ".");
    if (!online)
        for (AdKind k : LOADABLE) loading_[Index(k)] = -1;  // what was on its way never arrives
}

// The handlers capture this, so the component has to outlive their use by the native side.
void DesktopAdNetwork::Install(host::Native& n, const std::string& adClass) {
    native_ = &n;
    n.RegisterStatic(adClass, "initAd", [this](const host::NativeArgs& a) -> host::NativeValue {
        // The activity, the game id, the channel, the splash flag, and where to answer.
        if (a.size() < 6) {
            host::Log("Ad network: initAd takes six values, given ", a.size(), "; not started.");
            return {};
        }
        // The target is stored before the loads and the splash start, so a click on the splash
        // already has somewhere to go.
        target_ = host::AsString(a[4]);
        method_ = host::AsString(a[5]);
        // A fourth value that is not a bool gives a null pointer here and counts as no splash.
        const bool* splash = std::get_if<bool>(&a[3]);
        host::Log("Ad network: started for game '", host::AsString(a[1]), "' on channel ", host::AsString(a[2]),
                  ", splash ", splash && *splash ? "on" : "off", ".");
        for (AdKind k : LOADABLE) StartLoad(k);
        if (splash && *splash) {
            if (Online() && fill) ShowFull(AdKind::Splash);
            else host::Log("Ad network: no splash ad (", Online() ? "no fill" : "no network", ").");
        }
        return {};
    });
    const std::pair<const char*, AdKind> queries[] = {{"isVideoAvailable", AdKind::RewardVideo},
                                                      {"isFullVideoAvailable", AdKind::FullVideo},
                                                      {"isInterstitialAvailable", AdKind::Interstitial},
                                                      {"isBannerAvailable", AdKind::Banner}};
    for (const auto& q : queries) {
        AdKind k = q.second;
        // Answers from loaded_ alone. The network is looked at when the show is asked for, so a
        // kind can be available here and still be refused offline. The kind is captured by value
        // because the table is gone once Install returns.
        n.RegisterStatic(adClass, q.first, [this, k](const host::NativeArgs&) -> host::NativeValue { return Loaded(k); });
    }
    const std::pair<const char*, AdKind> loads[] = {{"initVideo", AdKind::RewardVideo},
                                                    {"initFullVideo", AdKind::FullVideo},
                                                    {"initInterstitial", AdKind::Interstitial},
                                                    {"initBanner", AdKind::Banner}};
    for (const auto& l : loads) {
        AdKind k = l.second;
        n.RegisterStatic(adClass, l.first, [this, k](const host::NativeArgs&) -> host::NativeValue {
            StartLoad(k);
            return {};
        });
    }
    n.RegisterStatic(adClass, "showBanner", [this](const host::NativeArgs&) -> host::NativeValue {
        bannerWanted_ = true;
        if (Loaded(AdKind::Banner)) ShowBannerView();
        else StartLoad(AdKind::Banner);  // shown as soon as it arrives
        return {};
    });
    n.RegisterStatic(adClass, "hideBanner", [this](const host::NativeArgs&) -> host::NativeValue {
        // Cleared even when no banner is up: a banner load still counting down would otherwise put
        // one on screen when Update finishes it.
        bannerWanted_ = false;
        HideBannerView();
        return {};
    });
    const std::pair<const char*, AdKind> shows[] = {{"showInterstitial", AdKind::Interstitial},
                                                    {"showFullVideo", AdKind::FullVideo},
                                                    {"showVideo", AdKind::RewardVideo}};
    for (const auto& s : shows) {
        AdKind k = s.second;
        // One placement per kind: the placement name is not looked at.
        n.RegisterStatic(adClass, s.first, [this, k](const host::NativeArgs&) -> host::NativeValue {
            if (Showing()) {
                // One full-screen ad at a time, as on a phone: the later one is refused.
                host::Log("Ad network: ", Name(k), " refused: ", Name(show_.kind), " is on screen.");
                if (k == AdKind::RewardVideo) Report("onVideoSkipped");
                return {};
            }
            // Both are needed, since an ad loaded earlier stays in loaded_ while the device is
            // offline. In that case the StartLoad below returns at once and the ad is kept for
            // later.
            if (!Online() || !Loaded(k)) {
                host::Log("Ad network: no ", Name(k), " loaded; nothing shown.");
                // A rewarded video that cannot start ends at once, so the
                // game gets its sounds back instead of waiting for nothing.
                if (k == AdKind::RewardVideo) Report("onVideoSkipped");
                StartLoad(k);
                return {};
            }
            ShowFull(k);
            return {};
        });
    }
}

// Can be called freely: a kind that is loaded or on its way is left alone, so repeated requests do
// not restart the countdown. Offline no countdown starts, and a later call has to try again.
void DesktopAdNetwork::StartLoad(AdKind k) {
    int i = Index(k);
    if (loaded_[i] || loading_[i] >= 0) return;
    if (!Online()) {
        LoadCameOut(k, LoadOutcome::NO_NETWORK);
        return;
    }
    loading_[i] = LOAD_SECONDS;
}

// lastLoad_ is shared by the kinds, not kept for each. When initAd runs offline its four loads
// fail alike, and only the first, rewardVideo, is logged.
void DesktopAdNetwork::LoadCameOut(AdKind k, LoadOutcome o) {
    if (o == lastLoad_) return;
    const LoadOutcome before = lastLoad_;
    lastLoad_ = o;
    const char* why = o == LoadOutcome::NO_FILL ? "no fill" : "no network";
    switch (o) {
        case LoadOutcome::NO_FILL:
        case LoadOutcome::NO_NETWORK:
            host::Log("Ad network: ", Name(k), " not loaded: ", why, " (said once while it lasts).");
            break;
        case LoadOutcome::LOADED:
            // A load that works is news only after failures.
            if (before != LoadOutcome::NONE) host::Log("Ad network: ", Name(k), " loaded; ads arrive again.");
            break;
        case LoadOutcome::NONE: break;
    }
}

// Only the countdown is cut to 0, which still counts as loading. The next Update completes the
// load through the usual network and fill checks, so it can still fail.
void DesktopAdNetwork::FinishLoads() {
    for (AdKind k : LOADABLE)
        if (loading_[Index(k)] >= 0) loading_[Index(k)] = 0;
}

double DesktopAdNetwork::SecondsLeft() const {
    return Showing() ? std::max(0.0, show_.length - show_.elapsed) : 0.0;
}

void DesktopAdNetwork::Update() {
    // Unscaled time keeps loads and ads running while the game's own time is slowed or stopped.
    // Without a clock nothing advances, though a load cut to 0 by FinishLoads still completes.
    double dt = ctx().clock ? ctx().clock->UnscaledDeltaTime() : 0;
    for (AdKind k : LOADABLE) {
        int i = Index(k);
        if (loading_[i] < 0) continue;
        loading_[i] -= dt;
        if (loading_[i] > 0) continue;
        loading_[i] = -1;
        // The network is checked again at arrival, as the flag belongs to native_ and may have
        // changed during the countdown. Such a load is dropped without a log line.
        if (!Online()) continue;
        if (!fill) {
            LoadCameOut(k, LoadOutcome::NO_FILL);
            continue;
        }
        loaded_[i] = true;
        LoadCameOut(k, LoadOutcome::LOADED);
        if (k == AdKind::Banner && bannerWanted_) ShowBannerView();
    }
    if (!Showing()) return;
    show_.elapsed += dt;
    if (show_.view.animate) {
        // One turn of the picture takes two seconds: at 5.0 s elapsed the phase is 2.5, and its
        // fraction 0.5 is passed on.
        double phase = show_.elapsed / 2.0;
        show_.view.animate(static_cast<float>(phase - std::floor(phase)));
    }
    // Set before the closing checks and before Refresh, so the close button never appears on a
    // rewarded video whose reward is not yet earned.
    if (show_.kind == AdKind::RewardVideo && show_.elapsed >= show_.length) show_.earned = true;
    if (show_.outcome == VideoOutcome::SKIP && show_.elapsed >= SCRIPTED_SKIP_SECONDS) return Close(false);
    // The scripted ends wait a quarter second past the length, so a 6 s video closes at 6.25 s and
    // its finished state is seen first. Other kinds keep the PLAYER outcome and do not come
    // through here.
    if ((show_.outcome == VideoOutcome::COMPLETE || show_.outcome == VideoOutcome::NEVER) &&
        show_.elapsed >= show_.length + 0.25)
        return Close(true);
    // A splash ad closes by itself, as a launch screen does.
    if (show_.kind == AdKind::Splash && show_.elapsed >= show_.length) return Close(true);
    Refresh();
}

void DesktopAdNetwork::Refresh() {
    AdView& v = show_.view;
    double left = SecondsLeft();
    bool done = left <= 0;
    // Rounded up, so 5.2 s left reads 6 and the number reaches 0 only when the ad is done and the
    // plate is hidden.
    int seconds = static_cast<int>(std::ceil(left));
    if (v.countdown) {
        v.countdown->term.clear();
        v.countdown->text = std::to_string(seconds);
    }
    if (v.countdownPlate) v.countdownPlate->SetActive(!done);
    if (v.close) v.close->object().SetActive(done);
    // A video may be skipped from its start; an interstitial only closed.
    bool video = show_.kind == AdKind::RewardVideo || show_.kind == AdKind::FullVideo || show_.kind == AdKind::Splash;
    // Skip and close are never shown together. An interstitial has neither until its 3 s are over.
    if (v.skip) v.skip->object().SetActive(video && !done);
    if (v.status) {
        if (show_.kind != AdKind::RewardVideo) v.status->object().SetActive(false);
        else if (done) v.status->SetTerm("AD_REWARD_EARNED");
        else v.status->SetTerm("AD_REWARD_IN", {std::to_string(seconds)});
    }
}

void DesktopAdNetwork::ShowFull(AdKind k) {
    show_ = Show{};
    show_.kind = k;
    show_.length = k == AdKind::RewardVideo  ? VIDEO_SECONDS
                   : k == AdKind::FullVideo  ? FULL_VIDEO_SECONDS
                   : k == AdKind::Splash     ? SPLASH_SECONDS
                                             : INTERSTITIAL_SECONDS;
    if (k == AdKind::RewardVideo) {
        show_.outcome = nextVideo;
        nextVideo = VideoOutcome::PLAYER;  // the next one only
    }
    if (k != AdKind::Splash) loaded_[Index(k)] = false;  // an ad is shown once
    int creative = creative_;
    creative_ = (creative_ + 1) % CREATIVES;
    // Showing() goes by the root, so a view without one gets an empty object below. Otherwise the
    // ad would count as not shown and Update would never run or end it.
    if (buildView) show_.view = buildView(k, creative, object());
    if (!show_.view.root) {
        // No art to show it with (a test world without screens): it runs unseen.
        show_.view.root = &ctx().scene->Create("AdUnseen", &object());
    }
    AdView& v = show_.view;
    // The listener reads show_ at the moment of the press, so earned is the current value and not
    // the one from the start.
    if (v.close) v.close->AddListener([this] { Close(show_.kind != AdKind::RewardVideo || show_.earned); });
    if (v.skip) v.skip->AddListener([this] { Close(false); });
    if (v.body) v.body->AddListener([this] { Clicked(show_.kind); });
    host::Log("Ad network: showing ", Name(k), show_.outcome != VideoOutcome::PLAYER ? " (" : "",
              show_.outcome != VideoOutcome::PLAYER ? std::string(Name(show_.outcome)) + ")" : std::string(), ".");
    Refresh();
}

void DesktopAdNetwork::Close(bool completed) {
    if (!Showing()) return;
    // Copied and cleared before anything else runs, so Showing() is already false when the report
    // goes out and a show asked for in answer is not refused as a second ad. The copy still holds
    // the root to destroy and the outcome to report.
    Show s = show_;
    show_ = Show{};
    ctx().scene->Destroy(*s.view.root);
    host::Log("Ad network: ", Name(s.kind), completed ? " ended." : " closed early.");
    // Only a rewarded video reports its end. The reward needs both a completed close and the full
    // length, so a scripted skip reports onVideoSkipped even if one long frame had already set
    // earned.
    if (s.kind == AdKind::RewardVideo) {
        if (s.outcome == VideoOutcome::NEVER) host::Log("Ad network: the video reports nothing, as asked.");
        else Report(completed && s.earned ? "onVideoComplete" : "onVideoSkipped");
    }
    // The next of its kind starts loading, as the phone's library does after a show.
    if (s.kind != AdKind::Splash) StartLoad(s.kind);
}

// Reached from showBanner and from Update when a wanted banner arrives. The banner's loaded flag
// is not used up, so hiding and showing it again needs no new load and just takes the next
// creative.
void DesktopAdNetwork::ShowBannerView() {
    if (BannerShown() || !bannerWanted_) return;
    if (buildView) bannerView_ = buildView(AdKind::Banner, creative_, object());
    if (!bannerView_.root) bannerView_.root = &ctx().scene->Create("AdUnseenBanner", &object());
    if (bannerView_.body) bannerView_.body->AddListener([this] { Clicked(AdKind::Banner); });
    // The counter is shared with the full-screen ads and wraps at CREATIVES: after 3 comes 0.
    creative_ = (creative_ + 1) % CREATIVES;
}

void DesktopAdNetwork::HideBannerView() {
    if (!BannerShown()) return;
    ctx().scene->Destroy(*bannerView_.root);
    // Emptying the view also clears the root that BannerShown() tests; without this the next
    // showBanner would do nothing.
    bannerView_ = AdView{};
}

void DesktopAdNetwork::Clicked(AdKind k) {
    ++clicks_;
    // The advertiser's page would open here; a house ad has none to open.
    static constexpr const char* CLICKS[] = {"onVideoClicked", "onFullVideoClicked", "onInterstitialClicked",
                                             "onBannerClicked", "onSplashClicked"};
    Report(CLICKS[Index(k)]);
}

void DesktopAdNetwork::Report(const std::string& callback) {
    if (!native_ || target_.empty()) {
        host::Log("Ad network: ", callback, " has nobody to go to (not started).");
        return;
    }
    // The message is a JSON object with one field, such as {"callback":"onVideoComplete"}, sent to
    // the object and method named in initAd.
    native_->SendMessage(target_, method_, nlohmann::json{{"callback", callback}}.dump());
}

}  // namespace plimo
