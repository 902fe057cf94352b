// The game-over screen's replay: the button beside home and retry, the panel
// that plays the run's last seconds with its share button, and the mask that
// holds the screen while the replay is saved and uploaded.

#include "app/Game.h"

#include <algorithm>

#include "app/ScreenKit.h"
#include "flow/BusySpinner.h"
#include "flow/GameManager.h"
#include "host/GifPlayer.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using host::Vec2;
using namespace screen;

void Game::BuildReplayPanel(ScreenKit& kit, host::Object& over, host::Object& exits) {
    GameManager& gm = kit.gm;
    const ScreenPalette& pal = kit.pal;
    ui::Button& open = kit.Button(exits, "replay", CENTRE, {0, 0}, {200, 200},
                                  kit.Round(200, pal.purpleTop, pal.purpleBottom, uiart::Icon::PLAY),
                                  [&gm] { gm.OnGameReplayButtonClick(true); });
    gm.replayBtnObj = &open.object();

    // The panel: a card as tall as the screen allows, the replay in a frame
    // of the recording's shape, the share button under it. The button is a
    // play sign rather than the video camera, which on this screen means
    // "watch a video to revive".
    host::Object& panel = FullPanel(over, "Replay");
    kit.Catcher(panel, {0.05f, 0.1f, 0.2f, 0.8f});
    const float refH = canvas_ ? engine_->screen.height / canvas_->ScaleFactor() : 1920;
    const float cardTop = ScreenKit::TALL_CARD_TOP, cardBottom = ScreenKit::TALL_CARD_BOTTOM;
    const float cardH = refH - cardTop - cardBottom, cardW = ScreenKit::TALL_CARD_WIDTH;
    host::Object& card = ui::MakeElement(panel, "Card", {0.5f, 0}, {0.5f, 1}, {0, (cardBottom - cardTop) / 2},
                                         {cardW, -(cardTop + cardBottom)});
    // The panel's big pictures wait for its first showing: a player seldom opens it.
    const int cardPx = kit.U(cardW);
    auto& cardImg = AddImage(card, kit.TexLater(cardPx, cardPx, [cardPx, top = pal.cardTop, cool = pal.cardCool] {
                                 return uiart::Panel(cardPx, cardPx, top, cool);
                             }));
    cardImg.sliceBorder = uiart::PanelSliceBorder(kit.U(cardW), kit.U(cardW));
    kit.TitleRibbon(card, "REPLAY");
    kit.Button(card, "replayClose", TOP_RIGHT, {-20, -20}, {130, 130},
               kit.Round(130, pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE), [&gm] { gm.OnGameReplayButtonClick(false); },
               true);
    // While the panel shows, the back key closes it rather than leaving the
    // screen by its home button: the back key takes the first closer showing.
    std::rotate(kit.closers.begin(), kit.closers.end() - 1, kit.closers.end());

    // The frame fits the room between the ribbon and the share button, in
    // the screen's shape (the recording's, a third of it).
    // The frame's art keeps its body clear of the picture's edges for its
    // shadow, more below (the drop and the lip) than above, so the picture
    // sits on the body rather than in the middle of the whole image
    // (uiart::Panel's proportions of its smaller side).
    const float roomTop = 215, roomBottom = 245, border = 34;
    auto padsFor = [](float side) { return std::pair{side * 0.01f, side * 0.054f}; };  // above, below
    const float aspect = static_cast<float>(engine_->screen.width) / std::max(1, engine_->screen.height);
    const float room = cardH - roomTop - roomBottom;
    float picH = std::max(200.0f, room - 2 * border - 0.064f * (cardW - 120));
    float picW = picH * aspect;
    if (picW > cardW - 120) {
        picW = cardW - 120;
        picH = picW / aspect;
    }
    const auto [padTop, padBottom] = padsFor(std::min(picW, picH) + 2 * border);
    const float frameH = picH + 2 * border + padTop + padBottom;
    host::Object& frame = Element(card, "Frame", TOP, {0, -(roomTop + (room - frameH) / 2 + frameH / 2)},
                                  {picW + 2 * border, frameH});
    const int frameW = kit.U(picW + 2 * border), framePx = kit.U(frameH);
    AddImage(frame, kit.TexLater(frameW, framePx, [frameW, framePx, top = pal.blueTop, bottom = pal.blueBottom] {
                 return uiart::Panel(frameW, framePx, top, bottom);
             })).raycastTarget = false;
    host::Object& pic = Element(frame, "Picture", CENTRE, {0, (padBottom - padTop) / 2}, {picW, picH});
    auto& picImg = AddImage(pic, nullptr, Color::Rgb8(0x1a, 0x33, 0x59));
    picImg.raycastTarget = false;
    gm.replayImg = &picImg;
    auto& player = pic.AddComponent<host::GifPlayer>();
    player.image = &picImg;
    player.recorder = gm.gifRecorder;
    gm.gifPlayer = &player;
    kit.Labelled(card, "replayShare", BOTTOM, {0, 130}, {560, 160}, pal.greenTop, pal.greenBottom, uiart::Icon::SHARE, "SHARE",
                 [&gm] { gm.OnGameReplayShareButtonClick(); });
    panel.SetActive(false);
    gm.replayContentObj = &panel;

    // The mask over everything of the screen while the replay goes out: taps
    // stop here, a ring turns.
    host::Object& mask = FullPanel(over, "ReplayShareMask");
    kit.Catcher(mask, {0, 0, 0, 0.45f});
    host::Object& track = Element(mask, "Busy", CENTRE, {0, 0}, {180, 180});
    AddImage(track, kit.Tex(uiart::RingTrack(kit.U(180), kit.U(24)))).raycastTarget = false;
    host::Object& spin = Element(track, "Spin", CENTRE, {0, 0}, {180, 180});
    auto& ring = AddImage(spin, kit.Tex(uiart::Ring(kit.U(180), kit.U(20), pal.yellowTop)));
    ring.fillMethod = ui::FillMethod::RADIAL;
    ring.fillAmount = 0.3f;
    ring.raycastTarget = false;
    spin.AddComponent<BusySpinner>();
    mask.SetActive(false);
    gm.replayShareMask = &mask;
}

}  // namespace plimo
