/*
 * Runs the skin shop's strip of cards and the purchases made from it. Each frame the distances
 * from the middle are measured, the nearest card becomes minButtonNum, its state is shown, and the
 * strip glides to rest on a target card. Coming to rest sets selectedSkin and the action of the
 * buy button; a press before that does nothing. Purchases with a show run as routines that raise
 * isRandomPurchasing, which holds off the other controls until EndSequence, or OnDisable when the
 * screen is left, puts everything back. The price depends on the number of skins owned, so it is
 * worked out again after each gain.
 */
#include "flow/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "flow/AdsModify.h"
#include "flow/FreeSkinTutorial.h"
#include "services/AnalyticsModify.h"
#include "flow/GameManager.h"
#include "flow/SkinInfo.h"
#include "flow/TimeController.h"
#include "host/Clock.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Random.h"

namespace plimo {

const char* Name(ShopAction a) {
    switch (a) {
        case ShopAction::SELECT: return "SELECT";
        case ShopAction::SELECTED: return "SELECTED";
        case ShopAction::CLAIM: return "CLAIM";
        case ShopAction::BUY: return "BUY";
        case ShopAction::SHOP: return "SHOP";
        case ShopAction::EARN: return "EARN";
    }
    return "?";
}

// Card i is in the middle when the panel stands at -spacing * i, so the sum is that card's
// distance. With a spacing of 300 and the panel at -450 the distances are 450, 150, 150, and card
// 2 wins the tie. No cards gives 0, so a caller must not take the result as proof that a card
// exists.
int ScrollRectSnap::NearestButton(float panelX, float spacing, int count) {
    int best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < count; ++i) {
        float d = std::fabs(panelX + spacing * static_cast<float>(i));
        if (d <= bestD) bestD = d, best = i;  // a tie goes to the higher number
    }
    return best;
}

// Ownership is asked first, then whether the skin is special, and coins last, so a special skin is
// not offered for coins however rich the player is. `price` is the random purchase's; choosing the
// skin oneself costs NORMAL_PRICE_MULTIPLIER times that, and having exactly that much is enough.
ShopAction ScrollRectSnap::ActionFor(bool owned, bool worn, bool special, bool specialMet, int coins, int price) {
    if (owned) return worn ? ShopAction::SELECTED : ShopAction::SELECT;
    if (special) return specialMet ? ShopAction::CLAIM : ShopAction::EARN;
    return coins >= price * NORMAL_PRICE_MULTIPLIER ? ShopAction::BUY : ShopAction::SHOP;
}

// Skins on this list are won by meeting a condition: the random draw leaves them out, and the buy
// button offers a claim in place of a price.
bool ScrollRectSnap::IsCannotBuySkins(int skin) {
    return std::find(std::begin(canNotBuySkins), std::end(canNotBuySkins), skin) != std::end(canNotBuySkins);
}

GameManager* ScrollRectSnap::Gm() const { return ctx().slots.Get<GameManager>(); }
TimeController* ScrollRectSnap::Timers() const { return ctx().slots.Get<TimeController>(); }

float ScrollRectSnap::PanelX() const { return panel ? panel->anchoredPosition.x : 0; }
void ScrollRectSnap::SetPanelX(float x) {
    if (!panel) return;
    if (rectFaster) rectFaster->SetContentPosition({x, panel->anchoredPosition.y});
    else panel->anchoredPosition.x = x;
}

// Standing at the right place is not enough: until ActivateButtonWhenCentered has run for the
// card, the strip still counts as moving. Before a target is chosen, the distance is measured to
// the nearest card.
bool ScrollRectSnap::Moving() const {
    if (dragging || riding_) return true;
    if (rectFaster && (rectFaster->Velocity().x != 0)) return true;
    int to = snapTarget_ >= 0 ? snapTarget_ : minButtonNum;
    return std::fabs(PanelX() + static_cast<float>(buttonDistance * to)) > 0.01f || !isButtonCentered;
}

void ScrollRectSnap::Awake() {
    // ScaleButton writes one distance per card without checking the size, so the cards must be in
    // place before this and none added later.
    distance.assign(buttons.size(), 0);
    // The gap between the first two cards stands for all of them, since positions are computed as
    // buttonDistance times the number; the cards must be evenly spaced. The fraction is cut off: a
    // gap of 300.7 becomes 300.
    if (buttons.size() > 1)
        buttonDistance = static_cast<int>(std::fabs(buttons[1]->anchoredPosition.x - buttons[0]->anchoredPosition.x));
    snapSpeed = SNAP_SPEED_INIT;
    // Letting go drops the old target, so LerpToButton chooses a new one from where this throw
    // would come to rest.
    if (rectFaster)
        rectFaster->onEndDrag.push_back([this](host::Vec2) { snapTarget_ = -1; });
}

