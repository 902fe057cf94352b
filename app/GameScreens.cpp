// The screens: one panel per interface state on the main canvas, the message
// overlay on a canvas of its own (so the screens behind it can be blurred),
// and the fader in front of everything. Built in code as a scene file would
// lay them out, on the 1080 x 1920 reference canvas, each the first time the
// game manager needs it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/AdsModify.h"
#include "flow/Blur.h"
#include "flow/CrossPlatformManager.h"
#include "flow/DebugConsole.h"
#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/SaveGuard.h"
#include "flow/ProgressWidgets.h"
#include "flow/RewardReel.h"
#include "flow/SkinFigure.h"
#include "flow/UIManager.h"
#include "flow/UiArt.h"
#include "host/Camera.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Tween.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "playfield/FrogArt.h"
#include "playfield/Moon.h"
#include "playfield/SoundManager.h"
#include "progression/RewardDraws.h"
#include "services/NativePopupManager.h"

namespace plimo {

using host::Color;
using host::Vec2;
namespace ui = host::ui;

namespace {

const Color kWhite = screen::WHITE;
// The game-over card: the room under its stack, and the row of ways out
// hanging below it.
constexpr float OVER_CARD_PADDING = 60, OVER_EXITS_GAP = 40, OVER_EXITS_HEIGHT = 200;
using namespace screen;

// The main canvas's panels in drawing order, whenever each is built; the
// blur's dim comes last.
constexpr const char* PANEL_ORDER[] = {"MainMenu", "InGame",      "Pause",     "GameOver", "StageClear", "Option",
                                       "Language", "Credit",      "Skin",      "Shop",     "SelectStage", "StarBox",
                                       "Rate",     "TutorialStarFrog", "BlurDim"};

int PanelRank(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(PANEL_ORDER)); ++i)
        if (name == PANEL_ORDER[i]) return i;
    return static_cast<int>(std::size(PANEL_ORDER));
}

// Buttons the back key may press, by the screen they are on, in the order
// the back key has always looked at them.
constexpr UIState CLOSER_ORDER[] = {UIState::INGAME, UIState::PAUSE, UIState::GAMEOVER, UIState::STAGECLEAR,
                                    UIState::OPTION, UIState::LANGUAGE, UIState::CREDIT, UIState::SKIN,
                                    UIState::SHOP,   UIState::SELECT_STAGE, UIState::STAR_BOX, UIState::RATE,
                                    UIState::TUTORIAL_STAR_FROG, UIState::BUYCOINS};

}  // namespace

// What every screen stands on is built at start: the three canvases, the
// tweener, the overlay, the fader, the blurs and the back key; of the screens
// only the main menu, which the first picture shows. Every other screen is
// built the first time the game manager needs it (BuildScreen).
void Game::BuildScreens() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    GameManager& gm = *gm_;

    host::Object& canvasObj = s.Create("UICanvas");
    canvas_ = &canvasObj.AddComponent<ui::Canvas>();
    ui::RectOf(canvasObj);
    host::Object& overlayCanvasObj = s.Create("UICanvas_ScreenOverlay");
    auto& overlayCanvas = overlayCanvasObj.AddComponent<ui::Canvas>();
    overlayCanvas.sortOrder = 10;
    ui::RectOf(overlayCanvasObj);
    host::Object& faderCanvasObj = s.Create("UICanvas_Fader");
    auto& faderCanvas = faderCanvasObj.AddComponent<ui::Canvas>();
    faderCanvas.sortOrder = 20;
    ui::RectOf(faderCanvasObj);
    // Message dialogs float over everything, the fader included, as a phone's
    // own dialog floats over the game.
    host::Object& dialogCanvasObj = s.Create("UICanvas_Dialog");
    auto& dialogCanvas = dialogCanvasObj.AddComponent<ui::Canvas>();
    dialogCanvas.sortOrder = 30;
    ui::RectOf(dialogCanvasObj);
    canvases_ = {&dialogCanvas, &faderCanvas, &overlayCanvas, canvas_};
    gm.graphicRayCasters = {canvas_, &overlayCanvas};

    host::Object& tweenObj = s.Create("Tweener");
    gm.tweener = &tweenObj.AddComponent<host::Tweener>();
    canvasObj_ = &canvasObj;
    overlayCanvasObj_ = &overlayCanvasObj;

    // ---- the message overlay (its own canvas, blurring the screens behind it) ----
    host::Object& overlay = FullPanel(overlayCanvasObj, "Overlay");
    AddImage(overlay, nullptr, {0, 0, 0, 0.25f});  // taps never reach the screens below
    gm.UICanvas_screenOverlay = &overlay;
    overlay.SetActive(false);

    // ---- the fader, in front of everything ----
    host::Object& faderObj = FullPanel(faderCanvasObj, "Fader");
    auto& faderImg = AddImage(faderObj, nullptr, Fader::RESET_COLOR);
    faderImg.raycastTarget = false;
    auto& fader = faderObj.AddComponent<Fader>();
    fader.fadeImage = &faderImg;
    fader.gm = &gm;
    gm.fader = &fader;

    // ---- blurs: the play field behind screens, the screens behind a message ----
    host::Object& dimObj = Element(canvasObj, "BlurDim", CENTRE, {}, {4000, 4000});
    auto& dim = AddImage(dimObj, nullptr, {0, 0, 0, 0});
    dim.raycastTarget = false;
    auto& playBlur = cameraFollow_->object().AddComponent<Blur>();
    playBlur.postBlur = &e.camera->blur;
    playBlur.fader = &dim;
    playBlur.graphicRayCasters = gm.graphicRayCasters;
    playBlur.runState = [&gm] { return gm.playerState(); };
    playBlur.SetEnabled(false);
    e.camera->blur.enabled = false;
    gm.blur = &playBlur;
    host::Object& overlayDimObj = Element(overlayCanvasObj, "BlurDim", CENTRE, {}, {4000, 4000});
    auto& overlayDim = AddImage(overlayDimObj, nullptr, {0, 0, 0, 0});
    overlayDim.raycastTarget = false;
    auto& uiBlur = overlayCanvasObj.AddComponent<Blur>();
    uiBlur.postBlur = &overlayCanvas.blurBehind;
    uiBlur.fader = &overlayDim;
    uiBlur.graphicRayCasters = gm.graphicRayCasters;
    uiBlur.runState = [&gm] { return gm.playerState(); };
    uiBlur.SetEnabled(false);
    overlayCanvas.blurBehind.enabled = false;
    gm.UIcamBlur = &uiBlur;

    host::Object& uim = s.Create("UIManager");
    auto& uiManager = uim.AddComponent<UIManager>();
    uiManager_ = &uiManager;

    host::Object& cpmObj = s.Create("CrossPlatformManager");
    cpm_ = &cpmObj.AddComponent<CrossPlatformManager>();
    cpm_->gm = &gm;
    cpm_->blurAnimating = [&playBlur, &uiBlur] { return playBlur.IsPlaying() || uiBlur.IsPlaying(); };
    cpm_->quitApplication = [this] { Quit(); };
    e.ctx.slots.Put<CrossPlatformManager>(cpm_);

    host::Object& popupsObj = FullPanel(dialogCanvasObj, "Dialogs");
    popups_ = &popupsObj.AddComponent<NativePopupManager>();
    popups_->loadTemplate = [this] { return BuildPopupTemplate(); };
    e.ctx.slots.Put<NativePopupManager>(popups_);
    // Tells the player when the progress cannot reach the disk, through the dialog above.
    host::Object& guardObj = s.Create("SaveGuard");
    saveGuard_ = &guardObj.AddComponent<SaveGuard>();
    saveGuard_->prefs = prefs_.get();
    saveGuard_->gm = &gm;
    saveGuard_->popups = popups_;
    e.ctx.slots.Put<SaveGuard>(saveGuard_);
    gm.buildScreen = [this](UIState which) { BuildScreen(which); };
    BuildConsole();
    BuildScreen(UIState::MAINMENU);
}

