/*
 * Checks stored values, a countdown and per-mode counters before ad requests go to the bridge.
 * ShowVideos starts the LowerUser countdown and ShowInstal stays silent while it is above zero, so
 * a rewarded video holds interstitials back. AdSdkPatch polls the two readiness tests to decide
 * when to switch its object off.
 */
#include "flow/AdsModify.h"

#include <charconv>

#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Native.h"
#include "services/AdSDK.h"
#include "services/AnalyticsModify.h"
#include "services/NativePopupManager.h"
#include "services/VoskSDK.h"

namespace plimo {

int AdsModify::StoredNoAds() const { return timers ? timers->GetStoredIntData(TimeCtrlKey::StoredNoAds, 0) : 0; }

void AdsModify::ShowBanner() {
    if (StoredNoAds() == 1 || !ads) return;
    ads->ShowBanner("", 1);
}

void AdsModify::HideBanner() {
    if (ads) ads->HideBanner("");
}

bool AdsModify::IsVideoReady() const { return ads && ads->IsVideoAvailable(""); }

bool AdsModify::IsInstalReady() const { return ads && (ads->IsFullVideoAvailable("") || ads->IsInterstitialAvailable("")); }

int AdsModify::GetInstalInterval(bool isEndless) const {
    std::string key = std::string(isEndless ? "endless" : "stage") + "InstalInterval";
    std::string text = config ? config->getConfigJsonData(key) : "0";
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "2" gives 2, while "2s" counts as 0 and falls back to the
    // mode's default.
    if (ec != std::errc() || end != text.data() + text.size()) value = 0;
    if (value != 0) return value;
    return isEndless ? 1 : 3;
}

void AdsModify::ShowInstal(bool isEndless) {
    if (StoredNoAds() == 1) return;
    if (timers && timers->GetCountdown(TimeCtrlKey::LowerUser).Value() > 0) return;
    if (isFreeSkinGetTutorial && isFreeSkinGetTutorial()) return;
    int cap = GetInstalInterval(isEndless);
    int& counter = isEndless ? endlessInstalInterval : stageInstalInterval;
    // Counted only after the checks above, so refused calls don't bring the next interstitial
    // closer. With a cap of 3, two calls return here and the third resets the counter and asks.
    ++counter;
    if (counter < cap) return;
    counter = 0;
    if (analytics) analytics->Interstitial(isEndless);
    host::Log("Ads: interstitial asked for (", isEndless ? "endless" : "stage", " mode).");
    // Asked for even when none is loaded: the bridge then only loads one, and
    // the next chance comes after another whole interval.
    if (ads) ads->ShowInterstitial("");
}

void AdsModify::ShowVideos(const std::string& id, std::function<void()> complete) {
    if (!ads || !ads->IsVideoAvailable("")) {
        if (analytics) analytics->RewardNoAd(id);
        if (popups) popups->Popup("暂无广告", "暂无广告", "ok");
        return;
    }
    if (timers) {
        // Started at the request, so interstitials pause even if the video is not finished.
        timers->StartCountdown(TimeCtrlKey::LowerUser);
        timers->SetStoredIntData(TimeCtrlKey::PlayVideosCount,
                                 timers->GetStoredIntData(TimeCtrlKey::PlayVideosCount, 0) + 1);
    }
    if (analytics) analytics->RewardRequest(id);
    host::Log("Ads: rewarded video \"", id, "\" asked for.");
    // The callback may run after this call returns, so it holds its own copy of the id and the
    // analytics pointer, which must still be valid then.
    AnalyticsModify* a = analytics;
    ads->ShowVideo("", [complete = std::move(complete), a, id] {
        if (complete) complete();
        if (a) a->RewardComplete(id);
    });
}

}  // namespace plimo

namespace plimo {

void AdSdkPatch::Start() {
    TimeController* tc = ctx().slots.Get<TimeController>();
    // Without a TimeController the first day can't be confirmed, so the pad goes away too.
    if (isIOS || !tc || !tc->GetRegisterDate().SameDate(tc->now())) {
        object().SetActive(false);
        return;
    }
    CheckAds();
}

void AdSdkPatch::CheckAds() {
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    bool online = ctx().native && ctx().native->internetReachable;
    // Without an AdsModify the pad stays for as long as there is a network.
    if ((ads && ads->IsVideoReady() && ads->IsInstalReady()) || !online) object().SetActive(false);
}

}  // namespace plimo