void ScrollRectSnap::Start() {
    if (IsPurchaseAvailable().empty() && buyRandomButton) buyRandomButton->interactable = false;
    UpdatePrice();
    InitTryBtnText();
}

// Takes a snapshot: the conditions of skins 14, 15, 25 and 27 and the video count on screen are
// judged by these copies until this runs again. Without a TimeController the earlier values stay.
void ScrollRectSnap::RefreshFlags() {
    TimeController* t = Timers();
    if (!t) return;
    _hasStageClearRewardSkin = t->GetStoredIntData(TimeCtrlKey::StageClearRewardSkin) == 1;
    _hasStarBoxRewardSkin = t->GetStoredIntData(TimeCtrlKey::StarBoxRewardSkin) == 1;
    playVideosCount_ = t->GetStoredIntData(TimeCtrlKey::PlayVideosCount);
    _isVideoCountSkin = playVideosCount_ > SPECIAL_VIDEO_COUNT - 1;
    _endlessBestStage = t->GetStoredIntData(TimeCtrlKey::EndlessBestStage);
}

void ScrollRectSnap::OnEnable() {
    GameManager* gm = Gm();
    if (!gm) return;
    // The flags come first, because RefreshColors below hands one of them to the cards.
    RefreshFlags();
    int n = static_cast<int>(buttons.size());
    // Back from the coin shop it was sent to, the player finds the frog they
    // were looking at; any other opening starts at the worn one.
    int card = gm->CoinShopFromSkins() && lastCentred_ >= 0 ? lastCentred_ : gm->SkinIdx();
    // The inner max keeps the range valid when there are no cards: the upper end is then 0, not
    // -1.
    minButtonNum = std::clamp(card, 0, std::max(0, n - 1));
    // Target and position are set together, so the screen opens on the card without a glide, and
    // the first LerpToButton finds the strip at rest and sets up the buy button.
    snapTarget_ = minButtonNum;
    if (rectFaster) rectFaster->StopMovement();
    SetPanelX(-static_cast<float>(buttonDistance * minButtonNum));
    RefreshColors();
    UpdateProgressBar();
    gm->UpdateSkinCount();
    // Must precede InitiateBuyRandomButton, which compares the player's coins with the price.
    UpdatePrice();
    InitiateBuyRandomButton();
    if (confirmObj) confirmObj->SetActive(false);
    if (blockingPanel) blockingPanel->SetActive(false);
    if (randomTryMustGetSkinTip) {
        // A count below 0, or no TimeController, hides the tip. Otherwise it names the tries left
        // out of ten: 3 gives 7, and 12 gives 0, not -2.
        int tries = Timers() ? Timers()->GetStoredIntData(TimeCtrlKey::TrySkinCount) : -1;
        randomTryMustGetSkinTip->object().SetActive(tries >= 0);
        randomTryMustGetSkinTip->SetTerm("TryBtnRandomGetSkinTip", {std::to_string(std::max(0, 10 - tries))});
    }
}

void ScrollRectSnap::OnDisable() {
    // Leaving stops a running sequence; what it blocked is given back, and the
    // free-skin tutorial ends with it so the frog can be aimed again.
    StopAllRoutines();
    // A stopped routine does not reach EndSequence, so its cleanup is repeated here. The flag is
    // read before it is cleared below, as the last step needs to know whether a sequence was cut
    // short.
    bool wasBusy = isRandomPurchasing;
    // Kept before minButtonNum is zeroed; OnEnable returns to this card when the player comes back
    // from the coin shop.
    lastCentred_ = minButtonNum;
    minButtonNum = prevMinButtonNum = 0;
    minDistance = perc = 0;
    dragging = isButtonCentered = false;
    selectedSkin.reset();
    if (buyButton) buyButton->interactable = false;
    if (panel) panel->anchoredPosition = {0, 0};
    if (rectFaster) {
        rectFaster->StopMovement();
        rectFaster->SetEnabled(true);
    }
    if (confirmObj) confirmObj->SetActive(false);
    if (blockingPanel) blockingPanel->SetActive(false);
    isRandomPurchasing = riding_ = false;
    snapSpeed = SNAP_SPEED_INIT;
    snapTarget_ = -1;
    for (SkinInfo* s : skinInfos)
        if (s) s->UpdateLockState();
    if (GameManager* gm = Gm(); gm && (wasBusy || gm->IsFreeSkinGetTutorial())) gm->SetFreeSkinGetTutorial(false);
}

