// The stage select screen's layout: a card as tall as the screen allows
// (clear of the banner's strip at the bottom), its title ribbon and close
// button, the stars earned so far, and the list of stages three to a row
// under it, fading out where the rows pass under the card's edges. Each
// stage is a tile: blue when reached, green for the one to play next, grey
// with a padlock when locked; its number on top, its best stars below.

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/StageSelectPanel.h"
#include "flow/UiArt.h"
#include "host/ui/RecyclingList.h"
#include "host/ui/ScrollRect.h"
#include "progression/StageStars.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using host::Vec2;
using namespace screen;

namespace {
// The card's edges from the screen's (reference units): the bottom keeps
// the banner's 130 and a little air.
constexpr float CARD_WIDTH = ScreenKit::TALL_CARD_WIDTH;
// The list's window inside the card: under the ribbon and the star count.
constexpr float LIST_TOP = 290, LIST_BOTTOM = 72, LIST_SIDE = 30;
constexpr float FADE = 56;  // how far the rows fade in at the window's edges
// A tile, and where the three stand across a row.
constexpr float TILE_W = 252, TILE_H = 226, TILE_STEP = 288;
constexpr float STAR = 64, STAR_STEP = 64, STAR_ARC = 10, STARS_Y = -56;
}  // namespace

host::Object& Game::BuildSelectStageScreen(ScreenKit& kit) {
    GameManager& gm = kit.gm;
    const ScreenPalette& pal = kit.pal;
    auto U = [&kit](float units) { return kit.U(units); };

    host::Object& panel = kit.ScreenPanel(*canvasObj_, "SelectStage");

    host::Object& card = kit.TallCard(panel, "SELECT_STAGE", pal.cardCool);

    // The stars earned, on a pill under the ribbon.
    host::Object& total = Element(card, "TotalStars", TOP, {0, -236}, {260, 84});
    AddImage(total, kit.Tex(uiart::Pill(U(260), U(84), pal.pill))).raycastTarget = false;
    host::Object& totalStar = Element(total, "Star", {0, 0.5f}, {48, 2}, {74, 74});
    AddImage(totalStar, kit.Tex(uiart::Star(U(74), true))).raycastTarget = false;
    ui::Text& totalText = kit.Text(total, "Count", CENTRE, {32, 2}, {160, 70}, "", 52, WHITE, 4);
    totalText.text = "0";

    // The list's window: it takes a press anywhere on it, so a drag between
    // tiles still moves the list.
    host::Object& view = ui::MakeElement(card, "Stages", {0, 0}, {1, 1}, {0, (LIST_BOTTOM - LIST_TOP) / 2},
                                         {-2 * LIST_SIDE, -(LIST_TOP + LIST_BOTTOM)});
    AddImage(view, nullptr, {0, 0, 0, 0});
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    host::Object& content = ui::MakeElement(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    scroll.content = &ui::RectOf(content);
    auto& list = view.AddComponent<ui::RecyclingList>();
    list.scroll = &scroll;

    // The edges fade into the card's colour there (the card runs from its
    // top colour to its bottom one; its middle is stretched evenly).
    float viewW = CARD_WIDTH - 2 * LIST_SIDE;
    float cardH = ui::RectOf(card).ScreenRect().h / std::max(1e-3f, canvas_->ScaleFactor());
    auto cardAt = [&](float fromTop) { return host::Lerp(pal.cardTop, pal.cardCool, std::clamp(fromTop / cardH, 0.0f, 1.0f)); };
    host::Object& fadeTop = Element(view, "FadeTop", TOP, {0, -FADE / 2}, {viewW, FADE});
    AddImage(fadeTop, kit.Tex(uiart::EdgeFade(U(viewW), U(FADE), cardAt(LIST_TOP), true))).raycastTarget = false;
    host::Object& fadeBottom = Element(view, "FadeBottom", BOTTOM, {0, FADE / 2}, {viewW, FADE});
    AddImage(fadeBottom, kit.Tex(uiart::EdgeFade(U(viewW), U(FADE), cardAt(cardH - LIST_BOTTOM), false)))
        .raycastTarget = false;

    auto& sel = panel.AddComponent<StageSelectPanel>();
    sel.gm = &gm;
    sel.stars = stageStars_.get();
    sel.stageScroller = &list;
    sel.totalStarsText = &totalText;
    sel.tileReached = kit.Tex(uiart::StageTile(U(TILE_W), U(TILE_H), pal.blueTop, pal.blueBottom));
    sel.tileNext = kit.Tex(uiart::StageTile(U(TILE_W), U(TILE_H), pal.greenTop, pal.greenBottom));
    sel.tileLocked = kit.Tex(uiart::StageTile(U(TILE_W), U(TILE_H), pal.greyTop, pal.greyBottom));
    host::TexturePtr socket = kit.Tex(uiart::Star(U(STAR), false));
    host::TexturePtr star = kit.Tex(uiart::Star(U(STAR), true));
    host::TexturePtr lock = kit.Tex(uiart::Padlock(U(84)));

    // One row: three tiles, each a button.
    sel.rowTemplate = host::Object::Template("StageGroup");
    host::Object& row = *sel.rowTemplate;
    ui::RectOf(row);
    auto& group = row.AddComponent<StageGroupView>();
    for (int i = 0; i < StageGroupView::STAGES_PER_GROUP; ++i) {
        StageGroupView::StageDataInspector& cell = group.stageDataInspectorsList[i];
        ui::Button& b = kit.Button(row, "stage", CENTRE, {TILE_STEP * (i - 1), 0}, {TILE_W, TILE_H}, sel.tileReached, {});
        // A locked tile cannot be pressed, and its own grey says so.
        b.disabledTint = WHITE;
        cell.stageEnterBtn = &b;
        cell.stageTile = b.object().GetComponent<ui::Image>();
        host::Object& tile = b.object();
        cell.stageText = &kit.Text(tile, "Number", CENTRE, {0, 32}, {TILE_W - 30, 120}, "", 80, WHITE, 6);
        host::Object& stars = Element(tile, "Stars", CENTRE, {0, STARS_Y}, {3 * STAR_STEP + STAR, STAR + STAR_ARC});
        cell.stageStarObj = &stars;
        host::Object* shown[3];
        for (int k = 0; k < 3; ++k) {
            // The middle star stands a little higher: the three make an arc.
            Vec2 at{STAR_STEP * (k - 1), k == 1 ? STAR_ARC / 2 : -STAR_ARC / 2};
            AddImage(Element(stars, "Socket" + std::to_string(k + 1), CENTRE, at, {STAR, STAR}), socket).raycastTarget = false;
            host::Object& s = Element(stars, "Star" + std::to_string(k + 1), CENTRE, at, {STAR, STAR});
            AddImage(s, star).raycastTarget = false;
            shown[k] = &s;
        }
        cell.star1 = shown[0];
        cell.star2 = shown[1];
        cell.star3 = shown[2];
        host::Object& padlock = Element(tile, "Lock", CENTRE, {0, STARS_Y + 4}, {84, 84});
        AddImage(padlock, lock).raycastTarget = false;
        cell.stageLock = &padlock;
    }
    stageSelect_ = &sel;
    return panel;
}

}  // namespace plimo
