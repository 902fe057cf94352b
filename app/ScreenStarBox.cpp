// The star box screen: a card whose middle is the box's stage. With stars
// enough, a present lands there, shakes, bursts open and shows what it held
// (coins, or the star-box frog on a burst of light), with the two ways to
// collect below it; without, the frog waits on its glow and the card says
// how many stars are still missing. flow/StarFrogReward plays it.

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/StarFrogReward.h"
#include "flow/UiArt.h"
#include "playfield/FrogArt.h"
#include "progression/RewardDraws.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using namespace screen;

host::Object& Game::BuildStarBoxScreen(ScreenKit& kit) {
    const ScreenPalette& pal = kit.pal;
    GameManager& gm = kit.gm;
    host::Object& panel = kit.ScreenPanel(*canvasObj_, "StarBox");
    host::Object& card = kit.ScreenCard(panel, "STAR_BOX_TITLE", 1250, pal.cardTop, pal.cardCool);
    auto& reward = panel.AddComponent<StarFrogReward>();
    if (host::Object* title = card.Find("Ribbon/Title")) reward.titleText = title->GetComponent<ui::Text>();
    reward.closeBtn = &kit.CloseButton(card, [&gm] { gm.CancelUI(); });

    reward.starFrogMustTip = &kit.Text(card, "MustTip", CENTRE, {0, 385}, {820, 56}, "", 42, pal.ink);

    // The stage in the card's middle: the light, the present, the prize.
    host::Object& show = Element(card, "Show", CENTRE, {0, 60}, {560, 560});
    host::Object& shine = Element(show, "Shine", CENTRE, {}, {560, 560});
    AddImage(shine, kit.Tex(uiart::Shine(kit.U(560), Color::Rgb8(0xff, 0xe0, 0x70, 0xe0)))).raycastTarget = false;
    reward.shine = &shine;
    host::Object& box = Element(show, "Box", CENTRE, {0, 0}, {420, 420});
    AddImage(box, kit.Tex(uiart::GiftBox(kit.U(420), pal.purpleTop, pal.purpleBottom, pal.yellowTop))).raycastTarget = false;
    host::Object& lid = Element(box, "Lid", CENTRE, {}, {420, 420});
    AddImage(lid, kit.Tex(uiart::GiftLid(kit.U(420), pal.purpleTop, pal.purpleBottom, pal.yellowTop))).raycastTarget = false;
    reward.box = &box;
    reward.boxLid = &lid;
    box.SetActive(false);
    host::Object& prize = Element(show, "Prize", CENTRE, {}, {560, 560});
    reward.prize = &prize;
    // The skin prize: the frog drawn at the size it shows, with its name.
    host::Object& skin = Element(prize, "Skin", CENTRE, {}, {560, 560});
    host::Object& frog = Element(skin, "Frog", CENTRE, {0, 40}, {380, 380});
    char name[16];
    std::snprintf(name, sizeof name, "frog_%02d", RewardDraws::STAR_BOX_SKIN);
    AddImage(frog, kit.Tex(FrogArt::Draw(frogArt_->Look(name), 0, kit.U(380)))).raycastTarget = false;
    kit.Text(skin, "Name", CENTRE, {0, -195}, {600, 70}, "Skin_name_" + std::to_string(RewardDraws::STAR_BOX_SKIN), 56,
             screen::WHITE, 6);
    reward.skinShowObj = &skin;
    // The coin prize: a big coin and how many.
    host::Object& coins = Element(prize, "Coins", CENTRE, {}, {560, 560});
    host::Object& coin = Element(coins, "Coin", CENTRE, {0, 60}, {250, 250});
    AddImage(coin, kit.Tex(uiart::Coin(kit.U(250)))).raycastTarget = false;
    reward.getCoinText = &kit.Text(coins, "Count", CENTRE, {0, -145}, {420, 130}, "", 120, pal.clearTitle, 10);
    reward.coinShowObj = &coins;
    coins.SetActive(false);

    // No box to open: why, and how far the next one is.
    reward.contentTipTxt = &kit.Text(card, "Tip", CENTRE, {0, -290}, {820, 120}, "STAR_CANNOT_TIP", 50, pal.ink);
    reward.contentTipTxt->maxLines = 2;
    host::Object& stars = Element(card, "Stars", CENTRE, {0, -430}, {330, 100});
    AddImage(stars, kit.Tex(uiart::Pill(kit.U(330), kit.U(100), pal.pill))).raycastTarget = false;
    host::Object& starIcon = Element(stars, "Icon", {0, 0.5f}, {55, 0}, {90, 90});
    AddImage(starIcon, kit.Tex(uiart::Star(kit.U(90), true))).raycastTarget = false;
    reward.starProgressText = &kit.Text(stars, "Count", CENTRE, {35, 2}, {220, 80}, "", 54, screen::WHITE, 4);
    reward.starProgressObj = &stars;

    // A box opened: double by video, or collect.
    host::Object& buttons = FullPanel(card, "Buttons");
    reward.buttons = &buttons.AddComponent<ui::CanvasGroup>();
    reward.getDoubleBtn = &kit.Labelled(buttons, "getDouble", CENTRE, {0, -330}, {640, 140}, pal.purpleTop, pal.purpleBottom,
                                        uiart::Icon::VIDEO, "STAR_BOX_DOUBLE", [&reward] { reward.CollectDouble(); });
    reward.getBtn = &kit.Labelled(buttons, "get", CENTRE, {0, -490}, {640, 140}, pal.greenTop, pal.greenBottom,
                                  uiart::Icon::COIN, "STAR_BOX_COLLECT", [&reward] { reward.Collect(); });
    // The back key collects too: a box paid for with stars is never walked away from.
    kit.closers.push_back(reward.getBtn);

    return panel;
}

}  // namespace plimo