void ScrollRectSnap::Update() {
    // Besides having nothing to do, an empty strip would make UpdateMinButton read the smallest of
    // no distances.
    if (buttons.empty() || !Gm()) return;
    // The order matters: ScaleButton measures the distances, UpdateMinButton picks the card from
    // them, and UpdateSkinDescription shows that card. The glide comes after, so its movement is
    // measured in the next frame.
    ScaleButton();
    UpdateMinButton();
    UpdateSkinDescription();
    // The drag state: the strip's own.
    bool nowDragging = rectFaster && rectFaster->Dragging();
    // Acts on the first frame of a drag: the buy button stops answering, and the glide's target is
    // dropped so that it does not pull against the finger.
    if (nowDragging && !wasDragging_) {
        isButtonCentered = false;
        snapTarget_ = -1;
    }
    wasDragging_ = nowDragging;
    dragging = nowDragging;
    // During a random purchase's ride the routine sets the panel's position itself; the glide
    // would move it a second time.
    if (!riding_) LerpToButton();
    if (coinTMP) {
        std::string coins = std::to_string(Gm()->CurrCoin());
        if (coinTMP->text != coins) coinTMP->text = coins;
    }
}

void ScrollRectSnap::ScaleButton() {
    float x = PanelX();
    for (size_t i = 0; i < buttons.size(); ++i) {
        float d = std::fabs(x + static_cast<float>(buttonDistance) * static_cast<float>(i));
        // Stored before a far card is switched off and skipped, so that hidden cards still take
        // part in the search for the nearest.
        distance[i] = d;
        host::Object& o = buttons[i]->object();
        if (d > ACTIVATE_OFFSET_X) {
            if (o.ActiveSelf()) o.SetActive(false);
            continue;
        }
        if (!o.ActiveSelf()) o.SetActive(true);
        float s = 1;
        if (d <= SCALE_UP_DIST) {
            perc = d / SCALE_UP_DIST;
            // Falls evenly from SCALE_UP_MAX in the middle to 1 at SCALE_UP_DIST: at half that
            // distance the scale is halfway between the two. Farther cards keep 1.
            s = SCALE_UP_MAX + (1 - SCALE_UP_MAX) * perc;
        }
        o.transform().localScale = {s, s, 1};
    }
}

void ScrollRectSnap::UpdateMinButton() {
    minDistance = *std::min_element(distance.begin(), distance.end());
    // Searched from the last card down, so a tie goes to the higher number, as in NearestButton.
    // The exact comparison holds because minDistance is a copy of one of these values.
    for (int i = static_cast<int>(distance.size()) - 1; i >= 0; --i)
        if (distance[i] == minDistance) {
            minButtonNum = i;
            break;
        }
    if (minButtonNum != prevMinButtonNum) {
        prevMinButtonNum = minButtonNum;
        // The selection belonged to the card that left the middle. It stays empty until the strip
        // rests again, and PurchaseNewSkin buys nothing without one.
        selectedSkin.reset();
        if (GameManager* gm = Gm()) gm->PlaySfx(SoundType::SKIN_SCROLL);
    }
    // The frog in the middle is drawn over its neighbours.
    if (lifted_ != minButtonNum && minButtonNum < static_cast<int>(skinInfos.size()) && skinInfos[minButtonNum]) {
        skinInfos[minButtonNum]->SetLayerOnTopOrDown(true);
        lifted_ = minButtonNum;
    }
}

ShopAction ScrollRectSnap::CurrentAction() const {
    const GameManager* gm = Gm();
    if (!gm) return ShopAction::SELECT;
    // A card's place in the strip is taken as its skin number, here and throughout, so cards and
    // skinInfos must be ordered by skin.
    int skin = minButtonNum;
    bool special = IsCannotBuySkins(skin);
    return ActionFor(gm->IsInInventory(skin), gm->SkinIdx() == skin, special, special && IsCanUseNotBuySkin(skin),
                     gm->CurrCoin(), price);
}

