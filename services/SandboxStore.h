#pragma once
// The store of this machine: what the phone's store library is on a phone.
// It answers the purchase bridge's native calls (start the store, buy a
// product, restore, a product's localized price) as that library does, shows
// its own purchase sheet over the game (the product, its price, buy and
// cancel), and reports every outcome as a JSON message through the
// native-to-game channel, between frames, so the game's side cannot tell it
// from the phone's:
//
//   {"event": "initialised"}                 {"event": "initialiseFailed"}
//   {"event": "purchaseComplete", "productId": "gold_6"}
//   {"event": "purchaseFailed", "productId": "gold_6", "reason": 4}
//   {"event": "restoreFinished", "success": true}
//
// No money changes hands: a purchase completes when the player taps buy, or
// as the driver or a test chose beforehand (`nextOutcome`). Products bought
// for good (ad removal) are remembered in the preferences, as a store keeps
// its receipts: a restore hands them back, and buying one again is refused
// as already owned, without a sheet, so nobody pays twice.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "services/StoreCatalog.h"

namespace host {
class Native;
class Prefs;
class Object;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace host

namespace plimo {

// The store's reasons for a failed purchase, with the values the phone's
// store library reports. A product bought for good that is asked for again
// is refused before any payment, as the phone's store refuses an item the
// account already owns.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
    AlreadyOwned = 8,
};
inline constexpr int PURCHASE_FAILURE_REASONS = 9;
// "purchasingUnavailable", ... "unknown".
std::string_view Name(PurchaseFailureReason r);
bool ParsePurchaseFailureReason(std::string_view name, PurchaseFailureReason& out);

// What the next purchase or restore does: wait for the player (buy completes,
// cancel is the player's cancel), complete, be cancelled, or fail.
struct StoreOutcome {
    enum Kind { PLAYER, SUCCESS, CANCEL, FAIL } kind = PLAYER;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;  // FAIL only
};
// "player", "success", "cancel" or the reason's name.
std::string Name(const StoreOutcome& o);
bool ParseStoreOutcome(std::string_view name, StoreOutcome& out);

// The sheet as the game's art draws it; null parts are not there.
struct StoreSheetView {
    host::Object* root = nullptr;
    host::ui::Button* buy = nullptr;
    host::ui::Button* cancel = nullptr;
};

class SandboxStore : public host::Component {
public:
    static constexpr const char* STORE_CLASS = "com.mireo.iap.MireoStore";
    static constexpr const char* OWNED_PREF = "SandboxStoreOwned";
    // How long the store takes to start, and a sheet the driver answers stays up (real seconds).
    static constexpr double INIT_SECONDS = 0.5, SCRIPTED_ANSWER_SECONDS = 0.5;

    StoreCatalog catalog;
    host::Prefs* prefs = nullptr;  // the receipts of products bought for good
    // Builds the sheet for a product under `parent`: the game's art.
    std::function<StoreSheetView(const StoreProduct& product, host::Object& parent)> buildSheet;

    // Whether the store's start succeeds (the driver's `store init`).
    bool initSucceeds = true;
    StoreOutcome nextOutcome;

    // Answers the native calls of `storeClass` from now on.
    void Install(host::Native& native, const std::string& storeClass);
    // Starts again at once, succeeding or failing (the driver's `store init ok|fail`).
    void Reinitialise(bool succeed);

    bool Initialised() const { return initialised_; }
    bool SheetShown() const { return sheet_.root != nullptr; }
    const std::string& SheetProduct() const { return sheetProduct_; }
    bool Owns(const std::string& productId) const;
    // The sheet's answer, as the player's tap gives it (tests).
    void AnswerSheet(bool buy);
    // The device back key: a sheet on screen is cancelled, as the phone's
    // store sheet is; false when there is none.
    bool OnBackKey();

    void Update() override;

private:
    void Purchase(const std::string& productId);
    void Restore();
    void FinishInit(bool ok);
    void Complete(const std::string& productId);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void CloseSheet();
    void Send(const std::string& json);
    std::vector<std::string> OwnedList() const;

    host::Native* native_ = nullptr;
    std::string target_, method_;  // where the messages go (from initStore)
    bool initialised_ = false;
    double initLeft_ = -1;  // seconds until the start ends, -1: not starting
    StoreSheetView sheet_;
    std::string sheetProduct_;
    StoreOutcome sheetOutcome_;
    double sheetElapsed_ = 0;
};

}  // namespace plimo
