#pragma once
// The bridge to the publisher's native ad library, the same on every channel:
// it starts the library, asks whether each kind of ad is loaded, tells it to
// load and to show, and turns its JSON messages back into the game's
// callbacks. Nothing else in the game shows ads through it but the ad policy
// (flow/AdsModify) and the purchases' ad removal.
//
// The native side is reached through host::Native under AD_CLASS; on this
// machine the desktop ad network (services/DesktopAdNetwork) answers there,
// as the phone's library would, and its messages come back through the
// native-to-game channel to this object's "onCallbackAd", between frames.
//
// Placement names are always empty: the game has one placement per kind.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "services/MireoBuildSetting.h"

namespace host {
class Native;
class Prefs;
class AudioSource;
}  // namespace host

namespace plimo {

enum class AdType : int32_t { Splash = 0, Banner = 1, FullVideo = 2, Instal = 3, RewardVideo = 4 };
std::string_view Name(AdType t);

class AdSDK : public host::Component {
public:
    // The native ad bridge's class (a build setting of the phone's project).
    static constexpr const char* AD_CLASS = "com.mireo.ad.MireoADCommon";
    static constexpr const char* RECEIVER = "onCallbackAd";
    static constexpr const char* SPLASH_PREF = "IsShowMireoSplash";

    // The build this is, read before the scene is built.
    MireoBuildSetting buildSetting;
    // Where the splash permission is kept.
    host::Prefs* prefs = nullptr;
    // Raised for a click the native side reports; the game listens to none,
    // the dump and the log see them.
    std::vector<std::function<void(AdType)>> OnAdsClicked;

    // The single rewarded video in flight: what its completion and its skip run.
    std::function<void()> callbackVideoComplete;
    std::function<void()> callbackVideoSkipped;
    // The name the native side addresses its messages to (this object's).
    std::string callbackObjName;

    void Awake() override;
    void OnDestroy() override;
    // Any press this frame asks the network to load every kind that is missing.
    void Update() override;

    void InitAd(const std::string& strGameID, AndroidChannel channel);
    bool IsVideoAvailable(const std::string& strName = "") const;
    bool IsFullVideoAvailable(const std::string& strName = "") const;
    bool IsInterstitialAvailable(const std::string& strName = "") const;
    bool IsBannerAvailable(const std::string& strName = "") const;
    void InitVideo(const std::string& strName = "");
    void InitFullVideo(const std::string& strName = "");
    void InitInterstitial(const std::string& strName = "");
    void InitBanner(const std::string& strName = "");
    void ShowBanner(const std::string& strName = "", int nType = 1);
    void HideBanner(const std::string& strName = "");
    // A full-screen video when one is loaded, else an interstitial, else
    // both are asked to load for the next time.
    void ShowInterstitial(const std::string& strName = "");
    void ShowFullVideo(const std::string& strName = "");
    // A rewarded video: `complete` runs if it is watched to the end,
    // `skipped` if it is closed early; every sound of the scene is muted
    // while it plays and put back as it was when either report comes.
    void ShowVideo(const std::string& strName, std::function<void()> complete, std::function<void()> skipped = {});
    bool IsInternetAvailable() const;

    // The splash permission: true only when the preference is exactly 1
    // (its default); buying ad removal writes 0.
    bool IsShowSplash() const;
    void SetShowSplash(bool show);

    // The native side's message: a JSON object whose "callback" names what
    // happened. Anything else changes nothing and leaves a log line.
    void onCallbackAd(const std::string& strJson);

    // For the dump: sounds are muted by a video that has not reported back.
    bool SoundsHeldByVideo() const { return videoInFlight_; }

private:
    host::Native* native() const;
    bool Ask(const char* method, const std::string& strName) const;
    void Tell(const char* method, const std::string& strName) const;
    bool initialised_ = false;
    bool videoInFlight_ = false;
};

}  // namespace plimo
