// The ads: the desktop ad network's canvas over everything but the debug
// console, the network itself (the phone's ad library on this machine), the
// ad bridges and the ad policy, and the overlays the network shows, drawn in
// the game's own art as house ads.

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/TimeController.h"
#include "flow/UiArt.h"
#include "host/Log.h"
#include "playfield/Moon.h"
#include "services/AdSDK.h"
#include "services/DesktopAdNetwork.h"
#include "services/NativePopupManager.h"
#include "services/OppoSDK.h"

namespace plimo {

using host::Color;
using host::Vec2;
namespace ui = host::ui;

using screen::Element;

namespace {
const Color kWhite = screen::WHITE;
constexpr float BANNER_HEIGHT = 130;  // (reference units)
using screen::TOP_LEFT;
using screen::TOP_RIGHT;
using screen::BOTTOM;
using screen::CENTRE;
}  // namespace

void Game::BuildAds() {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;

    // Over the dialogs: on a phone an ad is an activity of its own, above
    // everything the game draws.
    host::Object& adsCanvasObj = s.Create("UICanvas_Ads");
    auto& adsCanvas = adsCanvasObj.AddComponent<ui::Canvas>();
    adsCanvas.sortOrder = 35;
    ui::RectOf(adsCanvasObj);
    canvases_.insert(canvases_.begin(), &adsCanvas);
    adsCanvas_ = &adsCanvas;

    host::Object& netObj = ui::MakeElement(adsCanvasObj, "DesktopAdNetwork", {0, 0}, {1, 1}, {}, {});
    adNetwork_ = &netObj.AddComponent<DesktopAdNetwork>();
    adNetwork_->Install(e.native, AdSDK::AD_CLASS);
    adNetwork_->buildView = [this](AdKind kind, int creative, host::Object& parent) {
        return BuildAdView(kind, creative, parent);
    };
    InstallOppoStandIn(e.native);

    host::Object& adObj = s.Create("AdSDK");
    adSdk_ = &adObj.AddComponent<AdSDK>();
    adSdk_->buildSetting = build_;
    adSdk_->prefs = prefs_.get();
    e.ctx.slots.Put<AdSDK>(adSdk_);
    adSdk_->OnAdsClicked.push_back([](AdType t) { host::Log("Ads: the player tapped a ", Name(t), " ad."); });
    host::Object& oppoObj = s.Create("OppoSDK");
    oppoObj.AddComponent<OppoSDK>();

    adsModify_ = std::make_unique<AdsModify>();
    AdsModify& ads = *adsModify_;
    ads.ads = adSdk_;
    ads.timers = timeController_;
    ads.config = vosk_.get();
    ads.analytics = analytics_.get();
    ads.popups = popups_;
    GameManager* gm = gm_;
    ads.isFreeSkinGetTutorial = [gm] { return gm->IsFreeSkinGetTutorial(); };
    e.ctx.slots.Put<AdsModify>(&ads);
    gm_->SetVideoReadySource([&ads] { return ads.IsVideoReady(); });
    moon_->isAdReady = [&ads] { return ads.IsInstalReady(); };
    moon_->showStageInterstitial = [&ads] { ads.ShowInstal(false); };
}

AdView Game::BuildAdView(AdKind kind, int creative, host::Object& parent) {
    host::Engine& e = *engine_;
    const ScreenPalette& pal = palette_;
    float uiPx = adsCanvas_->ScaleFactor() * (e.renderer ? e.renderer->ArtScale() : 0.5f);
    auto U = [uiPx](float units) { return std::max(4, static_cast<int>(std::lround(units * uiPx))); };
    // Ad pictures live as long as their overlay: a closed ad gives its art back.
    auto tex = [&](const host::Image& img) -> host::TexturePtr {
        return e.renderer ? e.renderer->MakeTexture(img) : nullptr;
    };
    auto image = [&](host::Object& o, host::TexturePtr t, Color c = kWhite) -> ui::Image& {
        auto& img = o.AddComponent<ui::Image>();
        img.texture = std::move(t);
        img.color = c;
        return img;
    };
    auto text = [&](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                    const std::string& term, float fontSize, Color color = kWhite, float outline = 0) -> ui::Text& {
        host::Object& o = Element(parent, name, anchor, pos, size);
        auto& t = o.AddComponent<ui::Text>();
        t.SetTerm(term);
        t.fontSize = fontSize;
        t.color = color;
        t.outline = outline;
        t.outlineColor = pal.ink;
        return t;
    };
    auto button = [&](host::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                      host::TexturePtr t) -> ui::Button& {
        host::Object& o = Element(parent, name, anchor, pos, size);
        image(o, std::move(t));
        return o.AddComponent<ui::Button>();
    };
    host::Rect screen = adsCanvas_->ScreenRect();
    float scale = adsCanvas_->ScaleFactor();
    Vec2 canvasSize{screen.w / scale, screen.h / scale};  // reference units
    const std::string n = std::to_string(creative);
    AdView v;

    if (kind == AdKind::Banner) {
        // A strip across the bottom, as tall as a phone's banner is on a
        // phone of this width; the screens keep their bottom 130 units for it.
        float h = BANNER_HEIGHT;
        host::Object& root = ui::MakeElement(parent, "AdBanner", {0, 0}, {1, 0}, {0, h / 2}, {0, h});
        v.root = &root;
        ui::Button& body = root.AddComponent<ui::Button>();
        image(root, tex(uiart::Panel(U(canvasSize.x), U(h), pal.pill, pal.ink)));
        v.body = &body;
        text(root, "Headline", CENTRE, {0, 8}, {canvasSize.x * 0.6f, h * 0.5f}, "AD_HEADLINE_" + n, h * 0.3f, kWhite, 4);
        host::Object& badge = Element(root, "AdBadge", TOP_LEFT, {60, -30}, {90, 44});
        image(badge, tex(uiart::Pill(U(90), U(44), pal.yellowTop)));
        text(badge, "Label", CENTRE, {}, {80, 40}, "AD_LABEL", 28, pal.ink);
        return v;
    }

    host::Object& root = ui::MakeElement(parent, std::string("Ad_") + std::string(Name(kind)), {0, 0}, {1, 1}, {}, {});
    v.root = &root;
    image(root, nullptr, {0.02f, 0.02f, 0.06f, 1});  // the game is hidden and untouchable beneath
    host::Object& creativeObj = ui::MakeElement(root, "Creative", {0, 0}, {1, 1}, {}, {});
    auto& creativeImg = image(creativeObj, tex(uiart::Panel(U(canvasSize.x), U(canvasSize.y), pal.purpleTop, pal.purpleBottom)));
    v.body = &creativeObj.AddComponent<ui::Button>();
    (void)creativeImg;
    text(creativeObj, "Headline", TOP_LEFT, {canvasSize.x / 2, -canvasSize.y * 0.2f}, {canvasSize.x * 0.85f, 160},
         "AD_HEADLINE_" + n, 96, kWhite, 7);
    text(creativeObj, "Subline", TOP_LEFT, {canvasSize.x / 2, -canvasSize.y * 0.2f - 140}, {canvasSize.x * 0.8f, 90},
         "AD_SUBLINE_" + n, 52, kWhite, 4);
    host::Object& badge = Element(root, "AdBadge", TOP_LEFT, {90, -70}, {120, 60});
    image(badge, tex(uiart::Pill(U(120), U(60), pal.yellowTop)));
    text(badge, "Label", CENTRE, {}, {110, 54}, "AD_LABEL", 36, pal.ink);
    host::Object& plate = Element(root, "Countdown", TOP_RIGHT, {-90, -90}, {110, 110});
    image(plate, tex(uiart::Dot(U(110))), {0, 0, 0, 0.55f});
    v.countdownPlate = &plate;
    v.countdown = &text(plate, "Seconds", CENTRE, {}, {100, 80}, "", 56, kWhite, 3);
    v.close = &button(root, "adClose", TOP_RIGHT, {-90, -90}, {120, 120},
                      tex(uiart::RoundButton(U(120), pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE)));
    if (kind != AdKind::Interstitial) {
        v.skip = &button(root, "adSkip", TOP_RIGHT, {-300, -90}, {240, 100},
                         tex(uiart::PillButton(U(240), U(100), pal.greenTop, pal.greenBottom, uiart::Icon::NONE)));
        text(v.skip->object(), "Label", CENTRE, {0, 4}, {200, 70}, "AD_SKIP", 44, kWhite, 4);
    }
    if (kind == AdKind::RewardVideo)
        v.status = &text(root, "Status", BOTTOM, {0, 140}, {canvasSize.x * 0.9f, 90}, "", 50, kWhite, 5);
    host::Object& cta = Element(creativeObj, "Install", BOTTOM, {0, 320}, {520, 140});
    image(cta, tex(uiart::PillButton(U(520), U(140), pal.yellowTop, pal.greenTop, uiart::Icon::NONE)));
    text(cta, "Label", CENTRE, {0, 4}, {460, 100}, "AD_INSTALL", 60, kWhite, 5);
    return v;
}

}  // namespace plimo
