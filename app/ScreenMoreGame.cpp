// The publisher's page of its other games. A phone shows the page itself in
// a web view inside this card; this machine has none, so the card's frame
// says the games open in the browser, and the page's three buttons stay:
// play (back to the game), more games (the publisher's home page) and close.
// Two shapes, as the page has: upright, and wide for a screen lying down.

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/UiArt.h"
#include "services/MoreGameWebView.h"

namespace plimo {

using host::Color;
using host::Vec2;
namespace ui = host::ui;
using namespace screen;

void Game::BuildMoreGameScreens() {
    host::Scene& s = *engine_->scene;
    host::Object& canvasObj = s.Create("UICanvas_MoreGame");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.sortOrder = MORE_GAME_SORT_ORDER;
    ui::RectOf(canvasObj);
    auto at = std::find_if(canvases_.begin(), canvases_.end(),
                           [](const ui::Canvas* c) { return c->sortOrder < MORE_GAME_SORT_ORDER; });
    canvases_.insert(at, &canvas);
    moreGameCanvas_ = &canvas;
    host::Object& pages = FullPanel(canvasObj, "MoreGame");
    moreGameStage_.parent = &pages;
    moreGameStage_.loadTemplate = [this](bool landscape) { return BuildMoreGameTemplate(landscape); };
    moreGameStage_.landscape = [this] { return engine_->screen.height < engine_->screen.width; };
    MoreGameWebView::SetStage(&moreGameStage_);
}

const host::Object* Game::BuildMoreGameTemplate(bool landscape) {
    host::Engine& e = *engine_;
    const ScreenPalette& pal = palette_;
    float uiPx = moreGameCanvas_->ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    ScreenKit kit{e, pal, *gm_, keep_, uiPx, {}};

    // Upright: the frame over the two buttons. Lying down: the frame on the
    // left, the buttons stacked on the right.
    const Vec2 card = landscape ? Vec2{1700, 900} : Vec2{940, 1260};
    const Vec2 frameSize = landscape ? Vec2{1000, 620} : Vec2{820, 740};
    const Vec2 framePos = landscape ? Vec2{-300, -50} : Vec2{0, 30};
    const Vec2 buttonSize{400, 150};

    auto& slot = moreGameTemplates_[landscape ? 1 : 0];
    slot = host::Object::Template(landscape ? MoreGameWebView::TEMPLATE_HOR : MoreGameWebView::TEMPLATE_VER);
    host::Object& root = *slot;
    ui::RectTransform& rootRt = ui::RectOf(root);
    rootRt.anchorMin = {0, 0};
    rootRt.anchorMax = {1, 1};
    rootRt.sizeDelta = {0, 0};
    AddImage(root, nullptr, {0, 0, 0, 0.5f});  // the menu below takes no tap while the page shows
    auto& page = root.AddComponent<MoreGameWebView>();

    host::Object& bg = Element(root, MoreGameWebView::BACKGROUND, CENTRE, {0, 0}, card);
    auto& bgImg = AddImage(bg, kit.Tex(uiart::Panel(kit.U(940), kit.U(940), pal.cardTop, pal.cardWarm)));
    bgImg.sliceBorder = uiart::PanelSliceBorder(kit.U(940), kit.U(940));
    kit.TitleRibbon(bg, "MORE_GAMES");
    kit.Button(bg, "onClose", TOP_RIGHT, {-20, -20}, {130, 130}, kit.Round(130, pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE),
               {}, true);

    // Where the web view would show the page: here a light inset with a
    // globe and the line that says where the games went.
    host::Object& frame = Element(bg, "Frame", CENTRE, framePos, frameSize);
    AddImage(frame, kit.Tex(uiart::Card(kit.U(frameSize.x), kit.U(frameSize.y), pal.cardCool, pal.blueTop)));
    page.frame = &frame;
    host::Object& globe = Element(frame, "Globe", CENTRE, {0, landscape ? 110.0f : 130.0f}, {260, 260});
    AddImage(globe, kit.Round(260, pal.blueTop, pal.blueBottom, uiart::Icon::LANGUAGE)).raycastTarget = false;
    auto& line = kit.Text(frame, "Message", CENTRE, {0, landscape ? -170.0f : -180.0f},
                          {frameSize.x - 100, landscape ? 240.0f : 260.0f}, "MORE_GAMES_BROWSER", 52, pal.ink);
    line.maxLines = 4;

    auto place = [&](int i) -> Vec2 {
        if (landscape) return {520, 50 - 200.0f * i};  // beside the frame, level with its middle
        return {i == 0 ? -215.0f : 215.0f, -card.y / 2 + 140};
    };
    kit.Labelled(bg, "onPlay", CENTRE, place(0), buttonSize, pal.greenTop, pal.greenBottom, uiart::Icon::PLAY,
                 "MORE_GAMES_PLAY", {});
    kit.Labelled(bg, "onMoreGame", CENTRE, place(1), buttonSize, pal.blueTop, pal.blueBottom, uiart::Icon::NONE,
                 "MORE_GAMES_ALL", {});
    return slot.get();
}

}  // namespace plimo
