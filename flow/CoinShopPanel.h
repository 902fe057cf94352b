#pragma once
// The coin shop: ad removal (sold under two products, "ads_6" and "time_6",
// the store's former limited-time offer) and three coin packs, one button each. Paying goes through the store, which is wired in
// by `onBuyProduct`; until it is, a press only says so in the log.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

class CoinShopPanel : public host::Component {
public:
    static constexpr const char* BUY_TERM = "BUY";
    static constexpr const char* PRODUCTS[] = {"time_6", "ads_6", "gold_6", "gold_12", "gold_30"};
    std::function<void(const std::string& productId)> onBuyProduct;
    host::ui::Text* coinText = nullptr;  // the balance, on the card
    // Each product's buy button label: its localized price once the store
    // knows it, the word "buy" until then (an offline or uninitialised store).
    std::vector<std::pair<std::string, host::ui::Text*>> priceTexts;
    std::function<std::string(const std::string& productId)> priceOf;

    void Buy(const std::string& productId);
    // The last product pressed while no store was wired in ("" for none).
    const std::string& Unhandled() const { return unhandled_; }
    void Update() override;

private:
    std::string unhandled_;
};

}  // namespace plimo
