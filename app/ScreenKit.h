#pragma once
// The screens' building blocks, shared by every file that lays out a screen:
// an element of a size at an anchor, a panel over its whole parent, an image,
// a translated text, a button that clicks with the game's sound, a labelled
// pill button, a card's close button, the cards with a title ribbon. All
// sizes are reference units of the 1080 x 1920 canvas; the art is drawn at
// the pixels it will cover.

#include <functional>
#include <string>
#include <vector>

#include "app/ScreenPalette.h"
#include "flow/PlayerState.h"
#include "flow/UiArt.h"
#include "host/Engine.h"
#include "host/ui/Ui.h"

namespace plimo {

class GameManager;

namespace screen {
inline constexpr host::Color WHITE{1, 1, 1, 1};
// Anchors, for reading the layouts.
inline constexpr host::Vec2 TOP{0.5f, 1}, BOTTOM{0.5f, 0}, CENTRE{0.5f, 0.5f}, TOP_LEFT{0, 1}, TOP_RIGHT{1, 1};
// The title ribbon across the top of a card: narrow enough to leave the
// card's corner to a close button.
inline constexpr float RIBBON_WIDTH = 760;
// Its height, and how far its middle hangs below the card's top edge.
inline constexpr float RIBBON_HEIGHT = 190, RIBBON_DROP = 10;
// A ribbon's title stands on the ribbon's front band, centred on it, this
// far (reference units) clear of the band's ends: letters that reach the
// folds look squeezed in.
inline constexpr float RIBBON_TITLE_MARGIN = 24;
// The title's box on a ribbon of that size: its place from the ribbon's
// centre and its size (reference units).
void RibbonTitleBox(float ribbonWidth, float ribbonHeight, host::Vec2& pos, host::Vec2& size);

host::Object& Element(host::Object& parent, const std::string& name, host::Vec2 anchor, host::Vec2 pos,
                      host::Vec2 size);
host::Object& FullPanel(host::Object& parent, const std::string& name);
host::ui::Image& AddImage(host::Object& o, host::TexturePtr t, host::Color c = WHITE);
}  // namespace screen

struct ScreenKit {
    host::Engine& e;
    const ScreenPalette& pal;
    GameManager& gm;
    std::vector<host::TexturePtr>& keep;  // the screens' art, kept with the game
    float uiPx;                           // output pixels per reference unit
    std::vector<host::ui::Button*> closers;  // what the back key may press on the screen being built

    int U(float units) const;
    host::TexturePtr Tex(const host::Image& img) const;
    // A picture of `w` x `h` pixels drawn the first time it is drawn: for the
    // big pieces of panels that most sessions never open.
    host::TexturePtr TexLater(int w, int h, std::function<host::Image()> draw) const;
    host::TexturePtr Round(float size, host::Color top, host::Color bottom, uiart::Icon icon) const;
    // A text: a term of the texts (translated, following the language), or
    // none when the term is empty (then set `text`).
    host::ui::Text& Text(host::Object& parent, const std::string& name, host::Vec2 anchor, host::Vec2 pos,
                         host::Vec2 size, const std::string& term, float fontSize, host::Color color = screen::WHITE,
                         float outline = 0) const;
    // A button with the game's click sound; a closing one is also the back key's.
    host::ui::Button& Button(host::Object& parent, const std::string& name, host::Vec2 anchor, host::Vec2 pos,
                             host::Vec2 size, host::TexturePtr t, std::function<void()> onClick, bool isClose = false);
    // A wide button with a label on it.
    host::ui::Button& Labelled(host::Object& parent, const std::string& name, host::Vec2 anchor, host::Vec2 pos,
                               host::Vec2 size, host::Color top, host::Color bottom, uiart::Icon icon,
                               const std::string& term, std::function<void()> onClick, bool isClose = false);
    // The title ribbon across the top of a card, its title on the band.
    static constexpr float RIBBON_TITLE_SIZE = 68;
    host::Object& TitleRibbon(host::Object& card, const std::string& titleTerm) const;
    // On the card's corner, clear of the title ribbon.
    host::ui::Button& CloseButton(host::Object& parent, std::function<void()> onClick);
    // A full-screen card with a title ribbon, for the screens over the play field.
    host::Object& ScreenCard(host::Object& panel, const std::string& titleTerm, float height, host::Color top,
                             host::Color bottom);
    // A card that stacks what it shows under its title and fits its height to
    // it: one square picture, nine-sliced, serves every height.
    host::Object& StackCard(host::Object& panel, const std::string& titleTerm, host::Color top, host::Color bottom,
                            float paddingBottom);
    // A card as tall as the screen allows (TALL_CARD_TOP and TALL_CARD_BOTTOM
    // from its edges), its one nine-sliced picture serving every height, with
    // the title ribbon and a close button that goes back: the screens of
    // lists (the stage select, the skin shop, the coin shop).
    static constexpr float TALL_CARD_WIDTH = 940, TALL_CARD_TOP = 110, TALL_CARD_BOTTOM = 170;
    host::Object& TallCard(host::Object& panel, const std::string& titleTerm, host::Color bottom);
    // A row of children that the stack places as one.
    host::Object& Band(host::Object& parent, const std::string& name, float height) const;
    // Taps on a screen never reach the play field or the screens below it.
    void Catcher(host::Object& panel, host::Color dim = {0, 0, 0, 0}) const;
    // A screen's panel over the whole canvas: hidden until the screen opens,
    // and taking every tap that falls on it meanwhile.
    host::Object& ScreenPanel(host::Object& canvas, const std::string& name) const;
    // A fade to a run state.
    std::function<void()> ToState(PlayerState st) const;
};

}  // namespace plimo