void ScrollRectSnap::UpdateSkinDescription() {
    if (std::string name = SKIN_NAME + std::to_string(minButtonNum); skinName && skinName->term != name) skinName->SetTerm(name);
    ShopAction a = CurrentAction();
    auto show = [](auto* p, bool on) {
        if (!p) return;
        host::Object& o = p->object();
        if (o.ActiveSelf() != on) o.SetActive(on);
    };
    auto showObj = [](host::Object* o, bool on) {
        if (o && o->ActiveSelf() != on) o->SetActive(on);
    };
    if (isRandomPurchasing) {
        // The sequence shows its own ending; nothing jumps meanwhile.
        return;
    }
    // The condition not yet met takes the place of the button. Skin 27's text also carries the
    // videos watched so far, which is why the arguments are compared as well as the term before
    // the text is set again.
    if (a == ShopAction::EARN) {
        showObj(selectedImg, false);
        show(buyButton, false);
        show(otherGetTMP, true);
        if (otherGetTMP) {
            std::vector<std::string> args;
            if (minButtonNum == 27) args.push_back(std::to_string(playVideosCount_));
            if (otherGetTMP->term != CannotBuyTerm(minButtonNum) || otherGetTMP->args != args)
                otherGetTMP->SetTerm(CannotBuyTerm(minButtonNum), args);
        }
        return;
    }
    show(otherGetTMP, false);
    if (a == ShopAction::SELECTED) {
        show(buyButton, false);
        showObj(selectedImg, true);
        return;
    }
    showObj(selectedImg, false);
    show(buyButton, true);
    // An owned or claimable skin shows a word on the button; BUY and SHOP show the price in its
    // place.
    bool label = a == ShopAction::SELECT || a == ShopAction::CLAIM;
    show(selectTMP, label);
    showObj(priceObj, !label);
    // Off while the strip is between cards. When it settles, ActivateButtonWhenCentered, later in
    // the same Update, decides afresh.
    if (buyButton && !isButtonCentered) buyButton->interactable = false;
}

// Glides to the target card and, once there, activates it. At rest this still happens in each
// Update, so the buttons follow a change of coins or inventory without being told.
void ScrollRectSnap::LerpToButton() {
    if (dragging || !panel) return;
    float v = rectFaster ? rectFaster->Velocity().x : 0;
    // A strip still coasting fast is left to the scroller. Comparing squares treats both
    // directions alike.
    if (v * v >= LERP_TRIGGER_VELOCITY_SQR) return;
    int n = static_cast<int>(buttons.size());
    if (snapTarget_ < 0) {
        // Where the coast would end decides the frog, so a flick carries on
        // the way it was thrown instead of falling back.
        float rest = rectFaster ? rectFaster->RestingPosition().x : PanelX();
        snapTarget_ = NearestButton(rest, static_cast<float>(buttonDistance), n);
    }
    // Taken over from the scroller only after its resting position was read above, since that
    // position depends on the coast being stopped here.
    if (rectFaster) rectFaster->StopMovement();
    float target = -static_cast<float>(buttonDistance * snapTarget_);
    float dt = ctx().clock ? ctx().clock->UnscaledDeltaTime() : 1.0f / 60;
    float x = PanelX();
    // Covers a share of the remaining way: with a frame of 0.02 s and a speed of 10 that is a
    // fifth, so from 100 units off it moves 20, then 16. The limit of 1 keeps a long frame from
    // overshooting.
    x += (target - x) * std::min(1.0f, dt * snapSpeed);
    // Ever smaller steps would not reach the target exactly; closing the last bit in one go lets
    // the equality test below succeed.
    if (std::fabs(target - x) < FORCE_TO_BE_FIXED_OFFSET) x = target;
    SetPanelX(x);
    if (x == target && NearestButton(x, static_cast<float>(buttonDistance), n) == snapTarget_) {
        minButtonNum = snapTarget_;
        ActivateButtonWhenCentered();
    }
}

// Sets the target and leaves the movement to LerpToButton. A number without a card, or a call
// during a purchase, is ignored.
void ScrollRectSnap::CentreOn(int skin) {
    if (isRandomPurchasing || skin < 0 || skin >= static_cast<int>(buttons.size())) return;
    if (rectFaster) rectFaster->StopMovement();
    snapTarget_ = skin;
    isButtonCentered = false;
}

// Skin 6 is judged by the current stage, the others by what RefreshFlags last copied. A skin
// without a condition cannot be claimed, so a number added to the list of special skins needs a
// case here and one in CannotBuyTerm.
bool ScrollRectSnap::IsCanUseNotBuySkin(int skin) const {
    const GameManager* gm = Gm();
    switch (skin) {
        case 6: return gm && gm->CurrStage() >= SPECIAL_STAGE_COUNT;
        case 14: return _endlessBestStage >= SPECIAL_ENDLESS_FLOOR;
        case 15: return _hasStarBoxRewardSkin;
        case 25: return _hasStageClearRewardSkin;
        case 27: return _isVideoCountSkin;
        default: return false;
    }
}

// The same words the strip shows for an unmet condition, as a string; empty for a skin without
// one. With no Localization the term itself is returned.
std::string ScrollRectSnap::CannotBuyDescription(int skin) const {
    const char* term = CannotBuyTerm(skin);
    if (!*term) return {};
    host::Localization* l = ctx().localization;
    std::vector<std::string> args;
    if (skin == 27) args.push_back(std::to_string(playVideosCount_));
    return host::FormatText(l ? l->Get(term) : std::string(term), args);
}

