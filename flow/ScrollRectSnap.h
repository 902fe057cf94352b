#pragma once
// The skin shop's carousel: every frog on one horizontal strip that the
// player drags or flicks; when it slows down it glides until one frog stands
// in the middle, enlarged, named, and with the one action button that suits
// it (wear it, claim it, buy it, or go and get coins). The random button buys
// a skin not owned yet after a rewarded video: the strip rides by itself to
// the drawn frog, its padlock bursts and the skin is the player's.
//
// Coins are charged at the moment of buying and only there, after checking
// again that the skin is not owned and the balance covers it, so a video
// reported twice, a sequence cut short or a balance that changed meanwhile
// can neither charge twice nor drive the coins below zero.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Routine.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Ui.h"
#include "progression/SkinData.h"

namespace plimo {

class GameManager;
class SkinInfo;
class TimeController;

// What the action button does for the centred frog.
enum class ShopAction {
    SELECT,    // owned (or an earned special one): wear it
    SELECTED,  // the worn one: no button, the worn mark instead
    CLAIM,     // a special skin whose condition is met, not taken yet
    BUY,       // affordable: the confirmation to buy it
    SHOP,      // too dear: to the coin shop
    EARN,      // a special skin not earned yet: only how to earn it
};
const char* Name(ShopAction a);

class ScrollRectSnap : public host::Component {
public:
    // ---- set when the game is built ----
    host::ui::ScrollRect* rectFaster = nullptr;
    host::ui::RectTransform* panel = nullptr;
    std::vector<host::ui::RectTransform*> buttons;
    std::vector<SkinInfo*> skinInfos;
    host::ui::Image* skinProgressBar = nullptr;
    host::ui::Text* skinProgressBar_Text = nullptr;
    host::ui::Button* buyButton = nullptr;
    host::ui::Button* buyRandomButton = nullptr;
    host::ui::Text* selectTMP = nullptr;
    host::Object* priceObj = nullptr;  // the coin and the price on the action button
    host::ui::Text* priceTMP = nullptr;
    host::ui::Text* otherGetTMP = nullptr;
    host::ui::Text* confirmPriceTMP = nullptr;
    host::Object* confirmObj = nullptr;  // the purchase confirmation
    host::ui::Text* buyRandomPriceTMP = nullptr;
    host::Object* buyRandomPriceObj = nullptr;  // the coin and the price on the random button
    host::ui::Text* buyRandomLabel = nullptr;   // what the random button says
    host::ui::Text* skinName = nullptr;
    host::ui::Text* trySkinLeaveCount = nullptr;
    host::ui::Text* shopGetCoinBtnText = nullptr;
    host::ui::Text* randomTryMustGetSkinTip = nullptr;
    host::Object* selectedImg = nullptr;
    host::Object* blockingPanel = nullptr;
    host::ui::Text* coinTMP = nullptr;  // the balance, on the card

    // ---- constants ----
    // Distances are reference units of the canvas (the strip's own units).
    static constexpr float SCALE_UP_DIST = 320;  // one frog's spacing: the neighbours stay at 1
    static constexpr float SCALE_UP_MAX = 2;
    static constexpr float ACTIVATE_OFFSET_X = 1000;
    static constexpr float FORCE_TO_BE_FIXED_OFFSET = 4;
    static constexpr float LERP_TRIGGER_VELOCITY_SQR = 1250000;
    static constexpr float SNAP_SPEED_INIT = 17;
    static constexpr float SNAP_SPEED_SLOW = 2.5f;
    static constexpr int MINIMUM_PRICE = 50;
    static constexpr int PRICE_MULTIPLIER = 50;
    static constexpr int NORMAL_PRICE_MULTIPLIER = 2;
    static constexpr const char* SELECT_TERM = "Skins_selectButton";
    static constexpr const char* RANDOM_TERM = "SKIN_RANDOM";
    static constexpr const char* SKIN_NAME = "Skin_name_";
    static constexpr const char* MAX_TERM = "SKIN_RANDOM_MAX";  // the random price once every skin is owned
    static constexpr int canNotBuySkins[] = {6, 14, 15, 25, 27};
    static constexpr int SPECIAL_STAGE_COUNT = 100, SPECIAL_ENDLESS_FLOOR = 20, SPECIAL_VIDEO_COUNT = 30;

