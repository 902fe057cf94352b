/*
 * Builds the pieces that screens are laid out from, each one an object under a given parent. Sizes
 * come in canvas units, and U turns them into pixels for the art, so pictures and layout stay in
 * step through uiPx. The larger pieces are made of the smaller: cards call Element, AddImage and
 * TitleRibbon, and buttons go through Button, which adds the click sound and records closing ones
 * in closers. Textures made by TexLater join the shared keep list. Click handlers hold the
 * GameManager, not the kit, which may be gone by the time of a tap.
 */
#include "app/ScreenKit.h"

#include <algorithm>
#include <cmath>

#include "app/GameParts.h"
#include "flow/Fader.h"
#include "flow/GameManager.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using host::Vec2;
using namespace screen;

namespace screen {
host::Object& Element(host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    return ui::MakeElement(parent, name, anchor, anchor, pos, size);
}

// Anchors on opposite corners with no size of its own make the panel follow its parent's size,
// where Element's single anchor point gives a fixed size.
host::Object& FullPanel(host::Object& parent, const std::string& name) {
    return ui::MakeElement(parent, name, {0, 0}, {1, 1}, {}, {});
}

void RibbonTitleBox(float ribbonWidth, float ribbonHeight, Vec2& pos, Vec2& size) {
    // Worked out at ten pixels a unit, so the band's rounding costs nothing.
    constexpr float K = 10;
    uiart::PixelRect band = uiart::RibbonBand(static_cast<int>(std::lround(ribbonWidth * K)),
                                              static_cast<int>(std::lround(ribbonHeight * K)));
    size = {band.w / K - 2 * RIBBON_TITLE_MARGIN, band.h / K};
    // The band is measured down from the ribbon's top, the result up from its centre. On a ribbon
    // 190 high, a band starting at 20 and 130 high would give 95 - (20 + 65) = 10.
    pos = {0, ribbonHeight / 2 - (band.y / K + size.y / 2)};
}

ui::Image& AddImage(host::Object& o, host::TexturePtr t, Color c) {
    auto& img = o.AddComponent<ui::Image>();
    img.texture = std::move(t);
    img.color = c;
    return img;
}
}  // namespace screen

// Never under 4 pixels, however small the scale: at 0.5 pixels a unit, 130 units give 65, but 5
// units give 4.
int ScreenKit::U(float units) const { return std::max(4, static_cast<int>(std::lround(units * uiPx))); }

host::TexturePtr ScreenKit::Tex(const host::Image& img) const { return MakeTex(e, img, keep); }

// The drawing runs after the caller has returned, so `draw` must hold its values by copy. Without
// a renderer the result is null.
host::TexturePtr ScreenKit::TexLater(int w, int h, std::function<host::Image()> draw) const {
    if (!e.renderer) return nullptr;
    auto t = e.renderer->MakeLazyTexture(w, h, std::move(draw));
    keep.push_back(t);
    return t;
}

host::TexturePtr ScreenKit::Round(float size, Color top, Color bottom, uiart::Icon icon) const {
    return Tex(uiart::RoundButton(U(size), top, bottom, icon));
}

ui::Text& ScreenKit::Text(host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                          const std::string& term, float fontSize, Color color, float outline) const {
    host::Object& o = Element(parent, name, anchor, pos, size);
    auto& t = o.AddComponent<ui::Text>();
    t.term = term;
    t.fontSize = fontSize;
    t.color = color;
    t.outline = outline;
    t.outlineColor = pal.ink;
    return t;
}

ui::Button& ScreenKit::Button(host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                              host::TexturePtr t, std::function<void()> onClick, bool isClose) {
    host::Object& o = Element(parent, name, anchor, pos, size);
    AddImage(o, std::move(t));
    auto& b = o.AddComponent<ui::Button>();
    GameManager& g = gm;
    // Added before the caller's own listener, so a button with an empty onClick still has its
    // sound.
    b.AddListener([&g, isClose] { g.PlayButtonSound(isClose); });
    if (onClick) b.AddListener(std::move(onClick));
    // Order counts here: the back key takes the first closer showing, and BuildReplayPanel moves
    // its own to the front for that.
    if (isClose) closers.push_back(&b);
    return b;
}

ui::Button& ScreenKit::Labelled(host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                                Color top, Color bottom, uiart::Icon icon, const std::string& term,
                                std::function<void()> onClick, bool isClose) {
    ui::Button& b = Button(parent, name, anchor, pos, size, Tex(uiart::PillButton(U(size.x), U(size.y), top, bottom, icon)),
                           std::move(onClick), isClose);
    // The art answers in pixels, so divide by uiPx to return to units. With no icon on a button
    // 400 wide, the label is 370 wide around 190, running from 5 to 375.
    float left = icon == uiart::Icon::NONE ? 0 : uiart::PillButtonTextLeft(U(size.x), U(size.y), icon) / uiPx;
    float w = size.x - left - 30;
    Text(b.object(), "Label", {0, 0.5f}, {left + w / 2 + 5, 4}, {w, size.y * 0.7f}, term, size.y * 0.42f, WHITE, 5);
    return b;
}

