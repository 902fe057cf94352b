// Stage eight's word about the star box, shown once: the closed present on
// its glow with stars rising to it, what stars are for, and one button to go
// on. The menu's box button opens the real one.

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/UiArt.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using namespace screen;

namespace {
constexpr float SHOW_H = 470;
// The stars that fly up to the box: left to right, their places and sizes.
struct Flying {
    float x, y, size;
};
constexpr Flying STARS[] = {{-300, -60, 84}, {-215, 95, 104}, {215, 95, 104}, {300, -60, 84}, {0, 205, 70}};
}  // namespace

host::Object& Game::BuildStarFrogTutorialScreen(ScreenKit& kit) {
    const ScreenPalette& pal = kit.pal;
    GameManager& gm = kit.gm;
    host::Object& panel = kit.ScreenPanel(*canvasObj_, "TutorialStarFrog");
    host::Object& card = kit.StackCard(panel, "STAR_BOX_TITLE", pal.cardTop, pal.cardCool, 90);
    card.GetComponent<ui::VerticalLayout>()->spacing = 34;
    kit.CloseButton(card, [&gm] { gm.CancelUI(); });

    host::Object& show = Element(card, "Show", TOP, {0, 0}, {760, SHOW_H});
    host::Object& shine = Element(show, "Shine", CENTRE, {0, -10}, {520, 520});
    AddImage(shine, kit.Tex(uiart::Shine(kit.U(520), Color::Rgb8(0xff, 0xe0, 0x70, 0xd0)))).raycastTarget = false;
    host::Object& box = Element(show, "Box", CENTRE, {0, -30}, {330, 330});
    AddImage(box, kit.Tex(uiart::GiftBox(kit.U(330), pal.purpleTop, pal.purpleBottom, pal.yellowTop))).raycastTarget = false;
    host::Object& lid = Element(box, "Lid", CENTRE, {}, {330, 330});
    AddImage(lid, kit.Tex(uiart::GiftLid(kit.U(330), pal.purpleTop, pal.purpleBottom, pal.yellowTop))).raycastTarget = false;
    for (size_t i = 0; i < std::size(STARS); ++i) {
        const Flying& f = STARS[i];
        host::Object& s = Element(show, "Star" + std::to_string(i), CENTRE, {f.x, f.y}, {f.size, f.size});
        AddImage(s, kit.Tex(uiart::Star(kit.U(f.size), true))).raycastTarget = false;
    }

    ui::Text& body = kit.Text(card, "Body", TOP, {0, 0}, {820, 150}, "STAR_FROG_TUTORIAL", 54, pal.ink);
    body.maxLines = 3;
    kit.Labelled(card, "ok", TOP, {0, 0}, {460, 140}, pal.greenTop, pal.greenBottom, uiart::Icon::CHECK, "OK",
                 [&gm] { gm.CancelUI(); });
    return panel;
}

}  // namespace plimo
