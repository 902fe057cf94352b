// The coin shop's layout: a card as tall as the screen allows with its
// ribbon and close button, the balance under the ribbon, and one row for
// each product: what it gives on the left, its buy button on the right.

#include <string>

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/CoinShopPanel.h"
#include "flow/IAPManger.h"
#include "flow/GameManager.h"
#include "flow/UiArt.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using namespace screen;

namespace {
// Rows 190 tall at a step of 215 leave 25 units between them; the fifth stands at -395 - 4 * 215 =
// -1255.
constexpr float ROW_W = 860, ROW_H = 190, ROW_STEP = 215, FIRST_ROW = -395;
// What a row gives: between the icon and the buy button.
constexpr float TEXT_LEFT = 175, TEXT_W = 425;
}  // namespace

host::Object& Game::BuildCoinShopScreen(ScreenKit& kit) {
    const ScreenPalette& pal = kit.pal;
    auto U = [&kit](float units) { return kit.U(units); };

    host::Object& panel = kit.ScreenPanel(*canvasObj_, "Shop");
    host::Object& card = kit.TallCard(panel, "SHOP", pal.cardWarm);
    auto& shop = panel.AddComponent<CoinShopPanel>();

    host::Object& coins = Element(card, "Coins", TOP, {0, -240}, {330, 90});
    AddImage(coins, kit.Tex(uiart::Pill(U(330), U(90), pal.pill))).raycastTarget = false;
    host::Object& coinIcon = Element(coins, "Coin", {0, 0.5f}, {50, 0}, {76, 76});
    AddImage(coinIcon, kit.Tex(uiart::Coin(U(76)))).raycastTarget = false;
    ui::Text& balance = kit.Text(coins, "Count", CENTRE, {35, 2}, {220, 74}, "", 54, WHITE, 4);
    shop.coinText = &balance;

    struct Row {
        const char* product;
        const char* title;  // what it gives
        std::vector<std::string> titleArgs;
        const char* line;   // under it
        std::vector<std::string> lineArgs;
        uiart::Icon icon;
        Color top, bottom;
    } rows[] = {
        // The store's "time_6" was a limited-time offer, but nothing ends it:
        // it is ad removal at the same price, and says so.
        {"time_6", "NO_ADS", {}, "SHOP_BONUS", {"200"}, uiart::Icon::GIFT, pal.pinkTop, pal.pinkBottom},
        {"ads_6", "NO_ADS", {}, "SHOP_BONUS", {"200"}, uiart::Icon::NO_ADS, pal.pinkTop, pal.pinkBottom},
        {"gold_6", "SHOP_COIN_PACK", {"600"}, "", {}, uiart::Icon::COIN, pal.yellowTop, pal.yellowBottom},
        {"gold_12", "SHOP_COIN_PACK", {"1800"}, "", {}, uiart::Icon::COIN, pal.yellowTop, pal.yellowBottom},
        {"gold_30", "SHOP_COIN_PACK", {"6000"}, "", {}, uiart::Icon::COIN, pal.yellowTop, pal.yellowBottom},
    };
    host::TexturePtr rowTex = kit.Tex(uiart::Pill(U(ROW_W), U(ROW_H), Color{1, 1, 1, 0.55f}));
    host::TexturePtr coinTex = kit.Tex(uiart::Coin(U(110)));
    for (int i = 0; i < 5; ++i) {
        const Row& r = rows[i];
        host::Object& row = Element(card, std::string("Row_") + r.product, TOP, {0, FIRST_ROW - ROW_STEP * i}, {ROW_W, ROW_H});
        AddImage(row, rowTex).raycastTarget = false;
        host::Object& icon = Element(row, "Icon", {0, 0.5f}, {95, 0}, {130, 130});
        if (r.icon == uiart::Icon::COIN) AddImage(icon, coinTex).raycastTarget = false;
        else AddImage(icon, kit.Round(130, r.top, r.bottom, r.icon)).raycastTarget = false;
        bool twoLines = *r.line != 0;
        ui::Text& title = kit.Text(row, "Title", {0, 0.5f}, {TEXT_LEFT + TEXT_W / 2, twoLines ? 30.0f : 0.0f}, {TEXT_W, 80}, "", 50, pal.ink);
        title.SetTerm(r.title, r.titleArgs);
        title.align = ui::Align::LEFT;
        if (twoLines) {
            ui::Text& line = kit.Text(row, "Line", {0, 0.5f}, {TEXT_LEFT + TEXT_W / 2, -40}, {TEXT_W, 56}, "", 36, pal.ink);
            line.SetTerm(r.line, r.lineArgs);
            line.align = ui::Align::LEFT;
        }
        std::string id = r.product;
        ui::Button& buy = kit.Labelled(row, r.product, {1, 0.5f}, {-135, 0}, {240, 120}, pal.greenTop, pal.greenBottom,
                                       uiart::Icon::NONE, CoinShopPanel::BUY_TERM, [&shop, id] { shop.Buy(id); });
        shop.priceTexts.emplace_back(id, buy.object().Find("Label")->GetComponent<ui::Text>());
        shop.rows.emplace_back(id, &ui::RectOf(row));
        // The purchase handler shows ad removal only while it is for sale.
        if (iap_ && id == "time_6") iap_->noAdsSalesObj = &row;
        if (iap_ && id == "ads_6") iap_->noAdsObj = &row;
    }
    // Once ad removal is bought, its place says so.
    host::Object& removed = Element(card, "AdsRemoved", TOP, {0, FIRST_ROW}, {ROW_W, ROW_H});
    AddImage(removed, rowTex).raycastTarget = false;
    host::Object& removedIcon = Element(removed, "Icon", {0, 0.5f}, {95, 0}, {130, 130});
    AddImage(removedIcon, kit.Round(130, pal.greenTop, pal.greenBottom, uiart::Icon::CHECK)).raycastTarget = false;
    ui::Text& removedTitle = kit.Text(removed, "Title", {0, 0.5f}, {TEXT_LEFT + (ROW_W - TEXT_LEFT - 40) / 2, 0},
                                      {ROW_W - TEXT_LEFT - 40, 80}, "NO_ADS_OWNED", 50, pal.ink);
    removedTitle.align = ui::Align::LEFT;
    removed.SetActive(false);
    shop.adsRemovedRow = &ui::RectOf(removed);
    shop.firstRowY = FIRST_ROW;
    shop.rowStep = ROW_STEP;
    shop.onOpened = [this] {
        if (iap_) iap_->OnPanelEnabled();
    };
    shop.priceOf = [this](const std::string& productId) { return iap_ ? iap_->GetProductPrice(productId) : std::string(); };
    // Each product goes to the store through the purchase handler.
    shop.onBuyProduct = [this](const std::string& productId) {
        if (iap_) iap_->Purchase(productId);
    };
    coinShop_ = &shop;
    return panel;
}

}  // namespace plimo