const char* ScrollRectSnap::CannotBuyTerm(int skin) {
    switch (skin) {
        case 6: return "StageCountGet";
        case 14: return "EndlessBestStageGet";
        case 15: return "StarBoxGet";
        case 25: return "StageClearSkinGet";
        case 27: return "VideoCountGet";
        default: return "";
    }
}

void ScrollRectSnap::InitTryBtnText() {
    GameManager* gm = Gm();
    // A filled list means the texts are already being followed; registering again would follow
    // them twice. OnDestroy runs the kept functions to end it.
    if (!gm || !unfollow_.empty()) return;
    if (auto f = gm->FollowOfferText(trySkinLeaveCount, TimeCtrlKey::RandomTrySkinCount, TimeCtrlKey::RandomTrySkinCd))
        unfollow_.push_back(f);
    if (auto f = gm->InitShopGetCoinBtnText(shopGetCoinBtnText)) unfollow_.push_back(f);
}

void ScrollRectSnap::OnDestroy() {
    for (auto& f : unfollow_) f();
    unfollow_.clear();
}

void ScrollRectSnap::UpdateProgressBar() {
    GameManager* gm = Gm();
    if (!gm) return;
    int owned = static_cast<int>(gm->Inventory().Skins().size());
    // At least 1, so that an empty strip does not divide by zero. Owning 7 of 28 fills a quarter
    // and writes "7/28".
    int n = std::max<int>(1, static_cast<int>(buttons.size()));
    if (skinProgressBar) skinProgressBar->fillAmount = std::min(1.0f, static_cast<float>(owned) / static_cast<float>(n));
    if (skinProgressBar_Text) skinProgressBar_Text->text = std::to_string(owned) + "/" + std::to_string(n);
}

void ScrollRectSnap::UpdatePrice() {
    GameManager* gm = Gm();
    if (!gm) return;
    int owned = static_cast<int>(gm->Inventory().Skins().size());
    // With everything owned there is no next price: the label shows the maximum term, and `price`
    // keeps its last value.
    if (owned >= static_cast<int>(buttons.size()) && !buttons.empty()) {
        if (buyRandomPriceTMP) buyRandomPriceTMP->SetTerm(MAX_TERM);
        return;
    }
    // A player who owns nothing is priced as if they owned one skin.
    price = PriceFor(std::max(1, owned));
    if (buyRandomPriceTMP) {
        // The term is cleared so that the number is shown, and not the maximum term a previous
        // call may have left.
        buyRandomPriceTMP->SetTerm("");
        buyRandomPriceTMP->text = std::to_string(price);
    }
    if (priceTMP) priceTMP->text = std::to_string(price * NORMAL_PRICE_MULTIPLIER);
}

std::string ScrollRectSnap::RandomPriceText() const {
    return buyRandomPriceTMP ? buyRandomPriceTMP->Displayed() : std::to_string(price);
}

// Returns the numbers of the skins the random purchase can still give, not a yes or no. A skin is
// left out when either its card or the inventory says it is owned. Callers use the numbers as
// places in skinInfos.
std::vector<int> ScrollRectSnap::IsPurchaseAvailable() const {
    std::vector<int> out;
    const GameManager* gm = Gm();
    for (SkinInfo* s : skinInfos) {
        if (!s || IsCannotBuySkins(s->skin.skinIdx)) continue;
        if (s->IsPurchased() || (gm && gm->IsInInventory(s->skin.skinIdx))) continue;
        out.push_back(s->skin.skinIdx);
    }
    return out;
}

bool ScrollRectSnap::IsNotificationAvailable() {
    GameManager* gm = Gm();
    if (!gm) return false;
    // The skins owned may have changed since the price was last worked out, so it is refreshed
    // before the coins are compared with it.
    UpdatePrice();
    // Only skins the random purchase can give count: with just the special
    // ones left, a dot would point at a button that buys nothing.
    return !IsPurchaseAvailable().empty() && (gm->CurrCoin() >= price || FreeGiftOwed());
}

// Changes the colour alone. A dimmed button may still be pressed, which is how one that is too
// dear leads to the coin shop.
void ScrollRectSnap::SetLook(host::ui::Button* b, bool active) {
    static constexpr host::Color LOOKS[2] = {{1, 1, 1, 1}, {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f}};
    if (!b) return;
    if (auto* img = b->object().GetComponent<host::ui::Image>()) img->color = LOOKS[active ? 0 : 1];
}

bool ScrollRectSnap::FreeGiftOwed() const {
    const GameManager* gm = Gm();
    return gm && gm->freeSkinTutorial && gm->freeSkinTutorial->GiftOwed();
}

