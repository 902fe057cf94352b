// The rating screen: a card over the waiting stage with the frog on a glow
// under five stars, the publisher's prompt below it, the coins a rating pays
// (while it pays any), and one or two answer buttons whose labels come from
// the configuration, stacked so that a lone one takes the first place.
// flow/RateModify fills it and decides when it opens.

#include "app/Game.h"

#include <cstdio>
#include <memory>
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/RateModify.h"
#include "flow/UiArt.h"
#include "playfield/FrogArt.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using namespace screen;

namespace {
constexpr float SHOW_H = 400, ANSWER_W = 680, ANSWER_H = 140;
constexpr int STARS = 5;
}  // namespace

host::Object& Game::BuildRateScreen(ScreenKit& kit) {
    const ScreenPalette& pal = kit.pal;
    host::Object& panel = kit.ScreenPanel(*canvasObj_, "Rate");
    // The card fits what a prompt shows: no reward, one answer, a short text.
    host::Object& card = kit.StackCard(panel, "RATE_TITLE", pal.cardTop, pal.cardWarm, 80);
    card.GetComponent<ui::VerticalLayout>()->spacing = 26;
    auto& rate = panel.AddComponent<RateModify>();
    rate.btnClose = &kit.CloseButton(card, [&rate] { rate.ShowInGameUI(); });

    // The frog waiting for its stars: the glow, the frog, the stars in an arc over it.
    host::Object& show = Element(card, "Show", TOP, {0, 0}, {560, SHOW_H});
    host::Object& shine = Element(show, "Shine", CENTRE, {0, -20}, {520, 520});
    AddImage(shine, kit.Tex(uiart::Shine(kit.U(520), Color::Rgb8(0xff, 0xe0, 0x70, 0xc0)))).raycastTarget = false;
    host::Object& frog = Element(show, "Frog", CENTRE, {0, -50}, {300, 300});
    ui::Image& frogImg = AddImage(frog, kit.Tex(FrogArt::Draw(frogArt_->Look("frog_00"), 0, kit.U(300))));
    frogImg.raycastTarget = false;
    // The frog waiting for its stars is the player's own: drawn again in the
    // worn skin when the prompt opens (once per skin change at most).
    auto worn = std::make_shared<int>(0);
    rate.onShow = [this, &frogImg, worn, size = kit.U(300)] {
        int skin = gm_->SkinIdx();
        if (skin == *worn || !engine_->renderer) return;
        char name[16];
        std::snprintf(name, sizeof name, "frog_%02d", skin);
        // The image holds its texture; the one it replaces goes with it.
        frogImg.texture = engine_->renderer->MakeTexture(FrogArt::Draw(frogArt_->Look(name), 0, size));
        *worn = skin;
    };
    host::TexturePtr star = kit.Tex(uiart::Star(kit.U(96), true));
    for (int i = 0; i < STARS; ++i) {
        const float x = (i - (STARS - 1) / 2.0f) * 105;
        const float y = 150 - (x * x) / 900;  // the middle star highest
        host::Object& s = Element(show, "Star" + std::to_string(i), CENTRE, {x, y}, {96, 96});
        AddImage(s, star).raycastTarget = false;
    }

    // The publisher's words: a few lines, broken where the prompt says.
    rate.contentText = &kit.Text(card, "Text", TOP, {0, 0}, {820, 220}, "", 52, pal.ink);
    rate.contentText->maxLines = 4;

    host::Object& reward = Element(card, "Reward", TOP, {0, 0}, {300, 96});
    AddImage(reward, kit.Tex(uiart::Pill(kit.U(300), kit.U(96), pal.pill))).raycastTarget = false;
    host::Object& coin = Element(reward, "Coin", {0, 0.5f}, {52, 0}, {80, 80});
    AddImage(coin, kit.Tex(uiart::Coin(kit.U(80)))).raycastTarget = false;
    rate.rewardText = &kit.Text(reward, "Count", CENTRE, {35, 2}, {200, 76}, "", 56, WHITE, 4);
    rate.rewardObj = &reward;
    reward.SetActive(false);

    // The answers, one under the other: a lone one takes the first place.
    struct Answer {
        const char* name;
        Color top, bottom;
        uiart::Icon icon;
        ui::Button** button;
        ui::Text** label;
    } looks[] = {{"rate0", pal.greenTop, pal.greenBottom, uiart::Icon::STAR, &rate.btn0, &rate.btn0Text},
                 {"rate1", pal.blueTop, pal.blueBottom, uiart::Icon::NONE, &rate.btn1, &rate.btn1Text}};
    for (const Answer& a : looks) {
        ui::Button& b = kit.Labelled(card, a.name, TOP, {0, 0}, {ANSWER_W, ANSWER_H}, a.top, a.bottom, a.icon, "", {});
        *a.button = &b;
        if (host::Object* label = b.object().Find("Label")) *a.label = label->GetComponent<ui::Text>();
    }
    return panel;
}

}  // namespace plimo