// The debug console: a dark glass over the top of the screen with the log's
// newest lines, on a canvas above every other, the dialog's included (a
// tester wants to read what a dialog's request logged). Nothing in it takes
// a touch. Its rows hold no picture until the console is first shown.
void Game::BuildConsole() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    host::Object& canvasObj = s.Create("UICanvas_Console");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.sortOrder = 40;
    canvas.raycastersEnabled = false;
    ui::RectOf(canvasObj);

    constexpr float FONT = 24, ROW = 29, PAD = 16, HEADER = 34;
    constexpr int ROWS = 18;
    // The canvas is wider than the reference on a tablet: the rows use it.
    float widthUnits = e.screen.width / std::max(canvas.ScaleFactor(), 0.001f);
    host::Object& panel = Element(canvasObj, "Console", TOP, {0, 0}, {0, PAD * 2 + HEADER + ROW * ROWS});
    auto& panelRect = *panel.GetComponent<ui::RectTransform>();
    panelRect.anchorMin = {0, 1};
    panelRect.anchorMax = {1, 1};
    panelRect.pivot = {0.5f, 1};
    auto& glass = AddImage(panel, nullptr, {0.03f, 0.04f, 0.06f, 0.8f});
    glass.raycastTarget = false;

    auto row = [&](host::Object& parent, const std::string& name, float y, float height, Color c) -> ui::Text& {
        host::Object& o = ui::MakeElement(parent, name, {0, 1}, {1, 1}, {0, -y}, {-PAD * 2, height}, {0.5f, 1});
        auto& t = o.AddComponent<ui::Text>();
        t.fontSize = FONT;
        t.bold = false;
        t.align = ui::Align::LEFT;
        t.color = c;
        t.raycastTarget = false;
        return t;
    };
    ui::Text& title = row(panel, "Title", PAD, HEADER - 6, {1.0f, 0.78f, 0.35f, 1});
    title.text = "LOG   (F12 shows and hides)";
    host::Object& rule = ui::MakeElement(panel, "Rule", {0, 1}, {1, 1}, {0, -(PAD + HEADER - 4)}, {-PAD * 2, 2}, {0.5f, 1});
    AddImage(rule, nullptr, {1.0f, 0.78f, 0.35f, 0.35f}).raycastTarget = false;

    host::Object& consoleObj = s.Create("DebugConsole");
    console_ = &consoleObj.AddComponent<DebugConsole>();
    console_->panel = &panel;
    for (int i = 0; i < ROWS; ++i)
        console_->rows.push_back(&row(panel, "Row" + std::to_string(i), PAD + HEADER + ROW * i, ROW, DebugConsole::OLDER));
    // The font's letters and digits are about half its size across or less;
    // a row of unusually wide letters is drawn a little smaller to fit.
    console_->columns = static_cast<int>((widthUnits - PAD * 2) / (FONT * 0.5f));
    panel.SetActive(false);
}