void ScrollRectSnap::InitiateBuyRandomButton() {
    GameManager* gm = Gm();
    if (!gm || !buyRandomButton) return;
    bool none = IsPurchaseAvailable().empty();
    bool gift = !none && FreeGiftOwed();
    bool active = !none && (gm->CurrCoin() >= price || gm->IsFreeSkinGetTutorial() || gift);
    // Set when skins are left but the player cannot pay: with 60 coins and a price of 100,
    // RandomPurchase finds this and opens the coin shop. It is cleared otherwise, or an affordable
    // press would be sent there too.
    randomExtra_ = active || none ? std::function<void()>() : toCoinShop;
    SetLook(buyRandomButton, active);
    buyRandomButton->interactable = !none && !isRandomPurchasing;
    // While its tutorial runs, the tutorial dresses the button itself.
    if (gm->IsFreeSkinGetTutorial()) return;
    // The gift says so on the button, in the place of the price.
    const char* label = gift ? FreeSkinTutorial::FREE_TIP : RANDOM_TERM;
    if (buyRandomLabel && buyRandomLabel->term != label) buyRandomLabel->SetTerm(label);
    if (buyRandomPriceObj && buyRandomPriceObj->ActiveSelf() == gift) buyRandomPriceObj->SetActive(!gift);
}

void ScrollRectSnap::ActivateButtonWhenCentered() {
    GameManager* gm = Gm();
    if (!gm || minButtonNum >= static_cast<int>(skinInfos.size()) || !skinInfos[minButtonNum]) return;
    isButtonCentered = true;
    // Marks the card as already seen; otherwise the next UpdateMinButton could take it for a
    // change and clear the selection made on the following line.
    prevMinButtonNum = minButtonNum;
    selectedSkin = skinInfos[minButtonNum]->skin;
    // A running purchase needs the selection above but leaves the buy button as it is.
    if (isRandomPurchasing) return;
    int skin = selectedSkin->skinIdx;
    bool special = IsCannotBuySkins(skin);
    ShopAction a = CurrentAction();
    if (a == ShopAction::SELECT || a == ShopAction::SELECTED || a == ShopAction::CLAIM) {
        // The skin number is captured by value, and ownership and condition are asked again at the
        // press, so that a claim is not granted twice.
        buyAction_ = [this, skin] {
            GameManager* g = Gm();
            if (!g) return;
            SkinData s = skinInfos[skin]->skin;
            // A special skin joins the inventory once, for nothing.
            if (IsCannotBuySkins(skin) && IsCanUseNotBuySkin(skin) && !g->IsInInventory(skin)) {
                g->GetNewSkin(s, 0);
                skinInfos[skin]->UpdateSkinColor(*g, _hasStageClearRewardSkin);
                skinInfos[skin]->UpdateLockState();
                UpdateProgressBar();
                UpdatePrice();
            }
            // Reached both by an owned skin and by one claimed just above; wearing it needs it to
            // be in the inventory.
            if (g->IsInInventory(skin)) g->SelectSkin(skin, [this] { ActivateSelectImage(); });
        };
        if (buyButton) buyButton->interactable = true;
        SetLook(buyButton, true);
    } else if (a == ShopAction::SHOP) {
        buyAction_ = toCoinShop;
        SetLook(buyButton, false);
        if (buyButton) buyButton->interactable = !special;
    } else if (a == ShopAction::BUY) {
        // Buys nothing yet: it opens the confirmation and locks the strip, so the card cannot be
        // changed behind the question. PurchaseBySelect goes through with it, and
        // ActivateRectFaster backs out.
        buyAction_ = [this] {
            if (confirmPriceTMP) confirmPriceTMP->text = std::to_string(price * NORMAL_PRICE_MULTIPLIER);
            if (confirmObj) confirmObj->SetActive(true);
            if (rectFaster) rectFaster->SetEnabled(false);
        };
        SetLook(buyButton, true);
        if (buyButton) buyButton->interactable = !special;
    } else {
        // A condition still to be met leaves nothing to press; without this the previous card's
        // action would remain.
        buyAction_ = {};
    }
    InitiateBuyRandomButton();
}

// Between cards buyAction_ may still belong to the last card that was centred, so a press waits
// for the strip to rest.
void ScrollRectSnap::PressBuyButton() {
    if (isRandomPurchasing || !isButtonCentered) return;
    if (buyAction_) {
        auto a = buyAction_;  // the action may set up the next one
        a();
    }
}

// Called back once a skin is worn. During a purchase UpdateSkinDescription leaves these elements
// alone, so the change has to be made here.
void ScrollRectSnap::ActivateSelectImage() {
    if (buyButton) buyButton->object().SetActive(false);
    if (selectedImg) selectedImg->SetActive(true);
}

