#pragma once
// The one door through which the game asks for advertisements. It decides
// whether an ad may show at all (ad removal bought, a rewarded video a moment
// ago, the free-skin tutorial running), caps interstitials separately for
// stage and endless mode, counts rewarded videos, reports every decision as
// an analytics event and hands the showing to the ad bridge (services/AdSDK).
// Nothing else shows ads; the purchases only hide the banner and switch the
// splash ad off.
//
// One per game, reached through the context's slots; main thread only. Its
// two counters live for the process and are never saved.

#include <functional>
#include <string>

namespace plimo {

class AdSDK;
class TimeController;
class VoskSDK;
class AnalyticsModify;
class NativePopupManager;

// The rewarded placements, as the analytics events name them.
namespace VideoId {
inline constexpr const char* REVIVE_ENDLESS = "Revive-Endless";
inline constexpr const char* STAGE_CLEAR_REWARD = "StageClearReward";
inline constexpr const char* RANDOM_TRY_SKIN = "RandomTrySkin";
inline constexpr const char* SHOP_GET_COIN = "ShopGetCoin";
inline constexpr const char* RANDOM_SKIN = "RandomSkin";
inline constexpr const char* STAR_FROG_REWARD = "StarFrogReward";
}  // namespace VideoId

class AdsModify {
public:
    // What it asks and tells; any may be null (then that part is skipped).
    AdSDK* ads = nullptr;
    TimeController* timers = nullptr;
    VoskSDK* config = nullptr;
    AnalyticsModify* analytics = nullptr;
    NativePopupManager* popups = nullptr;
    // Whether the free random skin tutorial runs (no interstitial meanwhile).
    std::function<bool()> isFreeSkinGetTutorial;

    int stageInstalInterval = 0;    // stage-mode opportunities since the last interstitial request
    int endlessInstalInterval = 0;  // the same in endless mode

    // The banner unless ad removal was bought; repeated calls are harmless.
    void ShowBanner();
    void HideBanner();
    // Cheap: screens ask every time they are built.
    bool IsVideoReady() const;
    // A full-screen video or an interstitial can show now.
    bool IsInstalReady() const;
    // An opportunity for an interstitial: counted, and at the mode's cap one
    // is asked for. It decides on its own whether anything shows.
    void ShowInstal(bool isEndless);
    // The cap: "endlessInstalInterval" / "stageInstalInterval" of the remote
    // configuration, 1 and 3 when missing, not a number or 0 (a negative cap
    // is kept: every admitted call then asks).
    int GetInstalInterval(bool isEndless) const;
    // A rewarded video for the placement `id`; `complete` runs once, only if
    // it is watched to the end. Without one, the "no video" dialog.
    void ShowVideos(const std::string& id, std::function<void()> complete);

private:
    int StoredNoAds() const;
};

}  // namespace plimo

#include "host/Component.h"

namespace plimo {

// On the day of the first launch only (the day an ad library is still
// filling its first ads), an invisible pad behind the main menu's buttons:
// a tap on the menu's empty space tests again whether the ads are ready, and
// the pad goes away for good once they are, or when there is no network.
// Every touch also makes the bridge load what is missing, so a tap both
// loads and tests. On any later day it is gone at once.
class AdSdkPatch : public host::Component {
public:
    void Start() override;
    void OnPointerClick() { CheckAds(); }
    void CheckAds();
    // The device is an iPhone (this build never is).
    bool isIOS = false;
};

}  // namespace plimo
