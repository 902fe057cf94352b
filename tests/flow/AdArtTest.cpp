// The house ads' pictures: full-screen ones cover the whole screen on every
// phone shape with the product in the middle and the text bands left plain;
// the variants and the video's frames really differ; the banner ends in its
// pill; the small plates are clear round their shape. PLIMO_LAYOUT_SHOTS=DIR
// also writes every picture to DIR, for looking at them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "flow/AdArt.h"
#include "tools/ContactSheet.h"

namespace plimo::uiart {
namespace {

using host::Color;
using host::Image;

struct Shape {
    int w, h;
};
// Every portrait shape the game runs on, and odd sizes where rounding breaks first.
const Shape SCREENS[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048}, {541, 961}};

int Alpha(const Image& img, int x, int y) { return img.At(x, y)[3]; }

double Difference(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The share of pixels in a rectangle (fractions of the picture) that differ
// from the background as it is at that row, taken at the picture's left and
// right edges, where nothing but the background is drawn.
struct Region {
    float x0, y0, x1, y1;
};
double ShareUnlikeBackground(const Image& img, Region r, double threshold) {
    int x0 = static_cast<int>(r.x0 * img.width), x1 = static_cast<int>(r.x1 * img.width);
    int y0 = static_cast<int>(r.y0 * img.height), y1 = static_cast<int>(r.y1 * img.height);
    int hits = 0, all = 0;
    for (int y = y0; y < y1; y += 2) {
        Color left = img.Pixel(1, y), right = img.Pixel(img.width - 2, y);
        for (int x = x0; x < x1; x += 2, ++all) {
            Color c = img.Pixel(x, y);
            if (std::min(Difference(c, left), Difference(c, right)) > threshold) ++hits;
        }
    }
    return all ? static_cast<double>(hits) / all : 0;
}

const char* ShotsDir() {
    const char* dir = std::getenv("PLIMO_LAYOUT_SHOTS");
    return dir && *dir ? dir : nullptr;
}

void Shot(const Image& img, const std::string& name) {
    if (const char* dir = ShotsDir()) {
        EXPECT_TRUE(img.SavePng(std::string(dir) + "/" + name + ".png")) << name;
    }
}

// For looking at the composition only: the creative with the overlay's
// plates where it puts them, and white bars standing in for its texts.
void ShotOverlay(const Image& creative, const std::string& name) {
    if (!ShotsDir()) return;
    Image img = creative;
    int w = img.width, h = img.height;
    auto at = [&](const Image& pic, float cx, float cy) {
        sheet::Blit(img, pic, static_cast<int>(cx - pic.width / 2.0f), static_cast<int>(cy - pic.height / 2.0f));
    };
    int row = static_cast<int>(h * 0.045f);
    Image badge = AdBadge(row * 2, row);
    at(badge, w * 0.04f + row, h * 0.04f);
    at(AdCountdown(row * 3 / 2), w - row * 3.6f, h * 0.04f);
    at(RoundButton(row * 3 / 2, Color::Rgb8(0xff, 0x9a, 0xb8), Color::Rgb8(0xe8, 0x4f, 0x7f), Icon::CLOSE),
       w - row * 1.5f, h * 0.04f);
    auto band = [&](AdBand b) { return (b.top + b.bottom) / 2 * h; };
    at(Pill(static_cast<int>(w * 0.62f), static_cast<int>(h * 0.055f), Color{1, 1, 1, 0.9f}), w / 2.0f,
       band(AD_HEADLINE_BAND));
    at(Pill(static_cast<int>(w * 0.74f), static_cast<int>(h * 0.028f), Color{1, 1, 1, 0.8f}), w / 2.0f,
       band(AD_SUBLINE_BAND));
    at(PillButton(static_cast<int>(w * 0.6f), static_cast<int>(h * 0.085f), Color::Rgb8(0x7d, 0xe0, 0x5c),
                  Color::Rgb8(0x2f, 0xa8, 0x3d), Icon::NONE),
       w / 2.0f, band(AD_ACTION_BAND));
    Shot(img, name);
}

TEST(AdArt, CreativesFillEveryScreenWithTheProductInTheMiddle) {
    for (const Shape& s : SCREENS) {
        std::set<std::vector<uint8_t>> variants;
        for (int v = 0; v < AD_VARIANTS; ++v) {
            std::string name = "ad_creative_" + std::to_string(v) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
            SCOPED_TRACE(name);
            Image img = AdCreative(s.w, s.h, v, 0.0f);
            Shot(img, name);
            ShotOverlay(img, "ad_overlay_" + std::to_string(v) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h));
            ASSERT_EQ(img.width, s.w);
            ASSERT_EQ(img.height, s.h);
            // Opaque to the last pixel: the overlay covers the game with it.
            int lowest = 255;
            for (size_t i = 3; i < img.rgba.size(); i += 4) lowest = std::min<int>(lowest, img.rgba[i]);
            EXPECT_EQ(lowest, 255);
            // The product fills a good part of the middle of its band...
            double middle = ShareUnlikeBackground(img, {0.4f, 0.45f, 0.6f, 0.6f}, 0.25);
            EXPECT_GT(middle, 0.5);
            // ...and stays off the text bands, which show the bare gradient,
            // the same all along each row.
            float a = AD_HEADLINE_BAND.top, b = AD_SUBLINE_BAND.bottom;
            EXPECT_LT(ShareUnlikeBackground(img, {0.02f, a, 0.98f, b}, 0.06), 0.002);
            // The call to action's band below holds a confetti piece or two at most.
            EXPECT_LT(ShareUnlikeBackground(img, {0.05f, AD_ACTION_BAND.top, 0.95f, AD_ACTION_BAND.bottom}, 0.25), 0.03);
            EXPECT_TRUE(variants.insert(img.rgba).second) << "variant " << v << " looks like another";
        }
        // Variants beyond the count wrap round to the first ones.
        EXPECT_EQ(AdCreative(s.w, s.h, AD_VARIANTS + 1, 0.0f).rgba, AdCreative(s.w, s.h, 1, 0.0f).rgba);
        EXPECT_EQ(AdCreative(s.w, s.h, -1, 0.0f).rgba, AdCreative(s.w, s.h, AD_VARIANTS - 1, 0.0f).rgba);
    }
}

TEST(AdArt, AVideosFramesMoveAndLoopWithoutASeam) {
    // The default window, and the widest shape, where the product is biggest
    // against the height and its moving parts come nearest the texts.
    for (Shape s : {Shape{540, 960}, Shape{768, 1024}}) {
        for (int v = 0; v < AD_VARIANTS; ++v) {
            SCOPED_TRACE(std::to_string(v) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Image first = AdCreative(s.w, s.h, v, 0.0f);
            std::set<std::vector<uint8_t>> frames{first.rgba};
            for (float phase : {0.25f, 0.5f, 0.75f}) {
                Image img = AdCreative(s.w, s.h, v, phase);
                ASSERT_EQ(img.width, s.w);
                ASSERT_EQ(img.height, s.h);
                // Something moves between the frames...
                size_t changed = 0;
                for (size_t i = 0; i < img.rgba.size(); i += 4)
                    if (std::abs(img.rgba[i] - first.rgba[i]) + std::abs(img.rgba[i + 1] - first.rgba[i + 1]) +
                            std::abs(img.rgba[i + 2] - first.rgba[i + 2]) > 12)
                        ++changed;
                EXPECT_GT(static_cast<double>(changed) / (s.w * s.h), 0.002) << "phase " << phase;
                EXPECT_TRUE(frames.insert(img.rgba).second) << "phase " << phase << " repeats a frame";
                // ...and nothing moving reaches the texts.
                EXPECT_LT(ShareUnlikeBackground(img, {0.02f, AD_HEADLINE_BAND.top, 0.98f, AD_SUBLINE_BAND.bottom}, 0.06),
                          0.002)
                    << "phase " << phase;
                if (s.w == 540)
                    Shot(img, "ad_video_" + std::to_string(v) + "_phase" + std::to_string(static_cast<int>(phase * 100)));
            }
            // The loop's end is its start.
            EXPECT_EQ(AdCreative(s.w, s.h, v, 1.0f).rgba, first.rgba);
        }
    }
}

TEST(AdArt, TheBannerHoldsItsTileTextAndPill) {
    for (Shape s : {Shape{320, 50}, Shape{1080, 168}, Shape{640, 100}, Shape{1536, 240}}) {
        std::set<std::vector<uint8_t>> variants;
        for (int v = 0; v < AD_VARIANTS; ++v) {
            std::string name = "ad_banner_" + std::to_string(v) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
            SCOPED_TRACE(name);
            Image img = AdBanner(s.w, s.h, v);
            Shot(img, name);
            ASSERT_EQ(img.width, s.w);
            ASSERT_EQ(img.height, s.h);
            EXPECT_TRUE(variants.insert(img.rgba).second);
            // Rounded: the corners are clear, the middle of each end solid.
            EXPECT_EQ(Alpha(img, 0, 0), 0);
            EXPECT_EQ(Alpha(img, s.w - 1, s.h - 1), 0);
            EXPECT_EQ(Alpha(img, s.w / 2, s.h / 2), 255);
            PixelRect text = AdBannerText(s.w, s.h), pill = AdBannerAction(s.w, s.h);
            // The text's place, then the pill's, left to right inside the strip.
            EXPECT_GT(text.x, s.h / 2);
            EXPECT_GT(text.w, s.w / 3);
            EXPECT_LE(text.x + text.w, pill.x);
            EXPECT_LT(pill.x + pill.w, s.w);
            EXPECT_GT(pill.x, s.w / 2);
            EXPECT_GE(pill.y, 0);
            EXPECT_LE(pill.y + pill.h, s.h);
            // The pill is the interface's green, whatever the product's colours.
            Color c = img.Pixel(pill.x + pill.w / 2, pill.y + pill.h * 2 / 3);
            EXPECT_GT(c.g, c.r + 0.2f);
            EXPECT_GT(c.g, c.b + 0.2f);
            // The middle band is the strip's own gradient, left plain for the text.
            Color t0 = img.Pixel(text.x + 2, text.y + text.h / 2), t1 = img.Pixel(text.x + text.w - 2, text.y + text.h / 2);
            EXPECT_LT(Difference(t0, t1), 0.05);
            // The tile at the left shows the product: ink and colour on white.
            int drawn = 0, all = 0;
            for (int y = s.h / 4; y < s.h * 3 / 4; ++y)
                for (int x = s.h / 4; x < s.h * 3 / 4; ++x, ++all)
                    if (Difference(img.Pixel(x, y), Color{1, 1, 1, 1}) > 0.4) ++drawn;
            EXPECT_GT(drawn, all / 5) << "no product in the tile";
        }
    }
}

TEST(AdArt, ThePlatesAreClearRoundTheirShape) {
    for (Shape s : {Shape{24, 14}, Shape{72, 40}, Shape{160, 80}, Shape{240, 90}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Image badge = AdBadge(s.w, s.h);
        Shot(badge, "ad_badge_" + std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_EQ(badge.width, s.w);
        ASSERT_EQ(badge.height, s.h);
        EXPECT_EQ(Alpha(badge, 0, 0), 0);
        EXPECT_EQ(Alpha(badge, s.w - 1, 0), 0);
        // Solid yellow across its face, where the word goes.
        for (int x : {s.w / 4, s.w / 2, s.w * 3 / 4}) {
            Color c = badge.Pixel(x, s.h / 2);
            EXPECT_EQ(Alpha(badge, x, s.h / 2), 255);
            EXPECT_GT(c.r, c.b + 0.4f);
            EXPECT_GT(c.g, c.b + 0.3f);
        }
    }
    for (int size : {24, 61, 120, 200}) {
        SCOPED_TRACE(size);
        Image plate = AdCountdown(size);
        Shot(plate, "ad_countdown_" + std::to_string(size));
        ASSERT_EQ(plate.width, size);
        ASSERT_EQ(plate.height, size);
        EXPECT_EQ(Alpha(plate, 0, 0), 0);
        EXPECT_EQ(Alpha(plate, size - 1, size - 1), 0);
        // A dark middle for white numbers, a white rim round it.
        Color mid = plate.Pixel(size / 2, size / 2);
        EXPECT_GT(Alpha(plate, size / 2, size / 2), 180);
        EXPECT_LT(mid.r + mid.g + mid.b, 1.2f);
        Color rim = plate.Pixel(size / 2, static_cast<int>(size * 0.05f) + 1);
        EXPECT_GT(rim.r + rim.g + rim.b, 2.4f);
    }
}

// A window shrunk to nothing, or a phase from a clock gone wrong, still
// gives a picture of the size asked, drawn within its bounds.
TEST(AdArt, DegenerateSizesAndPhasesStillDraw) {
    for (Shape s : {Shape{1, 1}, Shape{2, 3}, Shape{9, 16}, Shape{3000, 40}, Shape{40, 3000}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        for (int v = 0; v < AD_VARIANTS; ++v) {
            Image ad = AdCreative(s.w, s.h, v, 0.3f);
            EXPECT_EQ(ad.width, s.w);
            EXPECT_EQ(ad.height, s.h);
            EXPECT_EQ(ad.At(s.w / 2, s.h / 2)[3], 255);
            Image banner = AdBanner(s.w, s.h, v);
            EXPECT_EQ(banner.width, s.w);
            EXPECT_EQ(banner.height, s.h);
        }
        EXPECT_EQ(AdBadge(s.w, s.h).width, s.w);
        EXPECT_EQ(AdSplashBackdrop(s.w, s.h).At(s.w / 2, s.h / 2)[3], 255);
    }
    EXPECT_EQ(AdCountdown(1).width, 1);
    for (float phase : {NAN, INFINITY, -0.25f, 7.5f}) {
        SCOPED_TRACE(phase);
        Image img = AdCreative(90, 160, 0, phase);
        ASSERT_EQ(img.width, 90);
        ASSERT_EQ(img.height, 160);
        // A phase is taken within its loop: 7.5 and -0.25 are 0.5 and 0.75.
        if (std::isfinite(phase)) {
            EXPECT_EQ(img.rgba, AdCreative(90, 160, 0, phase - std::floor(phase)).rgba);
        } else {
            EXPECT_EQ(img.rgba, AdCreative(90, 160, 0, 0).rgba);
        }
    }
}

TEST(AdArt, TheSplashFillsEveryScreen) {
    std::set<std::vector<uint8_t>> seen;
    for (const Shape& s : SCREENS) {
        std::string name = "ad_splash_" + std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        Image img = AdSplashBackdrop(s.w, s.h);
        Shot(img, name);
        ShotOverlay(img, "ad_overlay_splash_" + std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_EQ(img.width, s.w);
        ASSERT_EQ(img.height, s.h);
        int lowest = 255;
        for (size_t i = 3; i < img.rgba.size(); i += 4) lowest = std::min<int>(lowest, img.rgba[i]);
        EXPECT_EQ(lowest, 255);
        // The Moon and the frog in the middle, the text bands plain.
        EXPECT_GT(ShareUnlikeBackground(img, {0.35f, 0.3f, 0.65f, 0.65f}, 0.25), 0.2);
        EXPECT_LT(ShareUnlikeBackground(img, {0.05f, AD_HEADLINE_BAND.top, 0.95f, AD_SUBLINE_BAND.bottom}, 0.25),
                  0.01);
        // Grass along the bottom.
        Color ground = img.Pixel(s.w / 2, s.h - 3);
        EXPECT_GT(ground.g, ground.r + 0.1f);
        EXPECT_GT(ground.g, ground.b + 0.1f);
    }
}

}  // namespace
}  // namespace plimo::uiart