void ScrollRectSnap::ActivateRectFaster() {
    if (confirmObj) confirmObj->SetActive(false);
    if (rectFaster) rectFaster->SetEnabled(true);
}

void ScrollRectSnap::RefreshColors() {
    GameManager* gm = Gm();
    if (!gm) return;
    for (SkinInfo* s : skinInfos)
        if (s) {
            s->UpdateSkinColor(*gm, _hasStageClearRewardSkin);
            s->UpdateLockState();
        }
}

// The last gate of each coin purchase and of the free gift. Ownership and coins are checked again,
// as both may have changed since the button was set up; when either fails, nothing is taken or
// given. A price of 0 passes with an empty purse.
void ScrollRectSnap::PurchaseNewSkin(int finalPrice) {
    GameManager* gm = Gm();
    if (!gm || !selectedSkin) return;
    int skin = selectedSkin->skinIdx;
    if (gm->IsInInventory(skin) || gm->CurrCoin() < finalPrice) return;
    gm->PlaySfx(SoundType::PURCHASE);
    gm->GetNewSkin(*selectedSkin, finalPrice);
    if (skin < static_cast<int>(skinInfos.size()) && skinInfos[skin])
        skinInfos[skin]->UpdateSkinColor(*gm, _hasStageClearRewardSkin);
    UpdateProgressBar();
    UpdatePrice();
    dragging = false;
    gm->SelectSkin(skin, [this] { ActivateSelectImage(); });
}

void ScrollRectSnap::PurchaseBySelect() {
    if (isRandomPurchasing || !selectedSkin) return;
    if (confirmObj) confirmObj->SetActive(false);
    {
        char key[32];
        // Two digits at least: skin 7 is logged as "Btn_SKIN_Buy_07".
        std::snprintf(key, sizeof key, "Btn_SKIN_Buy_%02d", selectedSkin->skinIdx);
        if (AnalyticsModify* a = ctx().slots.Get<AnalyticsModify>()) a->LogKey(key);
    }
    StartRoutine(SelectPurchase());
}

host::Routine ScrollRectSnap::SelectPurchase() {
    if (buyRandomButton) buyRandomButton->interactable = false;
    // Despite its name the flag also covers a purchase of a chosen skin: it holds off further
    // presses, CentreOn and the description until EndSequence.
    isRandomPurchasing = true;
    if (blockingPanel) blockingPanel->SetActive(true);
    if (rectFaster) rectFaster->SetEnabled(false);
    co_await host::NextFrame();
    int skin = selectedSkin ? selectedSkin->skinIdx : minButtonNum;
    SkinInfo* info = skin < static_cast<int>(skinInfos.size()) ? skinInfos[skin] : nullptr;
    if (info) {
        info->Unlock();
        while (!info->IsUnlockComplete()) co_await host::NextFrame();
    }
    // Paid after the unlock has played out. Leaving the screen during it stops the routine, and
    // the player has then neither paid nor received the skin.
    PurchaseNewSkin(price * NORMAL_PRICE_MULTIPLIER);
    EndSequence();
}

void ScrollRectSnap::RandomPurchase() {
    GameManager* gm = Gm();
    if (!gm || isRandomPurchasing) return;
    // The gift is looked at before the coins, so a player without any still gets it, and no video
    // is asked for.
    if (gm->IsFreeSkinGetTutorial() || FreeGiftOwed()) {
        FreeSkinTutorial* tutorial = gm->freeSkinTutorial;
        FreeRandomPurchase([tutorial] {
            if (tutorial) tutorial->GiftGiven();
        });
        return;
    }
    if (randomExtra_) {
        // Too dear: the button leads to the coin shop instead.
        auto go = randomExtra_;
        go();
        return;
    }
    if (gm->CurrCoin() < price) return;
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    if (!ads) return;
    // Balance and price are those at the press; the check after the video uses them to judge what
    // the purchase will leave.
    int balance = gm->CurrCoin(), p = price;
    // A report that comes back twice, or after the sequence already ran,
    // buys nothing more: the watch is spent by the first.
    auto spent = std::make_shared<bool>(false);
    ads->ShowVideos(VideoId::RANDOM_SKIN, [this, balance, p, spent] {
        if (*spent) return;
        *spent = true;
        GameManager* g = Gm();
        if (!g) return;
        // With 250 coins, a price of 100 and a PRICE_MULTIPLIER of, say, 100, the 150 left fall
        // short of 200 and the notifications are taken down.
        if (balance - p < p + PRICE_MULTIPLIER) g->DeactivateAllNotifications();
        if (!object().ActiveInHierarchy()) {
            // The screen was left while the video played: the skin is still
            // bought, without the ride.
            BuyWithoutRide();
            return;
        }
        if (!isRandomPurchasing) StartRoutine(RandomSequence(false, {}));
    });
}