    // ---- rules, without a scene ----
    static int PriceFor(int owned) { return MINIMUM_PRICE + PRICE_MULTIPLIER * (owned - 1); }
    // The frog nearest the middle at a strip position: the higher number on a tie.
    static int NearestButton(float panelX, float spacing, int count);
    static ShopAction ActionFor(bool owned, bool worn, bool special, bool specialMet, int coins, int price);
    static bool IsCannotBuySkins(int skin);

    // ---- operations ----
    int MinButtonNum() const { return minButtonNum; }
    bool Dragging() const { return dragging; }
    bool Moving() const;
    ShopAction CurrentAction() const;
    int Price() const { return price; }
    std::string RandomPriceText() const;
    bool IsRandomPurchasing() const { return isRandomPurchasing; }
    bool IsNotificationAvailable();
    // The random button: a skin for a video and coins, or for nothing while
    // stage five's free skin is owed (its tutorial runs, or was cut short).
    void RandomPurchase();
    // A random skin for nothing (no video, no coins); `onGiven` runs once
    // the skin is the player's and saved, and never when the ride is cut
    // short or had nothing to give.
    void FreeRandomPurchase(std::function<void()> onGiven);
    // Stage five's free skin is still the player's to take here.
    bool FreeGiftOwed() const;
    void PurchaseBySelect();
    void ActivateRectFaster();
    void ActivateSelectImage();
    // The action button's own press.
    void PressBuyButton();
    // A tap on a frog brings it to the middle.
    void CentreOn(int skin);
    bool IsCanUseNotBuySkin(int skin) const;
    std::string CannotBuyDescription(int skin) const;
    static const char* CannotBuyTerm(int skin);  // empty for an ordinary skin
    void InitTryBtnText();
    // Where the action button sends a player who cannot pay (the coin shop).
    std::function<void()> toCoinShop;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    GameManager* Gm() const;
    TimeController* Timers() const;
    float PanelX() const;
    void SetPanelX(float x);
    void RefreshFlags();
    void UpdateProgressBar();
    void UpdatePrice();
    std::vector<int> IsPurchaseAvailable() const;
    void InitiateBuyRandomButton();
    void ScaleButton();
    void UpdateMinButton();
    void UpdateSkinDescription();
    void LerpToButton();
    void ActivateButtonWhenCentered();
    // [0] the active look, [1] the inactive one (too dear: it leads to the coin shop).
    static void SetLook(host::ui::Button* b, bool active);
    void PurchaseNewSkin(int finalPrice);
    void RefreshColors();
    void EndSequence();
    void BuyWithoutRide();
    host::Routine SelectPurchase();
    host::Routine RandomSequence(bool free, std::function<void()> onGiven);

    std::vector<float> distance;
    float minDistance = 0;
    int minButtonNum = 0;
    int prevMinButtonNum = 0;
    int buttonDistance = 0;
    bool dragging = false;
    bool isButtonCentered = false;
    float perc = 0;
    float snapSpeed = SNAP_SPEED_INIT;
    std::optional<SkinData> selectedSkin;
    bool isRandomPurchasing = false;
    int price = 0;
    int snapTarget_ = -1;    // the frog the glide goes to (-1: choose when it starts)
    bool riding_ = false;    // the random ride moves the strip itself
    bool wasDragging_ = false;
    int lifted_ = -1;
    int lastCentred_ = -1;  // the frog in the middle when the screen was last left
    // Shared shop flags, read from the stored values each time the screen opens.
    bool _hasStageClearRewardSkin = false, _hasStarBoxRewardSkin = false, _isVideoCountSkin = false;
    int _endlessBestStage = 0, playVideosCount_ = 0;
    std::function<void()> buyAction_;
    std::function<void()> randomExtra_;
    std::vector<std::function<void()>> unfollow_;
};

}  // namespace plimo
