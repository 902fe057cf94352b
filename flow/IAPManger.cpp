#include "flow/IAPManger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/SaveGuard.h"
#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "services/AdSDK.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"

namespace plimo {

// The name is copied so that Start and OnDestroy use exactly the one registered here, even if the
// object is renamed later. The receiver has to be in place before Start wakes the store, or its
// first report would find nobody.
void IAPManger::Awake() {
    receiverObject_ = object().name;
    if (host::Native* n = ctx().native)
        n->Receive(receiverObject_, RECEIVER, [this](const std::string& m) { OnStoreMessage(m); });
}

void IAPManger::Start() {
    if (host::Native* n = ctx().native)
        n->CallStatic(SandboxStore::STORE_CLASS, "initStore", {receiverObject_, std::string(RECEIVER)});
}

void IAPManger::OnDestroy() {
    // The registered callback holds `this`, so it must be gone before the object is.
    if (host::Native* n = ctx().native) n->StopReceiving(receiverObject_, RECEIVER);
}

bool IAPManger::MayTrade(const char* what, const std::string& productId) {
    if (!saveGuard || saveGuard->ProgressKept()) return true;
    host::Log("Purchases: ", what, productId.empty() ? "" : " '", productId, productId.empty() ? "" : "'",
              " refused: the progress cannot be kept on the disk now.");
    if (popups) popups->Popup(SaveGuard::TROUBLE_TITLE, SaveGuard::PURCHASE_PAUSED);
    return false;
}

void IAPManger::Purchase(const std::string& productId) {
    if (IsAdRemoval(productId) && AdsRemoved()) {
        // Either product removes the same ads: the other one would be paid for nothing.
        host::Log("Purchases: '", productId, "' is not bought: ads were removed already.");
        if (popups) popups->Popup(OWNED_TITLE, OWNED);
        return;
    }
    if (!MayTrade("buying", productId)) return;
    host::Log("Purchases: buying '", productId, "'.");
    if (host::Native* n = ctx().native) n->CallStatic(SandboxStore::STORE_CLASS, "purchase", {productId});
}

void IAPManger::OnRestoreBtnClick() {
    if (!MayTrade("restoring", "")) return;
    host::Log("Purchases: restoring.");
    if (host::Native* n = ctx().native) n->CallStatic(SandboxStore::STORE_CLASS, "restoreTransactions");
}

bool IAPManger::AdsRemoved() const { return timers && timers->GetStoredIntData(TimeCtrlKey::StoredNoAds) == 1; }

void IAPManger::ShowOffers(bool show) {
    // The "limited" offer is the same ad removal at the same price under a
    // second product id, and nothing ever ends it: shown beside the other it
    // is a second row that reads the same, so it stays hidden, as it always
    // was, and ad removal is offered by its own row until it is bought.
    if (noAdsSalesObj && noAdsSalesObj->ActiveSelf()) noAdsSalesObj->SetActive(false);
    if (noAdsObj && noAdsObj->ActiveSelf() != show) noAdsObj->SetActive(show);
    if (restoreBtn) restoreBtn->SetActive(false);
}

void IAPManger::OnPanelEnabled() {
    if (!initialised_ && isIOS && popups) popups->Popup(LOAD_FAILED_TITLE, LOAD_FAILED);
    // Looked up each time: a restore, or a new installation's reset values,
    // may have changed it since the panel last showed.
    ShowOffers(!AdsRemoved());
}

void IAPManger::RemoveAds() {
    // Banners and interstitials stop, the splash ad from the next launch, and
    // the banner showing now goes at once; rewarded videos stay.
    if (adSdk) adSdk->SetShowSplash(false);
    if (timers) {
        timers->SetStoredIntData(TimeCtrlKey::StoredNoAds, 1);
        // Paid for: on the disk now, not at the next trip to the background,
        // which a crash would never reach.
        if (timers->prefs) timers->prefs->Flush();
    }
    if (ads) ads->HideBanner();
    ShowOffers(false);
}

void IAPManger::OnPurchaseComplete(const std::string& p) {
    if (IsAdRemoval(p)) {
        // A store reports a product bought for good again on every restore
        // (and sometimes twice for one purchase): its coins come with the
        // first report only, while the ad removal may simply be done again.
        bool hadNoAds = timers && timers->GetStoredIntData(TimeCtrlKey::StoredNoAds) != 0;
        RemoveAds();
        if (gm && !hadNoAds) gm->GetCoin(AD_REMOVAL_COINS);
        else host::Log("Purchases: '", p, "' again: ads were already removed, no coins this time.");
    } else if (p == "gold_6") {
        if (gm) gm->GetCoin(600);
    } else if (p == "gold_12") {
        if (gm) gm->GetCoin(1800);
    } else if (p == "gold_30") {
        if (gm) gm->GetCoin(6000);
    } else {
        host::Log("Purchases: '", p, "' grants nothing: not a product of this game.");
    }
    if (gm) gm->SavePlayerData();
}

const char* IAPManger::FailureMessage(int failureReason) {
    switch (static_cast<PurchaseFailureReason>(failureReason)) {
        case PurchaseFailureReason::PurchasingUnavailable: return "支付功能不可用";
        case PurchaseFailureReason::ExistingPurchasePending: return "有订单正在支付";
        case PurchaseFailureReason::ProductUnavailable: return "该商品不可用";
        case PurchaseFailureReason::UserCancelled: return "用户取消了";
        case PurchaseFailureReason::DuplicateTransaction: return "重复的订单";
        case PurchaseFailureReason::AlreadyOwned: return OWNED;
        default: return "未知的错误";
    }
}

void IAPManger::OnPurchaseFailed(const std::string& productId, int failureReason) {
    host::Log("Purchases: '", productId, "' failed (reason ", failureReason, ").");
    if (failureReason == static_cast<int>(PurchaseFailureReason::AlreadyOwned)) {
        // The store's account owns it while this installation does not know
        // (a new installation, its data cleared): it is the player's, and
        // comes to them as a restore would bring it.
        if (IsAdRemoval(productId) && !AdsRemoved()) {
            host::Log("Purchases: the store says '", productId, "' is owned already; ads are removed.");
            OnPurchaseComplete(productId);
        }
        if (popups) popups->Popup(OWNED_TITLE, OWNED);
        return;
    }
    if (popups) popups->Popup(FAILED_TITLE, FailureMessage(failureReason));
}

void IAPManger::OnRestoreFinished(bool success) {
    // "Restored" only when it was: a failed restore says so, or the player
    // would wait for ad removal that never comes back.
    if (popups) popups->Popup(RESTORE_TITLE, success ? RESTORE_DONE : RESTORE_FAILED);
}

// Empty until the store has reported its start, and also without a native bridge.
std::string IAPManger::GetProductPrice(const std::string& pid) const {
    if (!initialised_) return {};
    host::Native* n = ctx().native;
    return n ? host::AsString(n->CallStatic(SandboxStore::STORE_CLASS, "localizedPrice", {pid})) : std::string();
}

void IAPManger::OnStoreMessage(const std::string& json) {
    // With exceptions turned off, broken JSON gives a discarded value. It is not an object, so it
    // ends in the log line below like any message without an event.
    nlohmann::json m = nlohmann::json::parse(json, nullptr, false);
    // Gives a pointer into `m`, or null when the key is missing or not a string. The pointer is
    // good only while `m` lives unchanged, which covers the handler calls below.
    auto str = [&m](const char* key) -> const std::string* {
        auto it = m.find(key);
        return it != m.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string* event = m.is_object() ? str("event") : nullptr;
    if (!event) {
        // Cut to 200 bytes so that a huge message cannot flood the log.
        host::Log("Purchases: a store message without an event is ignored: ", json.substr(0, 200));
        return;
    }
    if (*event == "initialised" || *event == "initialiseFailed") {
        initialised_ = *event == "initialised";
        if (!initialised_) host::Log("Purchases: the store did not start; nothing can be bought.");
        return;
    }
    if (*event == "restoreFinished") {
        auto it = m.find("success");
        // A report that does not say it succeeded is taken as a failure.
        OnRestoreFinished(it != m.end() && it->is_boolean() && it->get<bool>());
        return;
    }
    // The start and restore reports carry no product and were dealt with above; every event from
    // here on needs an id.
    const std::string* id = str("productId");
    if (!id) {
        host::Log("Purchases: '", *event, "' without a product id is ignored.");
        return;
    }
    if (*event == "purchaseComplete") return OnPurchaseComplete(*id);
    if (*event == "purchaseFailed") {
        // The number is clamped as 64 bits before it is narrowed: 5000000000 becomes 1000 and does
        // not wrap to some other reason.
        auto it = m.find("reason");
        // A reason that is not a number is the store's catch-all.
        int reason = it != m.end() && it->is_number_integer() ? static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), -1, 1000))
                                                                  : static_cast<int>(PurchaseFailureReason::Unknown);
        return OnPurchaseFailed(*id, reason);
    }
    host::Log("Purchases: unknown store event '", *event, "' is ignored.");
}

}  // namespace plimo
