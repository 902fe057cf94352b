/*
 * Simulates a store behind four native calls: starting, buying, restoring and asking a price.
 * Starting only arms a countdown, which the frame update runs down before the outcome is decided.
 * A purchase passes a row of refusals, then opens the single sheet; a button, the back key or the
 * scripted timer answers it, and that answer ends as a completion or a failure. Outcomes leave as
 * JSON for the object and method named by initStore, so that call has to come before any message
 * can be delivered.
 */
#include "services/SandboxStore.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "host/Clock.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/ui/Ui.h"

namespace plimo {

namespace {
// Indexed by the enum's numeric value, so the order must match PurchaseFailureReason. Raising the
// count without adding a name here would leave a null pointer at the end.
constexpr const char* REASON_NAMES[PURCHASE_FAILURE_REASONS] = {
    "purchasingUnavailable", "existingPurchasePending", "productUnavailable", "signatureInvalid",
    "userCancelled",         "paymentDeclined",         "duplicateTransaction", "unknown",
    "alreadyOwned"};
}  // namespace

std::string_view Name(PurchaseFailureReason r) {
    int i = static_cast<int>(r);
    return i >= 0 && i < PURCHASE_FAILURE_REASONS ? REASON_NAMES[i] : "unknown";
}

// `out` is written only on a match; on false the caller's value stands.
bool ParsePurchaseFailureReason(std::string_view name, PurchaseFailureReason& out) {
    for (int i = 0; i < PURCHASE_FAILURE_REASONS; ++i)
        if (name == REASON_NAMES[i]) {
            out = static_cast<PurchaseFailureReason>(i);
            return true;
        }
    return false;
}

std::string Name(const StoreOutcome& o) {
    switch (o.kind) {
        case StoreOutcome::PLAYER: return "player";
        case StoreOutcome::SUCCESS: return "success";
        case StoreOutcome::CANCEL: return "cancel";
        case StoreOutcome::FAIL: return std::string(Name(o.reason));
    }
    // Reached only by a kind outside the enum.
    return "player";
}

// "userCancelled" is read as FAIL with that reason while "cancel" gives CANCEL; for a purchase
// both end as reason 4. On false `out` is untouched.
bool ParseStoreOutcome(std::string_view name, StoreOutcome& out) {
    if (name == "player") out = {StoreOutcome::PLAYER};
    else if (name == "success") out = {StoreOutcome::SUCCESS};
    else if (name == "cancel") out = {StoreOutcome::CANCEL};
    else {
        PurchaseFailureReason r;
        // "Already owned" is the store's own answer to a product bought for
        // good, given before any sheet shows; a sheet never ends with it.
        if (!ParsePurchaseFailureReason(name, r) || r == PurchaseFailureReason::AlreadyOwned) return false;
        out = {StoreOutcome::FAIL, r};
    }
    return true;
}

// The handlers capture `this`, so the store must still exist whenever one of them is called. Only
// localizedPrice answers through its return value; the others report later through Send.
void SandboxStore::Install(host::Native& n, const std::string& storeClass) {
    native_ = &n;
    n.RegisterStatic(storeClass, "initStore", [this](const host::NativeArgs& a) -> host::NativeValue {
        // Where to answer: an object's name and its receiver.
        if (a.size() < 2 || host::AsString(a[0]).empty() || host::AsString(a[1]).empty()) {
            host::Log("Store: initStore takes the object and the method to answer; not started.");
            return {};
        }
        target_ = host::AsString(a[0]);
        method_ = host::AsString(a[1]);
        // Until the countdown ends a purchase is refused as PurchasingUnavailable, even if the
        // store had started before. A repeated initStore begins the wait again.
        initialised_ = false;
        initLeft_ = INIT_SECONDS;
        return {};
    });
    n.RegisterStatic(storeClass, "purchase", [this](const host::NativeArgs& a) -> host::NativeValue {
        Purchase(a.empty() ? std::string() : host::AsString(a[0]));
        return {};
    });
    n.RegisterStatic(storeClass, "restoreTransactions", [this](const host::NativeArgs&) -> host::NativeValue {
        Restore();
        return {};
    });
    // A product's price in the player's language and currency, once the store
    // has started (it comes with the catalog from the store's servers).
    n.RegisterStatic(storeClass, "localizedPrice", [this](const host::NativeArgs& a) -> host::NativeValue {
        const StoreProduct* p = a.empty() ? nullptr : catalog.Find(host::AsString(a[0]));
        // An empty string means the store has not started or the id is unknown.
        if (!initialised_ || !p) return std::string();
        host::Localization* l = ctx().localization;
        return l ? l->Get(p->priceTerm) : p->priceTerm;
    });
}

void SandboxStore::Reinitialise(bool succeed) {
    initSucceeds = succeed;
    // Stops a countdown still running, which would otherwise finish the start a second time from
    // Update.
    initLeft_ = -1;
    FinishInit(succeed);
}

// `ok` can only be lowered here: a requested success still fails without network or products. With
// no native side installed the network check is skipped.
void SandboxStore::FinishInit(bool ok) {
    if (ok && native_ && !native_->internetReachable) {
        host::Log("Store: cannot start: no network.");
        ok = false;
    }
    if (ok && catalog.products.empty()) {
        host::Log("Store: cannot start: the catalog holds no product.");
        ok = false;
    }
    initialised_ = ok;
    // A start that worked is the usual case and leaves the log to the game.
    if (!ok) host::Log("Store: failed to start.");
    Send(nlohmann::json{{"event", ok ? "initialised" : "initialiseFailed"}}.dump());
}

bool SandboxStore::Owns(const std::string& productId) const {
    for (const std::string& id : OwnedList())
        if (id == productId) return true;
    return false;
}

std::vector<std::string> SandboxStore::OwnedList() const {
    std::vector<std::string> ids;
    if (!prefs) return ids;
    std::string all = prefs->GetString(OWNED_PREF), id;
    // The added comma closes the last id, so "a,b" is read as "a,b," and gives a and b. Empty
    // pieces are dropped. An id must not contain a comma itself, or it would come back as two.
    for (char ch : all + ",") {
        if (ch != ',') id += ch;
        else if (!id.empty()) ids.push_back(std::exchange(id, std::string()));
    }
    return ids;
}

// The refusals come before `nextOutcome` is taken, so a refused purchase leaves the scripted
// outcome for the next one that opens a sheet.
void SandboxStore::Purchase(const std::string& productId) {
    const StoreProduct* p = catalog.Find(productId);
    if (!initialised_) {
        host::Log("Store: '", productId, "' cannot be bought: the store has not started.");
        return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    }
    if (SheetShown()) {
        host::Log("Store: '", productId, "' waits: '", sheetProduct_, "' is being paid.");
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    }
    if (!p) {
        host::Log("Store: no product '", productId, "' in the catalog.");
        return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    }
    if (!p->consumable && Owns(productId)) {
        host::Log("Store: '", productId, "' is owned already; it is not sold twice.");
        return Fail(productId, PurchaseFailureReason::AlreadyOwned);
    }
    sheetProduct_ = productId;
    sheetOutcome_ = nextOutcome;
    nextOutcome = {};  // the next purchase only
    sheetElapsed_ = 0;
    if (buildSheet) sheet_ = buildSheet(*p, object());
    // No art to draw it with (a test world without screens): it waits unseen.
    if (!sheet_.root) sheet_.root = &ctx().scene->Create("StoreSheetUnseen", &object());
    if (sheet_.buy) sheet_.buy->AddListener([this] { AnswerSheet(true); });
    if (sheet_.cancel) sheet_.cancel->AddListener([this] { AnswerSheet(false); });
    host::Log("Store: the sheet for '", productId, "' shows (", Name(sheetOutcome_), ").");
}

void SandboxStore::AnswerSheet(bool buy) {
    if (!SheetShown()) return;
    // Copied first because CloseSheet clears the product id. With the sheet closed before the
    // outcome is reported, a purchase made in response is not refused as pending.
    std::string id = sheetProduct_;
    StoreOutcome o = sheetOutcome_;
    CloseSheet();
    // A cancel wins over any scripted outcome, even SUCCESS. A buy completes for both PLAYER and
    // SUCCESS.
    if (!buy || o.kind == StoreOutcome::CANCEL) return Fail(id, PurchaseFailureReason::UserCancelled);
    if (o.kind == StoreOutcome::FAIL) return Fail(id, o.reason);
    Complete(id);
}

bool SandboxStore::OnBackKey() {
    if (!SheetShown()) return false;
    AnswerSheet(false);
    return true;
}

void SandboxStore::CloseSheet() {
    if (sheet_.root) ctx().scene->Destroy(*sheet_.root);
    // SheetShown looks at the root pointer, so this reset is what lets the next purchase through.
    sheet_ = {};
    sheetProduct_.clear();
}

void SandboxStore::Complete(const std::string& productId) {
    const StoreProduct* p = catalog.Find(productId);
    // The ownership check keeps an id from being listed twice. Without preferences the purchase is
    // still reported, but not remembered.
    if (p && !p->consumable && prefs && !Owns(productId)) {
        std::string all = prefs->GetString(OWNED_PREF);
        prefs->SetString(OWNED_PREF, all.empty() ? productId : all + "," + productId);
        // Written out before the message goes, so the receipt is stored by the time the game hears
        // of the purchase.
        prefs->Flush();
    }
    host::Log("Store: '", productId, "' bought.");
    Send(nlohmann::json{{"event", "purchaseComplete"}, {"productId", productId}}.dump());
}

void SandboxStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    host::Log("Store: '", productId, "' not bought: ", Name(reason), ".");
    // The message carries the enum's number, so those values are part of the format the receiver
    // reads; the name goes to the log only.
    Send(nlohmann::json{{"event", "purchaseFailed"}, {"productId", productId}, {"reason", static_cast<int>(reason)}}.dump());
}

