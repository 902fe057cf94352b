#pragma once
// The coin shop: ad removal (sold under two products, "ads_6" and "time_6",
// the store's former limited-time offer) and three coin packs, one button
// each. Paying goes through the store, wired in by `onBuyProduct`. Rows the
// purchase handler hides (ad removal once it was bought) leave no gap: the
// rows shown stand one under the other from the top, under a line that says
// ads are removed once neither ad-removal offer shows.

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
    // The product rows, top first, and where the first stands and the step
    // down to the next (reference units of the card, y up).
    std::vector<std::pair<std::string, host::ui::RectTransform*>> rows;
    float firstRowY = 0, rowStep = 0;
    host::ui::RectTransform* adsRemovedRow = nullptr;  // "ads removed", in the offers' place
    // Each time the panel opens (the purchase handler decides which offers show).
    std::function<void()> onOpened;

    void Buy(const std::string& productId);
    // The products whose rows show, top first.
    std::vector<std::string> Offered() const;
    // The last product pressed while no store was wired in ("" for none).
    const std::string& Unhandled() const { return unhandled_; }
    void OnEnable() override;
    void Update() override;

private:
    void StackRows();
    std::string unhandled_;
};

}  // namespace plimo
