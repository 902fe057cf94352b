// The skin shop's layout: a card as tall as the screen allows, its ribbon and
// close button, the coins and the owned-skins bar under the ribbon, the strip
// of frogs across the middle (flow/ScrollRectSnap drives it), the centred
// frog's name and its action button under it, and at the bottom the random
// skin for a video and coins, with the try-a-skin and free-coins offers.

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/SkinInfo.h"
#include "flow/UiArt.h"
#include "host/ui/ScrollRect.h"
#include "playfield/FrogArt.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using host::Vec2;
using namespace screen;

namespace {
constexpr float CARD_WIDTH = ScreenKit::TALL_CARD_WIDTH;
// The strip: each frog's slot, the spacing between them, and the picture
// drawn at the size the centred one grows to, so it stays sharp.
constexpr float STRIP_HEIGHT = 520, FROG = 200, SPACING = ScrollRectSnap::SCALE_UP_DIST;
constexpr float FROG_ART = FROG * ScrollRectSnap::SCALE_UP_MAX;
}  // namespace

host::Object& Game::BuildSkinScreen(ScreenKit& kit) {
    GameManager& gm = kit.gm;
    const ScreenPalette& pal = kit.pal;
    auto U = [&kit](float units) { return kit.U(units); };

    host::Object& panel = kit.ScreenPanel(*canvasObj_, "Skin");
    host::Object& card = kit.TallCard(panel, "SKIN", pal.cardCool);

    auto& snap = panel.AddComponent<ScrollRectSnap>();

    // The coins and the owned skins, side by side under the ribbon.
    host::Object& coins = Element(card, "Coins", TOP, {-235, -240}, {330, 90});
    AddImage(coins, kit.Tex(uiart::Pill(U(330), U(90), pal.pill))).raycastTarget = false;
    host::Object& coinIcon = Element(coins, "Coin", {0, 0.5f}, {50, 0}, {76, 76});
    AddImage(coinIcon, kit.Tex(uiart::Coin(U(76)))).raycastTarget = false;
    snap.coinTMP = &kit.Text(coins, "Count", CENTRE, {35, 2}, {220, 74}, "", 54, WHITE, 4);
    host::Object& owned = Element(card, "Owned", TOP, {185, -240}, {420, 90});
    AddImage(owned, kit.Tex(uiart::Pill(U(420), U(90), pal.pill))).raycastTarget = false;
    host::Object& bar = Element(owned, "Bar", CENTRE, {0, 0}, {380, 54});
    AddImage(bar, kit.Tex(uiart::BarFrame(U(380), U(54)))).raycastTarget = false;
    uiart::PixelRect inner = uiart::BarInner(U(380), U(54));
    host::Object& fill = Element(bar, "Fill", CENTRE, {}, {inner.w / kit.uiPx, inner.h / kit.uiPx});
    auto& fillImg = AddImage(fill, kit.Tex(uiart::BarFill(inner.w, inner.h, pal.yellowTop, pal.greenTop)));
    fillImg.fillMethod = ui::FillMethod::HORIZONTAL;
    fillImg.raycastTarget = false;
    snap.skinProgressBar = &fillImg;
    snap.skinProgressBar_Text = &kit.Text(bar, "Count", CENTRE, {0, 2}, {340, 60}, "", 46, WHITE, 5);
    gm.skinCountText.push_back(snap.skinProgressBar_Text);

    // The strip: a window that takes a press anywhere on it, the frogs on
    // a content as wide as all of them, with half a window to spare at each
    // end so the first and the last can stand in the middle.
    float viewW = CARD_WIDTH - 40;
    host::Object& view = Element(card, "Strip", CENTRE, {0, 170}, {viewW, STRIP_HEIGHT});
    AddImage(view, nullptr, {0, 0, 0, 0});
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    host::Object& centreMark = Element(view, "Centre", CENTRE, {0, -10}, {FROG_ART + 40, FROG_ART + 40});
    AddImage(centreMark, kit.Tex(uiart::Shine(U(FROG_ART + 40), Color{1, 1, 1, 0.55f}))).raycastTarget = false;
    int n = SKIN_RECORD_COUNT;
    float contentW = viewW + SPACING * static_cast<float>(n - 1);
    host::Object& content = ui::MakeElement(view, "Frogs", CENTRE, CENTRE, {0, 0}, {contentW, STRIP_HEIGHT},
                                            {viewW / 2 / contentW, 0.5f});
    scroll.content = &ui::RectOf(content);
    snap.rectFaster = &scroll;
    snap.panel = &ui::RectOf(content);
    host::TexturePtr lockTex = kit.Tex(uiart::Padlock(U(110)));
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "frog_%02d", i);
        host::Object& slot = Element(content, name, {0, 0.5f}, {viewW / 2 + SPACING * static_cast<float>(i), -10}, {FROG, FROG});
        auto& pic = AddImage(slot, kit.Tex(FrogArt::Draw(frogArt_->Look(name), 0, U(FROG_ART))));
        pic.preserveAspect = true;
        // A tap on a frog brings it to the middle; a drag over it still moves the strip.
        auto& tap = slot.AddComponent<ui::Button>();
        tap.pressedScale = 1;
        tap.AddListener([&snap, i] { snap.CentreOn(i); });
        host::Object& lock = Element(slot, "Lock", CENTRE, {60, -60}, {90, 90});
        AddImage(lock, lockTex).raycastTarget = false;
        auto& info = slot.AddComponent<SkinInfo>();
        gm.LoadSkinData(i, info.skin);
        info.skin.skinIdx = i;
        info.skelRd = &pic;
        info.lockAnim = &lock;
        snap.buttons.push_back(&ui::RectOf(slot));
        snap.skinInfos.push_back(&info);
    }

    // The centred frog: its name and what can be done with it.
    snap.skinName = &kit.Text(card, "SkinName", CENTRE, {0, -150}, {800, 90}, "Skin_name_0", 70, pal.ink);
    host::Object& action = Element(card, "Action", CENTRE, {0, -290}, {820, 150});
    ui::Button& buy = kit.Button(action, "buy", CENTRE, {}, {520, 140},
                                 kit.Tex(uiart::PillButton(U(520), U(140), pal.greenTop, pal.greenBottom, uiart::Icon::NONE)),
                                 [&snap] { snap.PressBuyButton(); });
    snap.buyButton = &buy;
    snap.selectTMP = &kit.Text(buy.object(), "Label", CENTRE, {0, 4}, {460, 96}, ScrollRectSnap::SELECT_TERM, 58, WHITE, 5);
    host::Object& price = Element(buy.object(), "Price", CENTRE, {}, {460, 100});
    host::Object& priceCoin = Element(price, "Coin", CENTRE, {-110, 2}, {80, 80});
    AddImage(priceCoin, kit.Tex(uiart::Coin(U(80)))).raycastTarget = false;
    snap.priceTMP = &kit.Text(price, "Count", CENTRE, {50, 4}, {220, 90}, "", 62, WHITE, 5);
    snap.priceObj = &price;
    host::Object& worn = Element(action, "Selected", CENTRE, {}, {520, 140});
    AddImage(worn, kit.Tex(uiart::PillButton(U(520), U(140), pal.greyTop, pal.greyBottom, uiart::Icon::CHECK))).raycastTarget = false;
    float wornLeft = uiart::PillButtonTextLeft(U(520), U(140), uiart::Icon::CHECK) / kit.uiPx;
    kit.Text(worn, "Label", {0, 0.5f}, {wornLeft + (490 - wornLeft) / 2, 4}, {490 - wornLeft, 96}, "Skins_selected", 56, WHITE, 5);
    worn.SetActive(false);
    snap.selectedImg = &worn;
    snap.otherGetTMP = &kit.Text(action, "HowToGet", CENTRE, {}, {820, 150}, "", 48, pal.ink);
    snap.otherGetTMP->maxLines = 2;
    snap.otherGetTMP->object().SetActive(false);

    // The random skin: a video, then the strip finds one not owned yet.
    snap.randomTryMustGetSkinTip = &kit.Text(card, "FreeSkinTip", BOTTOM, {0, 425}, {820, 60}, "", 42, pal.ink);
    ui::Button& random = kit.Button(card, "buyRandom", BOTTOM, {0, 320}, {700, 140},
                                    kit.Tex(uiart::PillButton(U(700), U(140), pal.purpleTop, pal.purpleBottom, uiart::Icon::VIDEO)),
                                    [&snap] { snap.RandomPurchase(); });
    snap.buyRandomButton = &random;
    float left = uiart::PillButtonTextLeft(U(700), U(140), uiart::Icon::VIDEO) / kit.uiPx;
    float labelW = 660 - left - 190;
    snap.buyRandomLabel =
        &kit.Text(random.object(), "Label", {0, 0.5f}, {left + labelW / 2, 4}, {labelW, 96}, ScrollRectSnap::RANDOM_TERM, 52, WHITE, 5);
    host::Object& randomPrice = Element(random.object(), "Price", {1, 0.5f}, {-115, 2}, {190, 90});
    host::Object& randomCoin = Element(randomPrice, "Coin", {0, 0.5f}, {32, 0}, {64, 64});
    AddImage(randomCoin, kit.Tex(uiart::Coin(U(64)))).raycastTarget = false;
    snap.buyRandomPriceTMP = &kit.Text(randomPrice, "Count", CENTRE, {30, 2}, {128, 80}, "", 50, WHITE, 5);
    snap.buyRandomPriceObj = &randomPrice;
    snap.toCoinShop = [&gm] { gm.ShowUI(UIState::SHOP); };

    // The two video offers side by side: a run in a random skin, and coins.
    // What is left of each today, or its cool-down, under it.
    struct Offer {
        const char* name;
        const char* term;
        Color top, bottom;
        float x;
        std::function<void()> press;
        ui::Text** left;
    } offers[] = {{"trySkin", "SKIN_TRY", pal.blueTop, pal.blueBottom, -225, [&gm] { gm.WatchAdAndTrySkin(); }, &snap.trySkinLeaveCount},
                  {"videoCoins", "SKIN_FREE_COINS", pal.yellowTop, pal.yellowBottom, 225, [&gm] { gm.WatchAdAndGetCoin(); },
                   &snap.shopGetCoinBtnText}};
    for (const Offer& o : offers) {
        kit.Labelled(card, o.name, BOTTOM, {o.x, 175}, {440, 120}, o.top, o.bottom, uiart::Icon::VIDEO, o.term, o.press);
        *o.left = &kit.Text(card, std::string(o.name) + "Left", BOTTOM, {o.x, 80}, {440, 60}, "", 40, pal.ink);
    }

    // The confirmation of a direct purchase, over the card.
    host::Object& confirm = FullPanel(panel, "Confirm");
    AddImage(confirm, nullptr, {0, 0, 0, 0.45f});
    host::Object& box = Element(confirm, "Card", CENTRE, {0, 0}, {940, 560});
    AddImage(box, kit.Tex(uiart::Panel(U(940), U(560), pal.cardTop, pal.cardWarm)));
    kit.Text(box, "Question", TOP, {0, -110}, {760, 90}, "SKIN_BUY_CONFIRM", 60, pal.ink);
    host::Object& confirmPrice = Element(box, "Price", TOP, {0, -230}, {400, 100});
    host::Object& confirmCoin = Element(confirmPrice, "Coin", CENTRE, {-90, 0}, {90, 90});
    AddImage(confirmCoin, kit.Tex(uiart::Coin(U(90)))).raycastTarget = false;
    snap.confirmPriceTMP = &kit.Text(confirmPrice, "Count", CENTRE, {50, 2}, {220, 96}, "", 72, pal.clearTitle, 7);
    // Wide enough for "Abbrechen" and its kin, on a card as wide as the screens'.
    kit.Labelled(box, "confirmBuy", BOTTOM, {215, 110}, {400, 130}, pal.greenTop, pal.greenBottom, uiart::Icon::CHECK, "BUY",
                 [&snap] { snap.PurchaseBySelect(); });
    kit.Labelled(box, "confirmCancel", BOTTOM, {-215, 110}, {400, 130}, pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE,
                 "CANCEL", [&snap] { snap.ActivateRectFaster(); }, true);
    confirm.SetActive(false);
    snap.confirmObj = &confirm;

    // While a purchase plays, nothing on the screen answers a tap.
    host::Object& blocking = FullPanel(panel, "Blocking");
    AddImage(blocking, nullptr, {0, 0, 0, 0});
    blocking.SetActive(false);
    snap.blockingPanel = &blocking;

    skinShop_ = &snap;
    return panel;
}

}  // namespace plimo
