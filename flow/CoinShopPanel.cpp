/*
 * Keeps the shop card current by polling: opening restacks the visible rows, and each frame
 * restacks them, then refreshes prices and balance. The row objects' active flags are the shared
 * state, so hiding a row takes no further call here.
 */
#include "flow/CoinShopPanel.h"

#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "host/Log.h"

namespace plimo {

void CoinShopPanel::Buy(const std::string& productId) {
    if (onBuyProduct) {
        onBuyProduct(productId);
        return;
    }
    unhandled_ = productId;
    host::Log("coin shop: \"", productId, "\" pressed, but no store is connected; nothing is bought");
}

void CoinShopPanel::OnEnable() {
    // Runs before stacking, so rows it hides are already left out of the first layout.
    if (onOpened) onOpened();
    StackRows();
}

void CoinShopPanel::StackRows() {
    // Without an ad-removal product in the list adSold stays false, and the line stays hidden.
    bool adOffered = false, adSold = false;
    for (const auto& [product, r] : rows)
        if (IAPManger::IsAdRemoval(product)) {
            adSold = true;
            adOffered = adOffered || (r && r->object().ActiveSelf());
        }
    // With firstRowY 100 and rowStep 40, the ads-removed line takes 100 and the first visible
    // product 60, or 100 without the line.
    float y = firstRowY;
    if (adsRemovedRow) {
        bool show = adSold && !adOffered;
        if (adsRemovedRow->object().ActiveSelf() != show) adsRemovedRow->object().SetActive(show);
        if (show) {
            adsRemovedRow->anchoredPosition.y = y;
            y -= rowStep;
        }
    }
    for (auto& [product, r] : rows) {
        if (!r || !r->object().ActiveSelf()) continue;
        r->anchoredPosition.y = y;
        y -= rowStep;
    }
}

std::vector<std::string> CoinShopPanel::Offered() const {
    std::vector<std::string> ids;
    for (const auto& [product, r] : rows)
        if (r && r->object().ActiveSelf()) ids.push_back(product);
    return ids;
}

void CoinShopPanel::Update() {
    // A purchase while the shop shows may hide rows.
    StackRows();
    for (auto& [product, label] : priceTexts) {
        if (!label) continue;
        std::string price = priceOf ? priceOf(product) : std::string();
        if (price.empty()) {
            if (label->term != BUY_TERM) label->SetTerm(BUY_TERM);
        } else if (!label->term.empty() || label->text != price) {
            // Cleared first, so the price is the label's last write.
            label->SetTerm("");
            label->text = price;
        }
    }
    GameManager* gm = ctx().slots.Get<GameManager>();
    if (!gm || !coinText) return;
    std::string coins = std::to_string(gm->CurrCoin());
    if (coinText->text != coins) coinText->text = coins;
}

}  // namespace plimo
