// The ads: the desktop ad network's canvas over everything but the debug
// console, the network itself (the phone's ad library on this machine), the
// ad bridges and the ad policy, and the overlays the network shows, drawn in
// the game's own art as house ads.

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameParts.h"
#include "app/ScreenKit.h"
#include "flow/AdArt.h"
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
    // An ad's pictures live as long as its overlay: a closed ad gives its art back.
    auto tex = [&](const host::Image& img) -> host::TexturePtr {
        return e.renderer ? e.renderer->MakeTexture(img) : nullptr;
    };
    // Without a renderer (a logic test) no picture is drawn at all.
    auto draw = [&](const std::function<host::Image()>& picture) -> host::TexturePtr {
        return e.renderer ? tex(picture()) : nullptr;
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
    const float cx = screen.w / scale, cy = screen.h / scale;  // the canvas in reference units
    const int variant = creative % uiart::AD_VARIANTS;
    const std::string n = std::to_string(variant);
    AdView v;

    if (kind == AdKind::Banner) {
        // A strip across the bottom, as tall as a phone's banner is on a
        // phone of this width; the screens keep their bottom 130 units for it.
        const float h = AD_BANNER_HEIGHT;
        host::Object& root = ui::MakeElement(parent, "AdBanner", {0, 0}, {1, 0}, {0, h / 2}, {0, h});
        v.root = &root;
        image(root, draw([&] { return uiart::AdBanner(U(cx), U(h), variant); }));
        v.body = &root.AddComponent<ui::Button>();
        // The art's places for the line and the label, from its pixels to the canvas's units.
        auto place = [&](uiart::PixelRect r, const std::string& name, const std::string& term, float font, Color c) {
            float x = r.x / uiPx, y = r.y / uiPx, w = r.w / uiPx, hh = r.h / uiPx;
            text(root, name, TOP_LEFT, {x + w / 2, -(y + hh / 2)}, {w, hh}, term, font, c, 4);
        };
        place(uiart::AdBannerText(U(cx), U(h)), "Headline", "AD_HEADLINE_" + n, h * 0.34f, kWhite);
        place(uiart::AdBannerAction(U(cx), U(h)), "Install", "AD_INSTALL", h * 0.3f, kWhite);
        // Wide enough for the longest word for "Ad" ("Pubblicità", "Anzeige").
        host::Object& badge = Element(root, "AdBadge", TOP_LEFT, {64, -20}, {112, 32});
        image(badge, draw([&] { return uiart::AdBadge(U(112), U(32)); }));
        text(badge, "Label", CENTRE, {0, 1}, {104, 28}, "AD_LABEL", 21, pal.ink);
        return v;
    }

    // The bands of the picture (fractions of the height from the top) in the canvas's units.
    auto bandY = [cy](uiart::AdBand b) { return -cy * (b.top + b.bottom) / 2; };
    auto bandH = [cy](uiart::AdBand b) { return cy * (b.bottom - b.top); };
    const float rowY = -cy * 0.04f, rowH = std::min(cy * 0.07f, 130.0f);

    host::Object& root = ui::MakeElement(parent, std::string("Ad_") + std::string(Name(kind)), {0, 0}, {1, 1}, {}, {});
    v.root = &root;
    image(root, nullptr, {0.02f, 0.02f, 0.06f, 1});  // the game is hidden and untouchable beneath
    host::Object& creativeObj = ui::MakeElement(root, "Creative", {0, 0}, {1, 1}, {}, {});
    image(creativeObj, draw([&] {
              return kind == AdKind::Splash ? uiart::AdSplashBackdrop(U(cx), U(cy))
                                            : uiart::AdCreative(U(cx), U(cy), variant, 0);
          }));
    v.body = &creativeObj.AddComponent<ui::Button>();
    // A video breathes a little while it runs; one picture, drawn once.
    if (kind == AdKind::RewardVideo || kind == AdKind::FullVideo) {
        host::Object* c = &creativeObj;
        v.animate = [c](float phase) {
            float k = 1 + 0.012f * std::sin(phase * 6.2831853f);
            c->transform().localScale = {k, k, 1};
        };
    }
    const std::string headline = kind == AdKind::Splash ? std::string() : "AD_HEADLINE_" + n;
    // A long product name or slogan takes a second line before it is drawn smaller.
    auto& title = text(creativeObj, "Headline", TOP_LEFT, {cx / 2, bandY(uiart::AD_HEADLINE_BAND)},
                       {cx * 0.9f, bandH(uiart::AD_HEADLINE_BAND)}, headline, std::min(92.0f, cy * 0.048f), kWhite, 7);
    title.maxLines = 2;
    auto& subline = text(creativeObj, "Subline", TOP_LEFT, {cx / 2, bandY(uiart::AD_SUBLINE_BAND)},
                         {cx * 0.9f, bandH(uiart::AD_SUBLINE_BAND)}, kind == AdKind::Splash ? "TAGLINE" : "AD_SUBLINE_" + n,
                         std::min(46.0f, cy * 0.024f), kWhite, 4);
    subline.maxLines = 2;
    if (kind == AdKind::Splash) title.text = "Plimo";

    // The top row: the "Ad" mark, the countdown and, once it has run, the close button.
    const float badgeW = rowH * 2.6f;  // the longest word for "Ad" ("Pubblicità") at its size
    host::Object& badge = Element(root, "AdBadge", TOP_LEFT, {40 + badgeW / 2, rowY}, {badgeW, rowH * 0.8f});
    image(badge, draw([&] { return uiart::AdBadge(U(badgeW), U(rowH * 0.8f)); }));
    text(badge, "Label", CENTRE, {0, 2}, {badgeW - rowH * 0.3f, rowH * 0.66f}, "AD_LABEL", rowH * 0.46f, pal.ink);
    host::Object& plate = Element(root, "Countdown", TOP_RIGHT, {-90, rowY}, {rowH, rowH});
    image(plate, draw([&] { return uiart::AdCountdown(U(rowH)); }));
    v.countdownPlate = &plate;
    v.countdown = &text(plate, "Seconds", CENTRE, {0, 2}, {rowH * 0.8f, rowH * 0.6f}, "", rowH * 0.48f, kWhite, 3);
    v.close = &button(root, "adClose", TOP_RIGHT, {-90, rowY}, {rowH * 1.05f, rowH * 1.05f},
                      draw([&] { return uiart::RoundButton(U(rowH * 1.05f), pal.pinkTop, pal.pinkBottom, uiart::Icon::CLOSE); }));

    // The action band: the call to action on an interstitial; the skip
    // button (and the reward line of a rewarded video) on a video.
    const float actionY = bandY(uiart::AD_ACTION_BAND), actionH = bandH(uiart::AD_ACTION_BAND);
    if (kind == AdKind::Interstitial) {
        const float w = std::min(560.0f, cx * 0.6f), h = std::min(150.0f, actionH * 0.8f);
        host::Object& cta = Element(creativeObj, "Install", TOP_LEFT, {cx / 2, actionY}, {w, h});
        image(cta, draw([&] { return uiart::PillButton(U(w), U(h), pal.yellowTop, pal.greenTop, uiart::Icon::NONE); }));
        text(cta, "Label", CENTRE, {0, 4}, {w - 60, h * 0.7f}, "AD_INSTALL", h * 0.42f, kWhite, 5);
    } else {
        const bool rewarded = kind == AdKind::RewardVideo;
        const float h = std::min(104.0f, actionH * (rewarded ? 0.5f : 0.7f)), w = h * 3;
        const float skipY = rewarded ? -cy * 0.9f : actionY;
        v.skip = &button(root, "adSkip", TOP_LEFT, {cx / 2, skipY}, {w, h},
                         draw([&] { return uiart::PillButton(U(w), U(h), pal.greenTop, pal.greenBottom, uiart::Icon::NONE); }));
        text(v.skip->object(), "Label", CENTRE, {0, 3}, {w - 40, h * 0.66f}, "AD_SKIP", h * 0.44f, kWhite, 4);
        if (rewarded)
            v.status = &text(root, "Status", TOP_LEFT, {cx / 2, -cy * 0.84f}, {cx * 0.9f, actionH * 0.4f}, "",
                             std::min(54.0f, actionH * 0.3f), kWhite, 5);
    }
    return v;
}

}  // namespace plimo
