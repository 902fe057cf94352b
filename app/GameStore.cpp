// The purchases: the sandbox store (the phone's store library on this
// machine) on a canvas of its own, the purchase sheet it shows, drawn in the
// game's art as a store's sheet slides up from the bottom, and the game's
// purchase handler.

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "flow/UiArt.h"
#include "host/Log.h"
#include "services/AdSDK.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"

namespace plimo {

using host::Color;
using host::Vec2;
namespace ui = host::ui;

using screen::Element;

namespace {
const Color kWhite = screen::WHITE;
using screen::BOTTOM;
using screen::CENTRE;
using screen::TOP;
// Above the game's own dialogs (a store's sheet is the system's), below the
// ads, which are an activity of their own.
constexpr int STORE_SORT_ORDER = 33;
// The banner's strip stays clear: the sheet stands on it.
constexpr float SHEET_BOTTOM = 150, SHEET_WIDTH = 980, SHEET_HEIGHT = 860;
}  // namespace

void Game::BuildStore() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    host::Object& canvasObj = s.Create("UICanvas_Store");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.sortOrder = STORE_SORT_ORDER;
    ui::RectOf(canvasObj);
    auto at = std::find_if(canvases_.begin(), canvases_.end(),
                           [](const ui::Canvas* c) { return c->sortOrder < STORE_SORT_ORDER; });
    canvases_.insert(at, &canvas);
    storeCanvas_ = &canvas;

    host::Object& storeObj = ui::MakeElement(canvasObj, "SandboxStore", {0, 0}, {1, 1}, {}, {});
    store_ = &storeObj.AddComponent<SandboxStore>();
    std::vector<std::string> problems;
    store_->catalog = StoreCatalog::Load(contentDir_ + "/config/products.json", problems);
    for (const std::string& p : problems) host::Log("Store catalog: ", p, "; that product is not sold.");
    // Receipts kept before they had a file of their own move there once.
    if (!receipts_->HasKey(SandboxStore::OWNED_PREF) && prefs_->HasKey(SandboxStore::OWNED_PREF)) {
        receipts_->SetString(SandboxStore::OWNED_PREF, prefs_->GetString(SandboxStore::OWNED_PREF));
        receipts_->Flush();
    }
    store_->prefs = receipts_.get();
    store_->Install(e.native, SandboxStore::STORE_CLASS);
    store_->buildSheet = [this](const StoreProduct& p, host::Object& parent) { return BuildStoreSheet(p, parent); };

    host::Object& iapObj = s.Create("IAPManger");
    iap_ = &iapObj.AddComponent<IAPManger>();
    iap_->gm = gm_;
    iap_->timers = timeController_;
    iap_->ads = adsModify_.get();
    iap_->adSdk = adSdk_;
    iap_->popups = popups_;
    iap_->saveGuard = saveGuard_;
    e.ctx.slots.Put<IAPManger>(iap_);
}

StoreSheetView Game::BuildStoreSheet(const StoreProduct& product, host::Object& parent) {
    host::Engine& e = *engine_;
    const ScreenPalette& pal = palette_;
    float uiPx = storeCanvas_->ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    auto U = [uiPx](float units) { return std::max(4, static_cast<int>(std::lround(units * uiPx))); };
    // The sheet's pictures live as long as it shows.
    auto draw = [&](const std::function<host::Image()>& picture) -> host::TexturePtr {
        return e.renderer ? e.renderer->MakeTexture(picture()) : nullptr;
    };
    auto text = [&](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                    const std::string& term, float fontSize, Color color, float outline = 0) -> ui::Text& {
        host::Object& o = Element(parent, name, anchor, pos, size);
        auto& t = o.AddComponent<ui::Text>();
        t.SetTerm(term);
        t.fontSize = fontSize;
        t.color = color;
        t.outline = outline;
        t.outlineColor = pal.ink;
        t.raycastTarget = false;
        return t;
    };
    auto pill = [&](host::Object& parent, const std::string& name, Vec2 pos, Vec2 size, Color top, Color bottom,
                    const std::string& term) -> ui::Button& {
        host::Object& o = Element(parent, name, TOP, pos, size);
        screen::AddImage(o, draw([&] { return uiart::PillButton(U(size.x), U(size.y), top, bottom, uiart::Icon::NONE); }));
        auto& b = o.AddComponent<ui::Button>();
        GameManager* gm = gm_;
        bool isCancel = name == "storeCancel";
        b.AddListener([gm, isCancel] { gm->PlayButtonSound(isCancel); });
        text(o, "Label", CENTRE, {0, 4}, {size.x - 60, size.y * 0.62f}, term, size.y * 0.42f, kWhite, 5);
        return b;
    };

    StoreSheetView v;
    host::Object& root = ui::MakeElement(parent, "StoreSheet", {0, 0}, {1, 1}, {}, {});
    v.root = &root;
    screen::AddImage(root, nullptr, {0, 0, 0, 0.5f});  // the game is untouchable beneath, as under a store's sheet

    host::Object& card = Element(root, "Card", BOTTOM, {0, SHEET_BOTTOM + SHEET_HEIGHT / 2}, {SHEET_WIDTH, SHEET_HEIGHT});
    auto& cardImg = screen::AddImage(card, draw([&] { return uiart::Panel(U(SHEET_WIDTH), U(SHEET_HEIGHT), pal.cardTop, pal.cardCool); }));
    cardImg.sliceBorder = uiart::PanelSliceBorder(U(SHEET_WIDTH), U(SHEET_HEIGHT));
    // The store's own heading and the note that this store takes no money.
    text(card, "Heading", TOP, {0, -80}, {SHEET_WIDTH - 120, 70}, "STORE_SHEET_TITLE", 50, pal.ink);
    auto& note = text(card, "Sandbox", TOP, {0, -150}, {SHEET_WIDTH - 120, 50}, "STORE_SANDBOX_NOTE", 34,
                      Color{pal.ink.r, pal.ink.g, pal.ink.b, 0.6f});
    note.maxLines = 1;
    host::Object& coin = Element(card, "Coin", TOP, {0, -290}, {150, 150});
    screen::AddImage(coin, draw([&] { return uiart::Coin(U(150)); })).raycastTarget = false;
    auto& title = text(card, "Product", TOP, {0, -452}, {SHEET_WIDTH - 100, 164}, product.titleTerm, 58, pal.ink);
    title.maxLines = 2;
    text(card, "Price", TOP, {0, -592}, {SHEET_WIDTH - 120, 84}, product.priceTerm, 72, pal.ribbon, 0);
    v.cancel = &pill(card, "storeCancel", {-215, -740}, {390, 140}, pal.pinkTop, pal.pinkBottom, "STORE_CANCEL");
    v.buy = &pill(card, "storeBuy", {215, -740}, {390, 140}, pal.greenTop, pal.greenBottom, "STORE_BUY");
    return v;
}

}  // namespace plimo