void ScrollRectSnap::FreeRandomPurchase(std::function<void()> onGiven) {
    if (!Gm() || isRandomPurchasing) return;
    // The callback belongs to this ride alone: it goes with the ride when the
    // screen is left, so a later free ride cannot pay an older debt.
    StartRoutine(RandomSequence(true, std::move(onGiven)));
}

void ScrollRectSnap::BuyWithoutRide() {
    GameManager* gm = Gm();
    std::vector<int> pool = IsPurchaseAvailable();
    if (!gm || pool.empty() || !ctx().random) return;
    int skin = pool[static_cast<size_t>(ctx().random->Range(0, static_cast<int>(pool.size())))];
    // PurchaseNewSkin buys the selection, so the drawn skin is put there for the call and removed
    // again. The coins are still checked inside.
    selectedSkin = skinInfos[skin]->skin;
    PurchaseNewSkin(price);
    selectedSkin.reset();
}

host::Routine ScrollRectSnap::RandomSequence(bool free, std::function<void()> onGiven) {
    GameManager* gm = Gm();
    if (buyRandomButton) buyRandomButton->interactable = false;
    isRandomPurchasing = true;
    snapSpeed = SNAP_SPEED_SLOW;
    if (blockingPanel) blockingPanel->SetActive(true);
    if (rectFaster) {
        rectFaster->StopMovement();
        rectFaster->SetEnabled(false);
    }
    if (confirmObj) confirmObj->SetActive(false);
    co_await host::NextFrame();
    // Drawn up after the wait, so it reflects what is owned at that point. An empty pool ends the
    // sequence properly, or the screen would stay blocked.
    std::vector<int> pool = IsPurchaseAvailable();
    if (pool.empty() || !gm) {
        if (buyRandomPriceTMP) buyRandomPriceTMP->SetTerm(MAX_TERM);
        EndSequence();
        co_return;
    }
    host::Random fallback;
    host::Random& rnd = ctx().random ? *ctx().random : fallback;
    int drawn = pool[static_cast<size_t>(rnd.Range(0, static_cast<int>(pool.size())))];
    minButtonNum = drawn;
    // Makes the drawn card the glide's target too, so the strip stays on it when the ride hands
    // control back.
    snapTarget_ = drawn;
    float start = PanelX(), target = -static_cast<float>(buttonDistance * drawn);
    riding_ = true;
    for (float t = 0; t < 1;) {
        // Grows by 0.9 a second of unscaled time, so the ride takes about 1.1 seconds however far
        // the card is.
        t += 0.9f * (ctx().clock ? ctx().clock->UnscaledDeltaTime() : 1.0f / 60);
        // Starts and ends gently: a quarter of the way through time it has covered about a tenth
        // of the distance, at half time exactly half. The last step can carry t past 1, where the
        // curve exceeds 1, hence the limit.
        float s = std::min(1.0f, t * t * t * (t * (6 * t - 15) + 10));
        SetPanelX(start + (target - start) * s);
        co_await host::NextFrame();
    }
    SetPanelX(target);
    riding_ = false;
    // Update kept running during the ride and set minButtonNum to the cards passing by; the next
    // call selects the card by this number.
    minButtonNum = drawn;
    ActivateButtonWhenCentered();
    SkinInfo* info = skinInfos[drawn];
    if (info) {
        info->Unlock();
        while (!info->IsUnlockComplete()) co_await host::NextFrame();
    }
    // As with a chosen skin, payment waits until the show is over, so leaving earlier costs
    // nothing.
    PurchaseNewSkin(free ? 0 : price);
    // The gift counts as given once the skin is really in the inventory. The callback is emptied
    // as it is called, so it runs once.
    if (free && gm->IsInInventory(drawn) && onGiven) std::exchange(onGiven, {})();
    // Holds the result on screen for a second, with the controls still blocked.
    co_await host::WaitRealSeconds(1.0);
    EndSequence();
}

void ScrollRectSnap::EndSequence() {
    GameManager* gm = Gm();
    snapSpeed = SNAP_SPEED_INIT;
    isRandomPurchasing = riding_ = false;
    if (blockingPanel) blockingPanel->SetActive(false);
    if (rectFaster) rectFaster->SetEnabled(true);
    isButtonCentered = false;  // the glide applies the new state at once
    selectedSkin.reset();
    // Every way out ends the free-skin tutorial, or the frog could not be aimed again.
    if (gm) gm->SetFreeSkinGetTutorial(false);
    // Comes last because it reads both the purchase flag and the tutorial's state; called earlier,
    // it would leave the button disabled.
    InitiateBuyRandomButton();
}

}  // namespace plimo
