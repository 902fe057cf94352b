#pragma once
// The purchases' side of the game: starts the store, asks it to sell a
// product or to restore what was bought, and takes the store's reports:
// grants what was bought (coins through the game manager, ad removal through
// the timed values, the ad policy and the ad bridge), saves, and tells the
// player of every failure through the message dialog.
//
// The store is reached through host::Native under SandboxStore::STORE_CLASS;
// on this machine the sandbox store (services/SandboxStore) answers there as
// the phone's store library would, and its JSON messages come back to this
// object's "OnStoreMessage", between frames. One per game, in the context's
// slots; the coin shop's buttons call Purchase and Restore.

#include <string>

#include "host/Component.h"

namespace host {
class Object;
}

namespace plimo {

class GameManager;
class TimeController;
class AdsModify;
class AdSDK;
class NativePopupManager;
class SaveGuard;

class IAPManger : public host::Component {
public:
    static constexpr const char* RECEIVER = "OnStoreMessage";
    static constexpr int AD_REMOVAL_COINS = 200;
    // The dialogs' titles and messages, as the texts name them.
    static constexpr const char* FAILED_TITLE = "支付失败";
    static constexpr const char* RESTORE_TITLE = "恢复购买";
    static constexpr const char* RESTORE_DONE = "恢复购买完成!";
    static constexpr const char* RESTORE_FAILED = "恢复购买失败,请稍后再试";
    static constexpr const char* LOAD_FAILED_TITLE = "加载失败";
    static constexpr const char* LOAD_FAILED = "未获取内购项目信息,请检查网络";
    static constexpr const char* OWNED_TITLE = "已拥有";
    static constexpr const char* OWNED = "您已拥有该商品,无需重复购买";

    // What it grants through and tells; any may be null (that part is skipped).
    GameManager* gm = nullptr;
    TimeController* timers = nullptr;
    AdsModify* ads = nullptr;
    AdSDK* adSdk = nullptr;
    NativePopupManager* popups = nullptr;
    // While it says the progress cannot be kept, nothing is sold or restored:
    // what the player paid for would be gone at the next start.
    const SaveGuard* saveGuard = nullptr;
    // The coin shop's offers of ad removal and its restore button, once it exists.
    host::Object* restoreBtn = nullptr;
    host::Object* noAdsSalesObj = nullptr;
    host::Object* noAdsObj = nullptr;
    // Only Apple's store tells the player when its catalog did not load.
    bool isIOS = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The coin shop's buttons: buy a product, restore what was bought. Ad
    // removal already bought is not asked of the store again: the player
    // is told it is theirs, and nothing is paid.
    void Purchase(const std::string& productId);
    void Restore() { OnRestoreBtnClick(); }
    void OnRestoreBtnClick();
    // The coin shop opens: its ad-removal offers show only while ads have
    // not been removed; the restore button stays hidden.
    void OnPanelEnabled();
    static bool IsAdRemoval(const std::string& productId) { return productId == "time_6" || productId == "ads_6"; }
    // The store's reports.
    void OnPurchaseComplete(const std::string& productId);
    void OnPurchaseFailed(const std::string& productId, int failureReason);
    void OnRestoreFinished(bool success);
    // The localized price once the store has started, else the empty string.
    std::string GetProductPrice(const std::string& pid) const;
    bool IsInitialised() const { return initialised_; }
    // The dialog's message for a failure reason.
    static const char* FailureMessage(int failureReason);

    // The store's JSON message. Anything malformed changes nothing and leaves a log line.
    void OnStoreMessage(const std::string& json);

private:
    bool AdsRemoved() const;
    void ShowOffers(bool show);
    void RemoveAds();
    // False (and the player told why) while the progress cannot be kept.
    bool MayTrade(const char* what, const std::string& productId);
    bool initialised_ = false;
    std::string receiverObject_;
};

}  // namespace plimo
