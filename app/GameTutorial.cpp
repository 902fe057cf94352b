// Stage one's jump tutorial: its spotlight (a dark overlay with a soft round
// hole on the hanging frog) on a canvas of its own over the screens, the line
// that says what to do, and the tutorial itself.

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/GameManager.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/JumpTutorial.h"
#include "flow/TutorialUIMask.h"
#include "host/Image.h"

namespace plimo {

namespace ui = host::ui;
using host::Color;
using screen::Element;

namespace {
// Over the screens (the pause button stays under the dim), below the
// messages, the fader and the dialogs.
constexpr int TUTORIAL_SORT_ORDER = 5;
constexpr float HOLE_RADIUS = JumpTutorial::HOLE_RADIUS;
const Color kDim{0.02f, 0.04f, 0.1f, 1};

// A picture of dim with a round, soft-edged hole in its middle.
host::Image Spotlight(int w, int h, float radius, Color dim) {
    host::Image img(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f, feather = std::max(2.0f, radius * 0.18f);
    const uint8_t r = static_cast<uint8_t>(dim.r * 255), g = static_cast<uint8_t>(dim.g * 255),
                  b = static_cast<uint8_t>(dim.b * 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (std::fabs(dx) > radius || std::fabs(dy) > radius) {
                p[3] = 255;
                continue;
            }
            float a = std::clamp((std::sqrt(dx * dx + dy * dy) - (radius - feather)) / feather, 0.0f, 1.0f);
            p[3] = static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    return img;
}
}  // namespace

void Game::BuildTutorial() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    host::Object& canvasObj = s.Create("UICanvas_Tutorial");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.sortOrder = TUTORIAL_SORT_ORDER;
    canvas.raycastersEnabled = false;  // the aim goes through to the frog
    ui::RectOf(canvasObj);
    auto at = std::find_if(canvases_.begin(), canvases_.end(),
                           [](const ui::Canvas* c) { return c->sortOrder < TUTORIAL_SORT_ORDER; });
    canvases_.insert(at, &canvas);

    const float scale = std::max(canvas.ScaleFactor(), 0.001f);
    const float pxPerUnit = e.screen.height / (2 * tuning_.cameraSize);
    const float holeUnits = 2 * HOLE_RADIUS * pxPerUnit / scale;  // the hole's side in the canvas's units
    const float artScale = e.renderer ? e.renderer->ArtScale() : 0.5f;

    host::Object& root = ui::MakeElement(canvasObj, "TutorialUIMask", {0, 0}, {1, 1}, {}, {});
    auto& group = root.AddComponent<ui::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& mask = root.AddComponent<TutorialUIMask>();
    mask.canvas = &canvas;
    mask.baseRectTransform = root.GetComponent<ui::RectTransform>();
    mask.canvasGroup = &group;

    // One picture twice the screen's size with the hole in its middle, so
    // the dim reaches every edge wherever the hole stands, in one piece
    // (dim panels laid round a hole showed seams where they met). It is
    // drawn the first time the spotlight is wanted.
    host::Rect screenRect = canvas.ScreenRect();
    const host::Vec2 span{2 * screenRect.w / scale, 2 * screenRect.h / scale};
    host::Object& hole = ui::MakeElement(root, "Hole", {0, 0}, {0, 0}, {}, span);
    auto& holeImg = screen::AddImage(hole, nullptr, {1, 1, 1, 1});
    holeImg.raycastTarget = false;
    hole.SetActive(false);
    mask.circularMask = hole.GetComponent<ui::RectTransform>();
    host::Engine* eng = &e;
    ui::Image* img = &holeImg;
    const int w = std::max(8, static_cast<int>(std::lround(span.x * scale * artScale)));
    const int h = std::max(8, static_cast<int>(std::lround(span.y * scale * artScale)));
    const float radiusPx = holeUnits * scale * artScale / 2;
    std::vector<host::TexturePtr>* keep = &keep_;
    mask.prepare = [eng, img, w, h, radiusPx, keep] {
        if (img->object().ActiveSelf()) return;
        if (eng->renderer) img->texture = MakeTex(*eng, Spotlight(w, h, radiusPx, kDim), *keep);
        img->object().SetActive(true);
    };

    // What to do, high on the screen and clear of the pause button, in
    // every language on two lines at most.
    host::Object& tip = Element(root, "Tip", screen::TOP, {0, -420}, {960, 200});
    auto& tipText = tip.AddComponent<ui::Text>();
    tipText.SetTerm("TUTORIAL_JUMP_TIP");
    tipText.fontSize = 64;
    tipText.maxLines = 2;
    tipText.color = screen::WHITE;
    tipText.outline = 6;
    tipText.outlineColor = palette_.ink;
    tipText.raycastTarget = false;
    tip.SetActive(false);
    mask.ResetMask();

    host::Object& tutObj = s.Create("JumpTutorial");
    jumpTutorial_ = &tutObj.AddComponent<JumpTutorial>();
    jumpTutorial_->gm = gm_;
    jumpTutorial_->frog = frog_;
    jumpTutorial_->mask = &mask;
    jumpTutorial_->hand = gm_->tutorialAnim;
    jumpTutorial_->tip = &tip;
    jumpTutorial_->screens = {canvas_};
    gm_->jumpTutorial = jumpTutorial_;
    BuildFreeSkinTutorial(canvas, root, mask);
}

// Stage five's free skin: over the same spotlight, a catcher that takes every
// tap while it runs, the way into the skin shop (the menu's skin button, as
// the player knows it) lit first, and a line for each step.
void Game::BuildFreeSkinTutorial(ui::Canvas& canvas, host::Object& overlay, TutorialUIMask& mask) {
    host::Engine& e = *engine_;
    host::Object& canvasObj = canvas.object();
    const float uiPx = canvas.ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    ScreenKit kit{e, palette_, *gm_, keep_, uiPx, {}};

    // Where the spotlight goes: places of the overlay, set on the shop sign
    // and on the shop's random-skin button when each is lit.
    host::Object& target0 = engine_->scene->Create("FreeSkinTarget0", &overlay);
    host::Object& target1 = engine_->scene->Create("FreeSkinTarget1", &overlay);
    const float signY = 800;  // (canvas units from the bottom) about the middle of the field

    host::Object& layer = screen::FullPanel(canvasObj, "FreeSkinTutorial");
    host::Object& catcher = screen::FullPanel(layer, "tutorialMask");
    screen::AddImage(catcher, nullptr, {0, 0, 0, 0});
    auto& button = catcher.AddComponent<ui::Button>();
    button.pressedScale = 1;
    button.pressedTint = {1, 1, 1, 1};

    // Step −1: the skin button under the spotlight, and what a tap does.
    host::Object& first = screen::Element(layer, "Step0", screen::CENTRE, {0, 0}, {1080, 1920});
    host::Object& sign = screen::Element(first, "SkinSign", {0.5f, 0}, {0, signY}, {230, 230});
    screen::AddImage(sign, kit.Round(230, palette_.greenTop, palette_.greenBottom, uiart::Icon::SKIN)).raycastTarget = false;
    ui::Text& firstTip = kit.Text(first, "Tip", {0.5f, 0}, {0, signY + 330}, {960, 200}, "TUTORIAL_FREE_SKIN_TIP", 64,
                                  screen::WHITE, 6);
    firstTip.maxLines = 2;
    firstTip.outlineColor = palette_.ink;
    // Step 0: the shop is open; the line stays high, clear of the button.
    host::Object& second = screen::Element(layer, "Step1", screen::CENTRE, {0, 0}, {1080, 1920});
    ui::Text& secondTip = kit.Text(second, "Tip", screen::TOP, {0, -420}, {960, 200}, "TUTORIAL_FREE_SKIN_SHOP_TIP", 64,
                                   screen::WHITE, 6);
    secondTip.maxLines = 2;
    secondTip.outlineColor = palette_.ink;
    for (host::Object* o : {&first, &second}) o->SetActive(false);
    catcher.SetActive(false);
    layer.SetActive(false);

    host::Object& tutObj = engine_->scene->Create("FreeSkinTutorial");
    freeSkinTutorial_ = &tutObj.AddComponent<FreeSkinTutorial>();
    freeSkinTutorial_->gm = gm_;
    freeSkinTutorial_->mask = &mask;
    freeSkinTutorial_->tutorialMask = &button;
    freeSkinTutorial_->catcherCanvas = &canvas;
    freeSkinTutorial_->freeSkinGetTutorialTrs = {&target0, &target1};
    freeSkinTutorial_->shopSign = &sign;
    freeSkinTutorial_->guides = {&first, &second};
    gm_->freeSkinTutorial = freeSkinTutorial_;
}

}  // namespace plimo