host::Object& ScreenKit::TitleRibbon(host::Object& card, const std::string& titleTerm) const {
    host::Object& ribbon = Element(card, "Ribbon", TOP, {0, -RIBBON_DROP}, {RIBBON_WIDTH, RIBBON_HEIGHT});
    AddImage(ribbon, Tex(uiart::Ribbon(U(RIBBON_WIDTH), U(RIBBON_HEIGHT), pal.ribbon))).raycastTarget = false;
    Vec2 pos, size;
    RibbonTitleBox(RIBBON_WIDTH, RIBBON_HEIGHT, pos, size);
    Text(ribbon, "Title", CENTRE, pos, size, titleTerm, RIBBON_TITLE_SIZE, WHITE, 7);
    return ribbon;
}

// The button reaches 85 units in from the card's side (20 + 65), and the ribbon on a card 940 wide
// leaves 90 free. The name "close" is also what StackCard's layout skips.
ui::Button& ScreenKit::CloseButton(host::Object& parent, std::function<void()> onClick) {
    return Button(parent, "close", TOP_RIGHT, {-20, -20}, {130, 130}, Round(130, pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE),
                  std::move(onClick), true);
}

host::Object& ScreenKit::ScreenCard(host::Object& panel, const std::string& titleTerm, float height, Color top,
                                    Color bottom) {
    host::Object& card = Element(panel, "Card", CENTRE, {0, 0}, {940, height});
    AddImage(card, Tex(uiart::Panel(U(940), U(height), top, bottom)));
    TitleRibbon(card, titleTerm);
    return card;
}

host::Object& ScreenKit::StackCard(host::Object& panel, const std::string& titleTerm, Color top, Color bottom,
                                   float paddingBottom) {
    host::Object& card = Element(panel, "Card", CENTRE, {0, 0}, {940, 940});
    auto& img = AddImage(card, Tex(uiart::Panel(U(940), U(940), top, bottom)));
    img.sliceBorder = uiart::PanelSliceBorder(U(940), U(940));
    TitleRibbon(card, titleTerm);
    auto& stack = card.AddComponent<ui::VerticalLayout>();
    // These must match the names given by TitleRibbon and CloseButton, or the stack would place
    // them as rows.
    stack.skip = {"Ribbon", "close"};
    // The ribbon reaches 105 below the card's top edge (10 + 95), so the first row starts well
    // under it.
    stack.paddingTop = 230;
    stack.paddingBottom = paddingBottom;
    stack.spacing = 20;
    return card;
}

host::Object& ScreenKit::TallCard(host::Object& panel, const std::string& titleTerm, Color bottom) {
    const float w = TALL_CARD_WIDTH;
    // Stretched between the panel's bottom and top, less both margins. On a canvas 1920 high the
    // card is 1640 high and its middle sits 30 above the centre, leaving 170 below and 110 above.
    host::Object& card = ui::MakeElement(panel, "Card", {0.5f, 0}, {0.5f, 1}, {0, (TALL_CARD_BOTTOM - TALL_CARD_TOP) / 2},
                                         {w, -(TALL_CARD_TOP + TALL_CARD_BOTTOM)});
    auto& img = AddImage(card, Tex(uiart::Panel(U(w), U(w), pal.cardTop, bottom)));
    img.sliceBorder = uiart::PanelSliceBorder(U(w), U(w));
    TitleRibbon(card, titleTerm);
    GameManager& g = gm;
    CloseButton(card, [&g] { g.CancelUI(); });
    return card;
}

host::Object& ScreenKit::Band(host::Object& parent, const std::string& name, float height) const {
    return Element(parent, name, TOP, {0, 0}, {900, height});
}

void ScreenKit::Catcher(host::Object& panel, Color dim) const { AddImage(panel, nullptr, dim); }

host::Object& ScreenKit::ScreenPanel(host::Object& canvas, const std::string& name) const {
    host::Object& panel = FullPanel(canvas, name);
    panel.SetActive(false);
    Catcher(panel);
    return panel;
}

std::function<void()> ScreenKit::ToState(PlayerState st) const {
    GameManager& g = gm;
    return [&g, st] {
        // The fader is looked up at the tap, so it may be set after the screen is built; with
        // none, the tap changes nothing.
        if (g.fader) g.fader->FadeOutAndIn(static_cast<int>(st));
    };
}

}  // namespace plimo