void Game::BuildScreen(UIState which) {
    int w = static_cast<int>(which);
    if (w < 0 || w >= UI_STATE_COUNT || screenBuilt_[w]) return;
    screenBuilt_[w] = true;
    host::Engine& e = *engine_;
    const ScreenPalette& pal = palette_;
    GameManager& gm = *gm_;
    host::Object& canvasObj = *canvasObj_;

    // Interface art at the pixels it covers (reference units times the canvas and art scales).
    float uiPx = canvas_->ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    ScreenKit kit{e, pal, gm, keep_, uiPx, {}};
    // The building blocks under the short names the layouts below use.
    auto U = [&kit](float units) { return kit.U(units); };
    auto tex = [&kit](const host::Image& img) { return kit.Tex(img); };
    auto round = [&kit](float size, Color top, Color bottom, uiart::Icon icon) { return kit.Round(size, top, bottom, icon); };
    auto text = [&kit](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& term, float fontSize, Color color = kWhite, float outline = 0) -> ui::Text& {
        return kit.Text(parent, name, anchor, pos, size, term, fontSize, color, outline);
    };
    auto button = [&kit](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                         host::TexturePtr t, std::function<void()> onClick, bool isClose = false) -> ui::Button& {
        return kit.Button(parent, name, anchor, pos, size, std::move(t), std::move(onClick), isClose);
    };
    auto labelled = [&kit](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color top,
                           Color bottom, uiart::Icon icon, const std::string& term, std::function<void()> onClick,
                           bool isClose = false) -> ui::Button& {
        return kit.Labelled(parent, name, anchor, pos, size, top, bottom, icon, term, std::move(onClick), isClose);
    };
    auto closeButton = [&kit](host::Object& parent, std::function<void()> onClick) -> ui::Button& {
        return kit.CloseButton(parent, std::move(onClick));
    };
    auto stackCard = [&kit](host::Object& panel, const std::string& titleTerm, Color top, Color bottom,
                            float paddingBottom) -> host::Object& {
        return kit.StackCard(panel, titleTerm, top, bottom, paddingBottom);
    };
    auto band = [&kit](host::Object& parent, const std::string& name, float height) -> host::Object& {
        return kit.Band(parent, name, height);
    };
    auto catcher = [&kit](host::Object& panel, Color dim = {0, 0, 0, 0}) { kit.Catcher(panel, dim); };
    auto toState = [&kit](PlayerState st) { return kit.ToState(st); };
    std::vector<ui::Button*>& closers = kit.closers;  // what the back key may press
    // The pill behind the menu's stage line and the run's stage text.
    if (!pillTex_) pillTex_ = tex(uiart::Pill(U(420), U(96), pal.pill));
    host::TexturePtr pillTex = pillTex_;
    host::Object* panel = nullptr;  // what was built, placed among the canvas's panels

    if (which == UIState::MAINMENU) {
        // ---- main menu ----
        host::Object& menu = FullPanel(canvasObj, "MainMenu");
        catcher(menu);
        // Behind every button of the menu, on the first day only: a tap on the
        // menu's empty space tests again whether the ads have come (flow/AdsModify.h).
        host::Object& patchObj = FullPanel(menu, "AdSdkPatch");
        AddImage(patchObj, nullptr, {0, 0, 0, 0});
        auto& patch = patchObj.AddComponent<AdSdkPatch>();
        patchObj.AddComponent<ui::Button>().AddListener([&patch] { patch.OnPointerClick(); });
        text(menu, "Title", TOP, {0, -430}, {900, 260}, "", 230, kWhite, 14).text = "Plimo";
        text(menu, "Tagline", TOP, {0, -610}, {900, 90}, "TAGLINE", 54, kWhite, 6);
        host::Object& menuStage = Element(menu, "MainMenuStage", BOTTOM, {0, 560}, {520, 120});
        AddImage(menuStage, pillTex).raycastTarget = false;
        host::Object& menuBar = Element(menuStage, "Progress", CENTRE, {70, 0}, {300, 44});
        AddImage(menuBar, tex(uiart::BarFrame(U(300), U(44)))).raycastTarget = false;
        uiart::PixelRect inner = uiart::BarInner(U(300), U(44));
        host::Object& menuFill = Element(menuBar, "Fill", CENTRE, {0, 0}, {static_cast<float>(inner.w) / uiPx, static_cast<float>(inner.h) / uiPx});
        auto& menuFillImg = AddImage(menuFill, tex(uiart::BarFill(inner.w, inner.h, pal.yellowTop, pal.greenTop)));
        menuFillImg.fillMethod = ui::FillMethod::HORIZONTAL;
        menuFillImg.raycastTarget = false;
        gm.mainMenuStageProgress = &menuFillImg;
        gm.mainMenuStageText = &text(menuStage, "Text", CENTRE, {-150, 2}, {180, 90}, "", 52, kWhite, 4);
        button(menu, "play", BOTTOM, {0, 820}, {300, 300}, round(300, pal.greenTop, pal.greenBottom, uiart::Icon::PLAY), [&gm] {
            // Play goes on from the highest stage unlocked.
            // A stage pick: out of endless mode, on from the highest stage unlocked.
            gm.SetEndlessMode(false);
            gm.SetSelectedStage(gm.CurrStage());
            if (gm.fader) gm.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
        });
        struct MenuButton {
            const char* name;
            uiart::Icon icon;
            Color top, bottom;
            const char* term;
            int opens;  // a screen, or -1
        } row[] = {{"endless", uiart::Icon::ENDLESS, pal.purpleTop, pal.purpleBottom, "ENDLESS", -2},
                   {"skin", uiart::Icon::SKIN, pal.greenTop, pal.greenBottom, "SKIN", static_cast<int>(UIState::SKIN)},
                   {"shop", uiart::Icon::SHOP, pal.pinkTop, pal.pinkBottom, "SHOP", static_cast<int>(UIState::SHOP)},
                   {"stages", uiart::Icon::STAGES, pal.blueTop, pal.blueBottom, "SELECT_STAGE",
                    static_cast<int>(UIState::SELECT_STAGE)}};
        for (int i = 0; i < 4; ++i) {
            const MenuButton& m = row[i];
            float x = -390 + 260 * i;
            int opens = m.opens;
            ui::Button& b = button(menu, m.name, BOTTOM, {x, 330}, {170, 170}, round(170, m.top, m.bottom, m.icon),
                                   [&gm, opens] {
                                       if (opens >= 0) gm.ShowUI(opens);
                                       else gm.OnPlayEndlessBtnClick();
                                   });
            // Below the button; a long name takes a second line before it shrinks.
            auto& label = text(b.object(), "Label", BOTTOM, {0, -66}, {250, 112}, m.term, 40, kWhite, 4);
            label.valign = ui::VAlign::TOP;
            label.maxLines = 2;
            if (i == 0) endlessButton_ = &b;
        }
        button(menu, "options", TOP_LEFT, {110, -110}, {150, 150}, round(150, pal.yellowTop, pal.yellowBottom, uiart::Icon::GEAR),
               [&gm] { gm.ShowUI(UIState::OPTION); });
        // The publisher's other games, under the options; a build that names
        // no cross-promotion page has no button for it rather than one that
        // does nothing.
        ui::Button& moreGames = button(menu, "moreGames", TOP_LEFT, {110, -290}, {150, 150},
                                       round(150, pal.blueTop, pal.blueBottom, uiart::Icon::LANGUAGE),
                                       [&gm] { gm.OnShowMoreGameBtnClick(); });
        const MoreGameSettings& promo = moreGameStage_.settings;
        if (promo.moreGameUrl.empty() || !promo.gameId) moreGames.object().SetActive(false);
        // Tapping a locked endless button says why, in the stage line's place.
        host::Object& lockedTip = Element(menu, "EndlessLocked", BOTTOM, {0, 560}, {900, 130});
        AddImage(lockedTip, tex(uiart::Pill(U(900), U(130), pal.lockedTip))).raycastTarget = false;
        auto& lockedText = text(lockedTip, "Text", CENTRE, {0, 2}, {820, 112}, "", 44, kWhite);
        lockedText.maxLines = 2;
        // The stage named is the one whose reach opens the button.
        lockedText.SetTerm("ENDLESS_LOCKED_TIP", {std::to_string(GameManager::ENDLESS_UNLOCK_STAGE)});
        lockedTip.AddComponent<ui::StandsIn>().instead = &menuStage;
        lockedTip.SetActive(false);
        gm.endlessCannotTipObj = &lockedTip;
        ui::Button& starBox = button(menu, "starbox", TOP_RIGHT, {-110, -110}, {150, 150},
                                     round(150, pal.purpleTop, pal.purpleBottom, uiart::Icon::GIFT),
                                     [&gm] { gm.ShowUI(UIState::STAR_BOX); });
        host::Object& badge = Element(starBox.object(), "Badge", TOP_RIGHT, {-20, -20}, {70, 70});
        AddImage(badge, tex(uiart::Badge(U(70), pal.badge))).raycastTarget = false;
        gm.starBoxCountTipTrs = &badge;
        // The coin balance, top centre.
        host::Object& coins = Element(menu, "Coins", TOP, {0, -110}, {330, 100});
        AddImage(coins, tex(uiart::Pill(U(330), U(100), pal.pill))).raycastTarget = false;
        host::Object& coinIcon = Element(coins, "Icon", {0, 0.5f}, {52, 0}, {84, 84});
        AddImage(coinIcon, tex(uiart::Coin(U(84)))).raycastTarget = false;
        gm.coinText = &text(coins, "Count", CENTRE, {35, 2}, {220, 80}, "", 54, kWhite, 4);
        gm.coinText->text = "0";
        gm.starBoxCanOpenCountText = &text(badge, "Count", CENTRE, {0, 2}, {70, 60}, "", 40);
        gm.starBoxStarProgressText = &text(starBox.object(), "Progress", BOTTOM, {0, -36}, {200, 56}, "", 38, kWhite, 4);
        host::Object& newDot = Element(menu.Find("skin") ? *menu.Find("skin") : menu, "New", TOP_RIGHT, {-18, -18}, {46, 46});
        AddImage(newDot, tex(uiart::Dot(U(46)))).raycastTarget = false;
        gm.notifications = {&newDot};
        gm.starBoxBadgeAnimation = [this, &badge](bool animate) {
            // Scale up, wobble three times, settle, and again — while a box can be opened.
            if (!gm_->tweener) return;
            if (!starBoxSequence_) {
                starBoxSequence_ = gm_->tweener->Sequence();
                starBoxSequence_.Append(host::Tween::Set(host::Tween::RotateTo(badge, 0, 0)))
                    .Append(host::Tween::Set(host::Tween::Scale(badge, 1.0f, 0)))
                    .Append(host::Tween::Scale(badge, 1.3f, 0.3f))
                    .Append(host::Tween::Set(host::Tween::RotateTo(badge, 15, 0)))
                    .Append(host::Tween::RotateTo(badge, -15, 0.15f))
                    .Append(host::Tween::RotateTo(badge, 15, 0.15f))
                    .Append(host::Tween::RotateTo(badge, -15, 0.15f))
                    .Append(host::Tween::Set(host::Tween::RotateTo(badge, 0, 0)))
                    .Append(host::Tween::Scale(badge, 1.0f, 0.3f))
                    .SetLoops(-1)
                    .SetAutoKill(false);
            }
            if (animate) {
                starBoxSequence_.Play();
            } else {
                starBoxSequence_.Pause();
                badge.transform().localRotation = 0;
                badge.transform().localScale = {1, 1, 1};
            }
        };

        gm.toggleUI[static_cast<int>(UIState::MAINMENU)] = &menu;
        panel = &menu;
    }
    if (which == UIState::INGAME) {
        // ---- in game ----
        host::Object& ingame = FullPanel(canvasObj, "InGame");
        ingame.SetActive(false);
        host::Object& bar = Element(ingame, "ProgressBar", TOP, {-40, -90}, {640, 50});
        AddImage(bar, tex(uiart::BarFrame(U(640), U(50)))).raycastTarget = false;
        uiart::PixelRect inner = uiart::BarInner(U(640), U(50));
        host::Object& barFill = Element(bar, "Fill", CENTRE, {0, 0}, {static_cast<float>(inner.w) / uiPx, static_cast<float>(inner.h) / uiPx});
        auto& barFillImg = AddImage(barFill, tex(uiart::BarFill(inner.w, inner.h, pal.greenTop, pal.yellowTop)));
        barFillImg.fillMethod = ui::FillMethod::HORIZONTAL;
        barFillImg.fillAmount = 0;
        barFillImg.raycastTarget = false;
        gm.progressBar[0] = &barFillImg;
        host::Object& stage = Element(ingame, "StageText", TOP, {-40, -175}, {420, 96});
        AddImage(stage, pillTex).raycastTarget = false;
        auto& stageText = stage.AddComponent<ui::Text>();
        stageText.fontSize = 54;
        gm.stageText = &stageText;
        gm.endlessBestStageText = &text(ingame, "EndlessBest", TOP, {-40, -250}, {420, 60}, "", 38, kWhite, 4);
        // The spare frogs of the run, each on a heart: lives beyond the one in play.
        host::Object& hearts = Element(ingame, "Hearts", TOP_LEFT, {150, -275}, {230, 110});
        FrogArt* art = frogArt_.get();
        for (int i = 0; i < 2; ++i) {
            host::Object& h = Element(hearts, "Heart" + std::to_string(i), {0, 0.5f}, {55 + 115.0f * i, 0}, {106, 106});
            AddImage(h, tex(uiart::Heart(U(106), true))).raycastTarget = false;
            host::Object& face = Element(h, "Frog", CENTRE, {0, -2}, {124, 124});
            auto& faceImg = AddImage(face, nullptr);
            faceImg.raycastTarget = false;
            auto& fig = h.AddComponent<SkinFigure>();
            fig.image = &faceImg;
            fig.pictureOf = [art](const std::string& skin) { return art ? art->Get(skin)[0] : nullptr; };
            fig.SetSkin("frog_00");
            gm.inGameSkinHeartObjs.push_back(&fig);
        }
        gm.inGameSkinHeartObjRoot = &hearts;
        ui::Button& pause = button(ingame, "pause", TOP_RIGHT, {-110, -110}, {150, 150},
                                   round(150, pal.yellowTop, pal.yellowBottom, uiart::Icon::PAUSE),
                                   [&gm] { gm.SetStateByIdx(static_cast<int>(PlayerState::PAUSING)); });
        closers.push_back(&pause);
        gm.pauseButton = &pause;
        // Above the banner ad, which takes the bottom of the screen.
        gm.addtionUi = &Element(ingame, "AddtionUi", BOTTOM, {0, 250}, {900, 90});
        text(*gm.addtionUi, "Hint", CENTRE, {}, {900, 90}, "TAP_TO_START", 50, kWhite, 5);

        gm.toggleUI[static_cast<int>(UIState::INGAME)] = &ingame;
        panel = &ingame;
        // Built at a run's set-up, which fills it in; shown without one, it
        // starts from what the run state says, the spare frogs in the worn skin.
        gm.RefreshStageText();
        char worn[16];
        std::snprintf(worn, sizeof worn, "frog_%02d", gm.SkinIdx());
        for (SkinFigure* f : gm.inGameSkinHeartObjs) f->SetSkin(worn);
    }
    if (which == UIState::PAUSE) {
        // ---- pause ----
        host::Object& pausePanel = FullPanel(canvasObj, "Pause");
        pausePanel.SetActive(false);
        catcher(pausePanel);
        host::Object& pauseCard = stackCard(pausePanel, "PAUSE", pal.cardTop, pal.cardWarm, 70);
        gm.pauseTipText = &text(pauseCard, "Tip", TOP, {0, 0}, {800, 150}, "", 46, pal.ink);
        gm.pauseTipText->maxLines = 2;
        host::Object& pauseButtons = band(pauseCard, "Buttons", 240);
        ui::Button& resume = button(pauseButtons, "resume", CENTRE, {-160, 0}, {240, 240},
                                    round(240, pal.greenTop, pal.greenBottom, uiart::Icon::PLAY), [&gm] { gm.DelayedResume(); }, true);
        button(pauseButtons, "home", CENTRE, {160, 0}, {240, 240}, round(240, pal.blueTop, pal.blueBottom, uiart::Icon::HOME),
               toState(PlayerState::DEFAULT));

        gm.toggleUI[static_cast<int>(UIState::PAUSE)] = &pausePanel;
        panel = &pausePanel;
        resumeButton_ = &resume;
    }
    if (which == UIState::GAMEOVER) {
        // ---- game over ----
        // The card stacks what this game over has to say: the stage and how far
        // the frog got, the revive offer when there is one, the way on; the way
        // out hangs below it.
        host::Object& over = FullPanel(canvasObj, "GameOver");
        over.SetActive(false);
        catcher(over);
        host::Object& overCard = stackCard(over, "GAMEOVER", pal.cardTop, pal.cardCool, OVER_CARD_PADDING);
        {
            // The card with its ribbon above and the ways out below stands in
            // the middle of the screen above the banner: centred on the whole
            // screen, the revive offer's tall card put the ways out on the
            // banner's edge.
            const float ribbonAbove = screen::RIBBON_HEIGHT / 2 - screen::RIBBON_DROP;
            const float exitsBelow = OVER_EXITS_GAP + OVER_EXITS_HEIGHT;
            ui::RectOf(overCard).anchoredPosition.y = AD_BANNER_HEIGHT / 2 + (exitsBelow - ribbonAbove) / 2;
        }
        gm.stageText_gameover = &text(overCard, "Stage", TOP, {0, 0}, {700, 100}, "", 70, pal.ink);
        host::Object& overBar = Element(overCard, "Progress", TOP, {0, 0}, {640, 50});
        AddImage(overBar, tex(uiart::BarFrame(U(640), U(50)))).raycastTarget = false;
        uiart::PixelRect inner = uiart::BarInner(U(640), U(50));
        host::Object& overFill = Element(overBar, "Fill", CENTRE, {}, {static_cast<float>(inner.w) / uiPx, static_cast<float>(inner.h) / uiPx});
        auto& overFillImg = AddImage(overFill, tex(uiart::BarFill(inner.w, inner.h, pal.greenTop, pal.yellowTop)));
        overFillImg.fillMethod = ui::FillMethod::HORIZONTAL;
        overFillImg.raycastTarget = false;
        gm.progressBar[1] = &overFillImg;
        gm.progressText = &text(overCard, "Percent", TOP, {0, 0}, {400, 80}, "", 56, pal.ink);
        // The revive offer: a video for another go, while the ring runs down.
        // Tall enough for its line to take two lines under the ring: in
        // German or Portuguese it is a whole sentence.
        host::Object& revive = Element(overCard, "Revive", TOP, {0, 0}, {860, 460});
        AddImage(revive, tex(uiart::Panel(U(860), U(460), pal.blueTop, pal.blueBottom))).raycastTarget = false;
        host::Object& ringObj = Element(revive, "Ring", CENTRE, {0, 55}, {300, 300});
        AddImage(ringObj, tex(uiart::RingTrack(U(300), U(26)))).raycastTarget = false;
        host::Object& ringFill = Element(ringObj, "Fill", CENTRE, {}, {300, 300});
        auto& ringImg = AddImage(ringFill, tex(uiart::Ring(U(300), U(22), pal.yellowTop)));
        ringImg.fillMethod = ui::FillMethod::RADIAL;
        ringImg.raycastTarget = false;
        ringFill.SetActive(false);  // the countdown starts when the offer shows
        auto& radial = ringFill.AddComponent<ProgressRadial>();
        radial.radialImg = &ringImg;
        ui::Button& reviveBtn = button(revive, "revive", CENTRE, {0, 55}, {210, 210},
                                       round(210, pal.greenTop, pal.greenBottom, uiart::Icon::VIDEO),
                                       [&gm] { gm.WatchRewardAdAndRevive(); });
        gm.reviveButton = &reviveBtn;
        auto& reviveTip = text(revive, "Tip", BOTTOM, {0, 76}, {800, 104}, "REVIVE_TIP", 42, kWhite, 5);
        reviveTip.maxLines = 2;
        gm.gameoverImg = {&ringImg, reviveBtn.object().GetComponent<ui::Image>()};
        gm.gameoverTexts[0] = &reviveTip;
        // The continue part: the best floor in endless mode, the button on, and
        // the two ways out below the card.
        host::Object& cont = Element(overCard, "Continue", TOP, {0, 0}, {900, 170});
        auto& contStack = cont.AddComponent<ui::VerticalLayout>();
        contStack.spacing = 20;
        contStack.skip = {"Exits"};
        gm.gameoverTexts[2] = &text(cont, "EndlessBest", TOP, {0, 0}, {860, 70}, "", 44, pal.ink);
        host::Object& contRow = band(cont, "Next", 170);
        ui::Button& contBtn = button(contRow, "continue", CENTRE, {0, 0}, {640, 170},
                                     tex(uiart::PillButton(U(640), U(170), pal.greenTop, pal.greenBottom, uiart::Icon::NONE)), [&gm] {
                                         gm.LogTapToContinueButton();
                                         if (gm.fader) gm.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
                                     });
        gm.continueButton = &contBtn;
        gm.gameoverTexts[1] = &text(contBtn.object(), "TapToContinue", CENTRE, {0, 6}, {560, 110}, "CONTINUE", 72, kWhite, 7);
        host::Object& exits = Element(cont, "Exits", BOTTOM, {0, -OVER_CARD_PADDING - OVER_EXITS_GAP - OVER_EXITS_HEIGHT / 2},
                                      {900, OVER_EXITS_HEIGHT});
        button(exits, "home", CENTRE, {-270, 0}, {200, 200}, round(200, pal.blueTop, pal.blueBottom, uiart::Icon::HOME),
               toState(PlayerState::DEFAULT), true);
        button(exits, "retry", CENTRE, {270, 0}, {200, 200}, round(200, pal.yellowTop, pal.yellowBottom, uiart::Icon::RETRY),
               toState(PlayerState::READY));
        gm.gameoverUI = {&revive, &cont};
        // The replay button between them, its panel and the share mask (app/ScreenReplay.cpp).
        BuildReplayPanel(kit, over, exits);

        gm.toggleUI[static_cast<int>(UIState::GAMEOVER)] = &over;
        panel = &over;
        // As every run's set-up leaves it (a game over always follows one).
        overFillImg.fillAmount = 0;
        gm.GameOverUIInitialize();
    }
    if (which == UIState::STAGECLEAR) {
        // ---- stage clear ----
        // Laid out around the Moon, which waits at a point of the view: its size
        // on the canvas depends on the screen's shape (a tall phone shows the
        // world larger), so the title and stars stand above it and the stage
        // number below it wherever it is.
        float refPerUnit = e.camera ? e.screen.height / (2 * e.camera->orthographicSize) / canvas_->ScaleFactor() : 100;
        float moonY = MOON_POINT_Y * refPerUnit;                 // above the canvas's middle
        float moonR = MOON_DISC_SHOWN / 2 * refPerUnit;
        // The reward ring round the Moon, and how far its handle reaches out.
        float ringD = 2 * (moonR + REWARD_RING_GAP + REWARD_RING_TRACK);
        float reach = ringD / 2 + REWARD_RING_HANDLE / 2;
        float starsY = moonY + reach + 110;                      // the row's middle; its top is 125 above
        float titleY = starsY + 125 + 110;
        float labelY = moonY - reach - 55;
        host::Object& clearPanel = FullPanel(canvasObj, "StageClear");
        clearPanel.SetActive(false);
        gm.stageClearRect = &clearPanel;
        host::Object& clearTexts = FullPanel(clearPanel, "Texts");
        // Sized for the longest translation ("Уровень пройден!") to stand on
        // one line across the screen at nearly its full size.
        auto& clearTitle = text(clearTexts, "Title", CENTRE, {0, titleY}, {1000, 200}, "STAGECLEAR", 124,
                                pal.clearTitle, 11);
        auto& clearLabel = text(clearTexts, "Label", CENTRE, {0, labelY}, {700, 90}, "STAGE", 64, kWhite, 6);
        auto& clearNumber = text(clearTexts, "ClearedStage", CENTRE, {0, labelY - 120}, {700, 150}, "", 130, kWhite, 10);
        clearNumber.text = "1";
        ui::Button& next = button(clearTexts, "continue", BOTTOM, {0, 300}, {240, 240},
                                  round(240, pal.greenTop, pal.greenBottom, uiart::Icon::NEXT), nullptr);
        next.interactable = false;
        Moon* moon = moon_;
        next.AddListener([moon] { moon->OnContinueClicked(); });
        // Home comes with the texts: alone over the slow-motion flight it would
        // only be in the way.
        button(clearTexts, "home", BOTTOM, {300, 300}, {180, 180}, round(180, pal.blueTop, pal.blueBottom, uiart::Icon::HOME),
               toState(PlayerState::DEFAULT));
        for (ui::Text* t : {&clearTitle, &clearLabel, &clearNumber}) t->color.a = 0;
        clearTexts.SetActive(false);
        moon_->toggleUI = &clearTexts;
        moon_->clearedStageText = &clearNumber;
        moon_->texts = {&clearTitle, &clearLabel, &clearNumber};
        moon_->continueButton = &next;
        // The stars earned, dropping in over the Moon.
        host::Object& starRow = Element(clearPanel, "Stars", CENTRE, {0, starsY}, {700, 200});
        for (int i = 0; i < 3; ++i) {
            float x = (i - 1) * 220.0f;
            float y = i == 1 ? 30.0f : 0.0f;
            host::Object& socket = Element(starRow, "Socket" + std::to_string(i), CENTRE, {x, y}, {190, 190});
            AddImage(socket, tex(uiart::Star(U(190), false))).raycastTarget = false;
            host::Object& star = Element(starRow, "Star" + std::to_string(i), CENTRE, {x, y}, {190, 190});
            AddImage(star, tex(uiart::Star(U(190), true))).raycastTarget = false;
            gm.stageClearStarList.push_back(&star);
        }
        gm.stageClearStarObj = &starRow;
        // The ring counting clears towards a video reward, placed round the Moon.
        host::Object& video = FullPanel(clearPanel, "VideoReward");
        auto& videoGroup = video.AddComponent<ui::CanvasGroup>();
        videoGroup.alpha = 0;
        videoGroup.interactable = false;
        gm.stageClearVideoCanvasGroup = &videoGroup;
        host::Object& vring = Element(video, "Ring", CENTRE, {0, 0}, {ringD, ringD});
        AddImage(vring, tex(uiart::RingTrack(U(ringD), U(REWARD_RING_TRACK)))).raycastTarget = false;
        host::Object& vfill = Element(vring, "Fill", CENTRE, {}, {ringD, ringD});
        auto& vfillImg = AddImage(vfill, tex(uiart::Ring(U(ringD), U(REWARD_RING_TRACK - 4), pal.yellowTop)));
        vfillImg.fillMethod = ui::FillMethod::RADIAL;
        vfillImg.fillOrigin = 0;  // from the right, clockwise, as the handle runs
        vfillImg.raycastTarget = false;
        host::Object& handle = Element(vring, "Handle", CENTRE, {}, {REWARD_RING_HANDLE, REWARD_RING_HANDLE});
        AddImage(handle, tex(uiart::RingHandle(U(REWARD_RING_HANDLE)))).raycastTarget = false;
        auto& circle = vring.AddComponent<CircleProgress>();
        circle.fillImg = &vfillImg;
        circle.handleTrs = &ui::RectOf(handle);
        gm.stageClearVideoProgress = &circle;
        ui::Button& videoBtn = button(video, "videoReward", BOTTOM, {-300, 300}, {180, 180},
                                      round(180, pal.purpleTop, pal.purpleBottom, uiart::Icon::VIDEO),
                                      [&gm] { gm.OnStageClearVideoProgressBtnClick(); });
        videoBtn.interactable = false;  // until the fifth clear fills the ring
        gm.stageClearVideoButton = &videoBtn;
        gm.stageRewardTips = &Element(video, "RewardTip", BOTTOM, {-300, 430}, {360, 70});
        text(*gm.stageRewardTips, "Text", CENTRE, {}, {360, 70}, "STAGE_REWARD_TIP", 36, kWhite, 4);
        gm.stageRewardMustTip = &text(video, "MustTip", BOTTOM, {0, 155}, {900, 50}, "", 38, kWhite, 4);
        gm.stageRewardView = &Element(clearPanel, "RewardView", CENTRE, {}, {800, 800});
        BuildRewardReel(kit, *gm.stageRewardView);
        gm.stageRewardView->SetActive(false);
        gm.moonPoint = frog_->moonGrowPoint;

        gm.toggleUI[static_cast<int>(UIState::STAGECLEAR)] = &clearPanel;
        panel = &clearPanel;
    }
    if (which == UIState::OPTION) {
        // ---- options, language, credits ----
        host::Object& options = FullPanel(canvasObj, "Option");
        options.SetActive(false);
        catcher(options);
        host::Object& optCard = stackCard(options, "OPTION", pal.cardTop, pal.cardWarm, 70);
        closeButton(optCard, [&gm] { gm.CancelUI(); });
        auto switchRow = [&](const std::string& name, uiart::Icon onIcon, uiart::Icon offIcon, const std::string& term,
                             bool on, std::function<void()> onClick) -> std::array<host::Object*, 2> {
            ui::Button& b = button(optCard, name, TOP, {0, 0}, {760, 150}, nullptr, std::move(onClick));
            b.object().GetComponent<ui::Image>()->color = {0, 0, 0, 0};
            auto& label = text(b.object(), "Label", {0, 0.5f}, {380, 0}, {400, 110}, term, 56, pal.ink);
            label.maxLines = 2;
            std::array<host::Object*, 2> looks{};
            for (int k = 0; k < 2; ++k) {
                host::Object& look = FullPanel(b.object(), k == 0 ? "On" : "Off");
                host::Object& icon = Element(look, "Icon", {0, 0.5f}, {75, 0}, {130, 130});
                AddImage(icon, round(130, k == 0 ? pal.greenTop : pal.greyTop, k == 0 ? pal.greenBottom : pal.greyBottom,
                                  k == 0 ? onIcon : offIcon)).raycastTarget = false;
                host::Object& sw = Element(look, "Switch", {1, 0.5f}, {-90, 0}, {170, 90});
                AddImage(sw, tex(uiart::ToggleSwitch(U(170), U(90), k == 0))).raycastTarget = false;
                look.SetActive((k == 0) == on);
                looks[k] = &look;
            }
            return looks;
        };
        SoundManager* sm = sound_;
        sm->toggleSoundBtn = switchRow("sound", uiart::Icon::SOUND_ON, uiart::Icon::SOUND_OFF, "SOUND", sm->IsAudioOn(),
                                       [sm] { sm->ToggleAudio(!sm->IsAudioOn()); });
        sm->toggleHapticBtn = switchRow("vibration", uiart::Icon::VIBRATION_ON, uiart::Icon::VIBRATION_OFF, "VIBRATION",
                                        sm->IsViberationOn(), [sm] { sm->ToggleVibration(!sm->IsViberationOn()); });
        labelled(optCard, "language", TOP, {0, 0}, {640, 140}, pal.blueTop, pal.blueBottom, uiart::Icon::LANGUAGE, "LANGUAGE",
                 [&gm] { gm.ShowUI(UIState::LANGUAGE); });
        labelled(optCard, "credits", TOP, {0, 0}, {640, 140}, pal.purpleTop, pal.purpleBottom, uiart::Icon::INFO, "CREDIT",
                 [&gm] { gm.ShowUI(UIState::CREDIT); });


        uiManager_->toggleSoundBtn = sm->toggleSoundBtn;
        uiManager_->toggleHapticBtn = sm->toggleHapticBtn;
        gm.toggleUI[static_cast<int>(UIState::OPTION)] = &options;
        panel = &options;
    }
    if (which == UIState::LANGUAGE) {
        host::Object& language = FullPanel(canvasObj, "Language");
        language.SetActive(false);
        catcher(language);
        host::Object& langCard = stackCard(language, "LANGUAGE", pal.cardTop, pal.cardCool, 70);
        langCard.GetComponent<ui::VerticalLayout>()->spacing = 36;
        closeButton(langCard, [&gm] { gm.ShowUI(UIState::OPTION); });
        const auto& langs = host::Localization::LANGUAGES;
        host::Object* langRow = nullptr;
        for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
            if (i % 2 == 0) langRow = &band(langCard, "Row" + std::to_string(i / 2), 150);
            float x = i % 2 == 0 ? -215.0f : 215.0f;
            ui::Button& b = labelled(*langRow, "lang_" + langs[i], CENTRE, {x, 0}, {400, 150}, pal.blueTop, pal.blueBottom,
                                     uiart::Icon::NONE, "LANG_" + langs[i], [&gm, i] { gm.SelectLanguage(i); });
            b.onClick.erase(b.onClick.begin());  // choosing a language plays its own click
            // The language in use is marked with a tick, not greyed: it is the
            // one chosen, not one that cannot be.
            b.disabledTint = {1, 1, 1, 1};
            host::Object& tick = Element(b.object(), "Selected", TOP_RIGHT, {-14, -14}, {76, 76});
            AddImage(tick, round(76, pal.greenTop, pal.greenBottom, uiart::Icon::CHECK)).raycastTarget = false;
            tick.SetActive(false);
            gm.languageButtons.push_back(&b);
        }


        gm.toggleUI[static_cast<int>(UIState::LANGUAGE)] = &language;
        panel = &language;
        // The tick on the language in use.
        const auto& names = host::Localization::LANGUAGES;
        auto at = std::find(names.begin(), names.end(), localization_->CurrentLanguage());
        gm.UpdateLanguageButtonState(at == names.end() ? -1 : static_cast<int>(at - names.begin()));
    }
    if (which == UIState::CREDIT) {
        host::Object& credit = FullPanel(canvasObj, "Credit");
        credit.SetActive(false);
        catcher(credit);
        host::Object& creditCard = stackCard(credit, "CREDIT", pal.cardTop, pal.cardWarm, 70);
        closeButton(creditCard, [&gm] { gm.ShowUI(UIState::OPTION); });
        text(creditCard, "Body", TOP, {0, 0}, {820, 420}, "CREDIT_BODY", 50, pal.ink).maxLines = 6;

        gm.toggleUI[static_cast<int>(UIState::CREDIT)] = &credit;
        panel = &credit;
    }
    if (which == UIState::STAR_BOX) {
        panel = &BuildStarBoxScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::STAR_BOX)] = panel;
    }
    if (which == UIState::SELECT_STAGE) {
        panel = &BuildSelectStageScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::SELECT_STAGE)] = panel;
    }
    if (which == UIState::SKIN) {
        panel = &BuildSkinScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::SKIN)] = panel;
    }
    if (which == UIState::SHOP) {
        panel = &BuildCoinShopScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::SHOP)] = panel;
    }
    if (which == UIState::RATE) {
        panel = &BuildRateScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::RATE)] = panel;
    }
    if (which == UIState::TUTORIAL_STAR_FROG) {
        panel = &BuildStarFrogTutorialScreen(kit);
        gm.toggleUI[static_cast<int>(UIState::TUTORIAL_STAR_FROG)] = panel;
    }
    if (which == UIState::SKIN) gm.UpdateSkinCount();
    if (which == UIState::BUYCOINS) {
        for (int m = 0; m < 2; ++m) {
            host::Object& msg = Element(*gm.UICanvas_screenOverlay, m == 0 ? "SkinPurchase" : "BuyCoins", CENTRE, {}, {900, 700});
            AddImage(msg, tex(uiart::Panel(U(900), U(700), pal.cardTop, pal.cardWarm)));
            text(msg, "Text", CENTRE, {0, 80}, {800, 200}, m == 0 ? "BUY" : "NOT_ENOUGH_COINS", 64, pal.ink);
            labelled(msg, "ok", BOTTOM, {0, 140}, {420, 140}, pal.greenTop, pal.greenBottom, uiart::Icon::CHECK, "OK",
                     [&gm] { gm.ShowUI(UIState::SKIN); }, true);
            msg.SetActive(false);
            gm.UICanvas_screenOverlayMessages.push_back(&msg);
        }
    }

    if (panel && panel != canvasObj.Children().front()) {
        // Among the panels built so far, in the order they are drawn in.
        int rank = PanelRank(panel->name), at = 0;
        for (host::Object* p : canvasObj.Children())
            if (p != panel && PanelRank(p->name) < rank) ++at;
        panel->SetSiblingIndex(at);
    }
    closersOf_[w] = closers;
    std::vector<ui::Button*> all;
    for (UIState s : CLOSER_ORDER) all.insert(all.end(), closersOf_[static_cast<int>(s)].begin(), closersOf_[static_cast<int>(s)].end());
    // The pause's resume, once more at the end, as the back key has always had it.
    if (resumeButton_) all.push_back(resumeButton_);
    cpm_->cancelOrPauseButtons = all;
}

