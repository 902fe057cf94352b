/*
 * Passes purchases to the wired callback and polls prices and balance every frame, writing to a
 * label only when its content differs. No change events are needed, and a price that arrives late
 * still appears.
 */
#include "flow/CoinShopPanel.h"

#include "flow/GameManager.h"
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

void CoinShopPanel::Update() {
    for (auto& [product, label] : priceTexts) {
        if (!label) continue;
        std::string price = priceOf ? priceOf(product) : std::string();
        if (price.empty()) {
            if (label->term != BUY_TERM) label->SetTerm(BUY_TERM);
        } else if (!label->term.empty() || label->text != price) {
            // The empty term marks a label as showing a price; if the price later disappears, the
            // check above restores the buy word.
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