// Takes `nextOutcome` even when the restore then fails, unlike a refused purchase. PLAYER counts
// as success, since no sheet is involved. Owned ids that the catalog no longer lists are passed
// over.
void SandboxStore::Restore() {
    StoreOutcome o = nextOutcome;
    nextOutcome = {};
    bool ok = initialised_ && (!native_ || native_->internetReachable) && o.kind != StoreOutcome::FAIL &&
              o.kind != StoreOutcome::CANCEL;
    if (ok) {
        // Each product bought for good comes back as a purchase, then the end of the restore.
        for (const std::string& id : OwnedList())
            if (catalog.Find(id)) Send(nlohmann::json{{"event", "purchaseComplete"}, {"productId", id}}.dump());
    }
    host::Log("Store: restore ", ok ? "finished" : "failed", ".");
    Send(nlohmann::json{{"event", "restoreFinished"}, {"success", ok}}.dump());
}

void SandboxStore::Send(const std::string& json) {
    // Checking the target is enough: initStore sets both names together and refuses empty ones.
    if (!native_ || target_.empty()) {
        host::Log("Store: ", json, " has nobody to go to (not started).");
        return;
    }
    native_->SendMessage(target_, method_, json);
}

void SandboxStore::Update() {
    // With no clock the time step is 0, so neither the start nor a scripted sheet moves on.
    double dt = ctx().clock ? ctx().clock->UnscaledDeltaTime() : 0;
    if (initLeft_ >= 0) {
        initLeft_ -= dt;
        // With frames of 0.2 s the 0.5 s wait goes 0.3, 0.1, -0.1 and ends on the third frame.
        // Setting -1 first keeps the start from finishing again next frame.
        if (initLeft_ <= 0) {
            initLeft_ = -1;
            FinishInit(initSucceeds);
        }
    }
    if (SheetShown() && sheetOutcome_.kind != StoreOutcome::PLAYER) {
        sheetElapsed_ += dt;
        // FAIL presses buy as well; AnswerSheet then turns it into the scripted reason. A PLAYER
        // sheet never gets here and waits for a tap or the back key.
        if (sheetElapsed_ >= SCRIPTED_ANSWER_SECONDS) AnswerSheet(sheetOutcome_.kind != StoreOutcome::CANCEL);
    }
}

}  // namespace plimo