// The stage-clear reward's reel: a window on a card, the prizes turning
// through it (flow/RewardReel), a marker on each side of the middle.
void Game::BuildRewardReel(ScreenKit& kit, host::Object& view) {
    const ScreenPalette& pal = kit.pal;
    host::Object& window = Element(view, "Window", CENTRE, {}, {560, 800});
    auto& bg = AddImage(window, kit.Tex(uiart::Panel(kit.U(560), kit.U(800), pal.blueTop, pal.blueBottom)));
    bg.raycastTarget = false;
    host::Object& middle = Element(window, "Middle", CENTRE, {}, {500, 250});
    AddImage(middle, kit.Tex(uiart::Pill(kit.U(500), kit.U(250), Color{1, 1, 1, 0.22f}))).raycastTarget = false;
    auto& reel = window.AddComponent<RewardReel>();
    reel.itemSpacing = 250;
    struct Prize {
        const char* name;
        int coins;
        float stop;
    } prizes[] = {{"Coins60", 60, 0.25f}, {"Coins40", 40, 0.5f}, {"Coins30", 30, 0.75f}, {"Skin", 0, 1.0f}};
    for (const Prize& p : prizes) {
        host::Object& item = Element(window, p.name, CENTRE, {}, {460, 230});
        item.AddComponent<ui::CanvasGroup>();
        if (p.coins > 0) {
            host::Object& coin = Element(item, "Coin", CENTRE, {-110, 0}, {170, 170});
            AddImage(coin, kit.Tex(uiart::Coin(kit.U(170)))).raycastTarget = false;
            kit.Text(item, "Count", CENTRE, {80, 0}, {240, 130}, "", 100, pal.clearTitle, 9).text = "x" + std::to_string(p.coins);
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "frog_%02d", RewardDraws::STAGE_CLEAR_REWARD_SKIN);
            host::Object& frog = Element(item, "Frog", CENTRE, {0, 22}, {190, 190});
            AddImage(frog, kit.Tex(FrogArt::Draw(frogArt_->Look(name), 0, kit.U(190)))).raycastTarget = false;
            kit.Text(item, "Name", CENTRE, {0, -88}, {440, 52}, "Skin_name_" + std::to_string(RewardDraws::STAGE_CLEAR_REWARD_SKIN),
                     44, kWhite, 5);
        }
        reel.items.push_back({&item, p.stop});
    }
    for (int side = -1; side <= 1; side += 2) {
        host::Object& marker = Element(window, side < 0 ? "MarkerLeft" : "MarkerRight", CENTRE, {side * 300.0f, 0}, {70, 70});
        AddImage(marker, kit.Tex(uiart::Star(kit.U(70), true))).raycastTarget = false;
    }
    GameManager& gm = *gm_;
    reel.onTick = [&gm] { gm.PlaySfx(SoundType::SKIN_SCROLL); };
    reel.SetPosition(1);
    gm.stageClearVideoRewardScroll = &reel;
}

