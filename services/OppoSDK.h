#pragma once
// The OPPO channel's bridge: the same ad surface as AdSDK, plus the channel's
// own calls (the verified-age info, the exit dialog, the leisure page). No
// game code calls it: an OPPO build shows its ads through AdSDK with the
// channel "OPPO". It is kept so that the channel's interface is complete; on
// this machine its calls go to the same desktop stand-ins (the ad network
// and a stand-in of the channel's library, installed by InstallOppoStandIn).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Native.h"
#include "services/AdSDK.h"

namespace plimo {

class OppoSDK : public host::Component {
public:
    static constexpr const char* CHANNEL_CLASS = "com.mireo.oppo.MireoOppoCommon";
    // The game's OPPO registration; configuration of that channel's build.
    static constexpr const char* strAppId = "30000000";
    static constexpr const char* strBannerID = "100001";
    static constexpr const char* strInterstitialID = "100002";
    static constexpr const char* strFullVideoID = "100003";
    static constexpr const char* strVideoID = "100004";
    static constexpr const char* strSplashID = "100005";
    static constexpr bool showSplash = true;

    std::vector<std::function<void(AdType)>> OnAdsClicked;
    std::function<void()> callbackVideoComplete;
    std::function<void(int32_t)> callbackVerifiedInfo;
    std::string objName;

    void Awake() override;
    void OnDestroy() override;

    // Makes the channel's native object.
    void Init();
    bool IsVideoAvailable(const std::string& strName = "") const;
    bool IsFullVideoAvailable(const std::string& strName = "") const;
    bool IsInterstitialAvailable(const std::string& strName = "") const;
    // The full-screen video when one is loaded, else the interstitial, else nothing.
    void ShowInterstitial(const std::string& strName = "");
    // No network test, no skip slot, no muting: `complete` waits for the report.
    void ShowVideo(const std::string& strName, std::function<void()> complete);
    void ShowBanner(const std::string& strName = "", int nType = 1);
    void HideBanner(const std::string& strName = "");
    void _getVerifiedInfo(std::function<void(int32_t)> verifiedInfo);
    void _exit();
    void _leisureSubject();

    void onCallbackAd(const std::string& strJson);
    void onCallbackOppo(const std::string& strJson);

private:
    host::Native* native() const;
    bool Ask(const char* method, const std::string& strName) const;
    void Tell(const char* method, const std::string& strName, const host::NativeArgs* extra = nullptr) const;
    std::shared_ptr<host::NativeObject> mireoOppoCommonObject;
};

// The stand-in of the OPPO channel's library: a login reported at once, an
// adult's verified info, an exit and a leisure page that only log.
void InstallOppoStandIn(host::Native& native);

}  // namespace plimo
