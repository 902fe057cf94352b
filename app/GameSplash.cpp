// The splash scene: our logo on black (the Moon with its glow, the frog
// leaping in front of it, the game's name and line), a ring that fills while
// the logo is held, and the black cover the game scene is made behind. On a
// canvas of its own over every other, gone once the cover has faded.

#include "app/Game.h"
#include "app/ScreenKit.h"
#include "flow/CiclularProgress.h"
#include "flow/GameManager.h"
#include "flow/SplashScene.h"
#include "flow/UiArt.h"
#include "host/Localization.h"
#include "playfield/Frog.h"
#include "playfield/FrogArt.h"
#include "playfield/MoonArt.h"

namespace plimo {

using host::Color;
using host::Vec2;
namespace ui = host::ui;
using namespace screen;

namespace {
// Over the screens, the dialogs, the console, the ads and the store.
constexpr int SPLASH_SORT_ORDER = 100;
constexpr Color MOONLIGHT{1, 0.93f, 0.68f, 1};  // the name, in the Moon's own cream
constexpr Color NIGHT_MIST{0.78f, 0.86f, 1, 1};  // the line under it
// A few stars about the Moon (reference units from the screen's centre, and their sizes).
struct SplashStar {
    Vec2 at;
    float size;
    float alpha;
};
constexpr SplashStar STARS[] = {{{-380, 720}, 70, 0.95f}, {{330, 800}, 46, 0.75f}, {{440, 480}, 80, 0.9f},
                                {{-450, 330}, 40, 0.6f},  {{-230, 860}, 36, 0.55f}, {{130, 880}, 54, 0.7f},
                                {{470, 120}, 34, 0.5f},   {{-470, -40}, 52, 0.7f},  {{400, -830}, 40, 0.45f},
                                {{-380, -870}, 56, 0.55f}};
}  // namespace

void Game::BuildSplash() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    // The splash speaks the language the game will open in.
    localization_->SetCurrentLanguage(host::Localization::LANGUAGES[GameManager::StartLanguage(prefs_.get(), false)]);

    host::Object& canvasObj = s.Create("UICanvas_Splash");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.sortOrder = SPLASH_SORT_ORDER;
    ui::RectOf(canvasObj);
    const float uiPx = canvas.ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    auto px = [uiPx](float units) { return std::max(4, static_cast<int>(units * uiPx + 0.5f)); };
    auto tex = [&](const host::Image& img) { return MakeTex(e, img, keep_); };
    auto picture = [&](host::Object& parent, const std::string& name, Vec2 at, Vec2 size, const host::Image& img,
                       Color c = WHITE) -> ui::Image& {
        auto& i = AddImage(Element(parent, name, CENTRE, at, size), e.renderer ? tex(img) : nullptr, c);
        i.raycastTarget = false;
        return i;
    };
    auto text = [&](host::Object& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize, Color c,
                    float outline) -> ui::Text& {
        auto& t = Element(parent, name, CENTRE, at, size).AddComponent<ui::Text>();
        t.fontSize = fontSize;
        t.color = c;
        t.outline = outline;
        t.outlineColor = {0, 0, 0, 0.85f};
        return t;
    };

    host::Object& root = FullPanel(canvasObj, "Splash");
    auto& splash = root.AddComponent<SplashScene>();

    // The logo: the whole black screen it stands on, so that hiding it hides all of it.
    host::Object& logoObj = FullPanel(root, "Logo");
    auto& logo = AddImage(logoObj, nullptr, {0, 0, 0, 1});  // takes every tap while it shows
    host::Object& emblem = Element(logoObj, "Emblem", CENTRE, {0, 260}, {1000, 1000});
    // Held to the nearer side of the screen, so that a wide tablet's sky has stars to its edges too.
    for (const SplashStar& st : STARS) {
        const float halfWidth = 540;  // of the reference canvas
        Vec2 anchor = st.at.x < 0 ? Vec2{0, 0.5f} : Vec2{1, 0.5f};
        Vec2 at{st.at.x < 0 ? st.at.x + halfWidth : st.at.x - halfWidth, st.at.y};
        auto& star = AddImage(Element(logoObj, "Star", anchor, at, {st.size, st.size}),
                              e.renderer ? tex(uiart::Sparkle(px(st.size))) : nullptr, {1, 1, 1, st.alpha});
        star.raycastTarget = false;
    }
    const float moon = 600;
    picture(emblem, "Glow", {0, 40}, {1000, 1000}, moonart::Glow(px(1000)));
    picture(emblem, "Moon", {0, 40}, {moon, moon}, moonart::Disc(px(moon)));
    picture(emblem, "MoonFace", {0, 40}, {moon, moon}, moonart::Face(moonart::Mood::HAPPY, px(moon)));
    // The frog leaps up past the Moon's lower left, as it will in the game.
    const float frog = 520;
    const SkinLook& look = frogArt_->Look("frog_00");
    picture(emblem, "Frog", {-190, -250}, {frog, frog},
            FrogArt::Draw(look, static_cast<int>(Frog::FrogFace::JUMPING), px(frog)));
    text(logoObj, "Name", {0, -360}, {1000, 280}, 250, MOONLIGHT, 12).text = "Plimo";
    text(logoObj, "Tagline", {0, -565}, {960, 90}, 56, NIGHT_MIST, 4).term = "TAGLINE";

    // The ring below: fills while the logo is held.
    host::Object& ringObj = Element(logoObj, "Ring", CENTRE, {0, -760}, {120, 120});
    const float ringThickness = 14;
    picture(ringObj, "Track", {0, 0}, {120, 120}, uiart::RingTrack(px(120), ringThickness * uiPx));
    auto& fill = picture(ringObj, "Fill", {0, 0}, {120, 120}, uiart::Ring(px(120), ringThickness * uiPx, MOONLIGHT));
    fill.fillMethod = ui::FillMethod::RADIAL;
    fill.fillAmount = 0;
    auto& ring = fill.object().AddComponent<CiclularProgress>();
    ring.timeToComplete = static_cast<int>(splash.showLogoDuration);

    host::Object& blackObj = FullPanel(root, "Black");
    auto& black = AddImage(blackObj, nullptr, {0, 0, 0, 1});

    splash.logo = &logo;
    splash.black = &black;
    splash.holdRing = &ringObj;
    splash.loadScene = [this] { sceneRequested_ = true; };
    splash.sceneLoaded = [this] { return gm_ != nullptr; };
    splash.onFinished = [this] { splash_ = nullptr; };
    splash_ = &splash;
    s.FinishLoading();
}

}  // namespace plimo