// The message dialog: a dim over the whole screen that takes every tap, and
// a card with the title on its ribbon, the message, and a row of three
// buttons of which the dialog shows those it is given (services/EditorPopup).
// A template, copied for each message.
const host::Object* Game::BuildPopupTemplate() {
    host::Engine& e = *engine_;
    const ScreenPalette& pal = palette_;
    float uiPx = canvas_->ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    auto U = [uiPx](float units) { return std::max(4, static_cast<int>(std::lround(units * uiPx))); };
    auto tex = [&](const host::Image& img) { return MakeTex(e, img, keep_); };
    auto text = [&](host::Object& o, float fontSize, Color color, float outline) -> ui::Text& {
        auto& t = o.AddComponent<ui::Text>();
        t.fontSize = fontSize;
        t.color = color;
        t.outline = outline;
        t.outlineColor = pal.ink;
        return t;
    };
    // The ribbon reaches past the card's sides and is taller than a screen's:
    // a dialog's title is often a whole sentence, which takes two lines.
    constexpr float CARD_WIDTH = 940, DIALOG_RIBBON = 1000, DIALOG_RIBBON_HEIGHT = 250, BUTTON_HEIGHT = 140;
    // The narrowest a button is: its picture is drawn that wide and its
    // middle stretched for wider ones, its round ends kept.
    constexpr float NARROWEST = 400;

    popupTemplate_ = host::Object::Template("EditorPopup");
    host::Object& root = *popupTemplate_;
    ui::RectTransform& rootRt = ui::RectOf(root);
    rootRt.anchorMin = {0, 0};
    rootRt.anchorMax = {1, 1};
    rootRt.sizeDelta = {0, 0};
    AddImage(root, nullptr, {0, 0, 0, 0.45f});  // nothing below is touched while it shows
    auto& popup = root.AddComponent<EditorPopup>();

    host::Object& card = Element(root, "Card", CENTRE, {0, 0}, {CARD_WIDTH, CARD_WIDTH});
    auto& cardImg = AddImage(card, tex(uiart::Panel(U(CARD_WIDTH), U(CARD_WIDTH), pal.cardTop, pal.cardWarm)));
    cardImg.sliceBorder = uiart::PanelSliceBorder(U(CARD_WIDTH), U(CARD_WIDTH));
    auto& stack = card.AddComponent<ui::VerticalLayout>();
    stack.skip = {"Ribbon"};
    stack.paddingTop = DIALOG_RIBBON_HEIGHT + 40;
    stack.paddingBottom = 70;
    stack.spacing = 40;
    popup.stack = &stack;
    popup.paddingWithoutTitle = 70;
    host::Object& ribbon = Element(card, "Ribbon", TOP, {0, -10}, {DIALOG_RIBBON, DIALOG_RIBBON_HEIGHT});
    AddImage(ribbon, tex(uiart::Ribbon(U(DIALOG_RIBBON), U(DIALOG_RIBBON_HEIGHT), pal.ribbon)));
    Vec2 titlePos, titleSize;
    RibbonTitleBox(DIALOG_RIBBON, DIALOG_RIBBON_HEIGHT, titlePos, titleSize);
    ui::Text& title = text(Element(ribbon, "Title", CENTRE, titlePos, titleSize), 56, kWhite, 6);
    title.maxLines = 2;
    popup.titleText = &title;
    popup.titleHolder = &ribbon;
    auto& message = text(Element(card, "Message", TOP, {0, 0}, {820, 230}), 54, pal.ink, 0);
    message.maxLines = 3;
    popup.contentText = &message;

    host::Object& row = Element(card, "Buttons", TOP, {0, 0}, {860, BUTTON_HEIGHT});
    popup.buttonRow = &row;
    popup.buttonWidth = 400;
    popup.buttonHeight = BUTTON_HEIGHT;
    popup.buttonSpacing = 30;
    popup.stackedWidth = 640;
    struct Look {
        const char* name;
        Color top, bottom;
        ui::Button** button;
        ui::Text** label;
    } looks[] = {{"neutralBtn", pal.blueTop, pal.blueBottom, &popup.neutralBtn, &popup.neutralText},
                 {"negativeBtn", pal.pinkTop, pal.pinkBottom, &popup.negativeBtn, &popup.negativeText},
                 {"positiveBtn", pal.greenTop, pal.greenBottom, &popup.positiveBtn, &popup.positiveText}};
    GameManager& gm = *gm_;
    for (const Look& l : looks) {
        host::Object& o = Element(row, l.name, CENTRE, {0, 0}, {popup.buttonWidth, BUTTON_HEIGHT});
        auto& img = AddImage(o, tex(uiart::PillButton(U(NARROWEST), U(BUTTON_HEIGHT), l.top, l.bottom, uiart::Icon::NONE)));
        img.sliceBorder = U(BUTTON_HEIGHT) / 2;
        auto& b = o.AddComponent<ui::Button>();
        bool isNegative = l.button == &popup.negativeBtn;
        b.AddListener([&gm, isNegative] { gm.PlayButtonSound(isNegative); });
        *l.button = &b;
        host::Object& label = ui::MakeElement(o, "Label", {0, 0}, {1, 1}, {0, 4}, {-40, -BUTTON_HEIGHT * 0.3f});
        *l.label = &text(label, BUTTON_HEIGHT * 0.42f, kWhite, 5);
    }
    return popupTemplate_.get();
}

}  // namespace plimo
