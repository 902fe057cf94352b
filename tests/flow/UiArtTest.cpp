// The interface pictures as textures: right size, a clear frame so filtering
// never smears an edge, ink where the shape is, and each argument showing in
// the result. Sizes run from the smallest a phone shows to full-screen ones,
// odd ones included, because the edge and bound arithmetic breaks there first.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "flow/UiArt.h"

namespace plimo::uiart {
namespace {

using host::Color;
using host::Image;

const Color GREEN_TOP = Color::Rgb8(0x7d, 0xe0, 0x5c), GREEN_BOTTOM = Color::Rgb8(0x2f, 0xa8, 0x3d);
const Color RED = Color::Rgb8(0xf2, 0x3a, 0x3a), BLUE = Color::Rgb8(0x2f, 0x6f, 0xe8);

int Alpha(const Image& img, int x, int y) { return img.At(x, y)[3]; }

// The largest alpha along the one-pixel frame of the picture.
int FrameAlpha(const Image& img) {
    int a = 0;
    for (int x = 0; x < img.width; ++x) a = std::max({a, Alpha(img, x, 0), Alpha(img, x, img.height - 1)});
    for (int y = 0; y < img.height; ++y) a = std::max({a, Alpha(img, 0, y), Alpha(img, img.width - 1, y)});
    return a;
}

struct Picture {
    std::string name;
    int w, h;
    std::function<Image()> draw;
    bool clearFrame;        // false for a fill meant to be cut and laid inside a frame
    float probeX, probeY;   // where the shape must be: fractions of the size
    float corner;           // how far in from each corner, as a fraction of the
                            // shorter side, a round shape still leaves it see-through
};

// The sides of a picture, as a named struct: the drawing lambdas capture it by
// value, and clang 14 cannot capture a structured binding yet.
struct Size {
    int w, h;
};

std::vector<Picture> Pictures() {
    std::vector<Picture> all;
    float corner = 0.1f;
    auto add = [&](std::string name, int w, int h, std::function<Image()> draw, bool clear = true, float px = 0.5f,
                   float py = 0.5f) {
        all.push_back(
            {name + " " + std::to_string(w) + "x" + std::to_string(h), w, h, std::move(draw), clear, px, py, corner});
    };
    for (int s : {24, 61, 300}) {
        add("Star filled", s, s, [s] { return Star(s, true); });
        add("Star empty", s, s, [s] { return Star(s, false); });
        add("Heart filled", s, s, [s] { return Heart(s, true); });
        add("Heart empty", s, s, [s] { return Heart(s, false); });
        add("Coin", s, s, [s] { return Coin(s); });
        add("RingHandle", s, s, [s] { return RingHandle(s); });
        add("Badge", s, s, [s] { return Badge(s, RED); });
        add("Dot", s, s, [s] { return Dot(s); });
        add("RoundButton", s, s, [s] { return RoundButton(s, GREEN_TOP, GREEN_BOTTOM, Icon::NONE); });
        // The present's box below the middle, its lid above; the light all round.
        add("GiftBox", s, s, [s] { return GiftBox(s, GREEN_TOP, GREEN_BOTTOM, RED); }, true, 0.3f, 0.64f);
        add("GiftLid", s, s, [s] { return GiftLid(s, GREEN_TOP, GREEN_BOTTOM, RED); }, true, 0.3f, 0.35f);
        add("Shine", s, s, [s] { return Shine(s, Color{1, 0.9f, 0.4f, 1}); });
        float t = s / 10.0f;
        // Rings are hollow: look for them on the band at the top.
        float top = 0.5f - RingRadius(s, t) / s;
        add("Ring", s, s, [s, t] { return Ring(s, t, GREEN_TOP); }, true, 0.5f, top);
        add("RingTrack", s, s, [s, t] { return RingTrack(s, t); }, true, 0.5f, top);
    }
    // A panel's corners are rounded by a few hundredths of its side.
    corner = 0.04f;
    for (Size z : {Size{24, 32}, Size{61, 47}, Size{1000, 1400}})
        add("Panel", z.w, z.h, [z] { return Panel(z.w, z.h, GREEN_TOP, GREEN_BOTTOM); });
    // A ribbon's ends are square, notched in the middle.
    corner = 0;
    for (Size z : {Size{97, 25}, Size{301, 77}, Size{900, 220}})
        add("Ribbon", z.w, z.h, [z] { return Ribbon(z.w, z.h, RED); });
    corner = 0.1f;
    for (Size z : {Size{40, 17}, Size{201, 17}, Size{800, 80}}) {
        add("BarFrame", z.w, z.h, [z] { return BarFrame(z.w, z.h); });
        add("BarFill", z.w, z.h, [z] { return BarFill(z.w, z.h, RED, BLUE); }, false);
    }
    for (Size z : {Size{45, 25}, Size{63, 35}, Size{200, 110}}) {
        add("ToggleSwitch on", z.w, z.h, [z] { return ToggleSwitch(z.w, z.h, true); });
        add("ToggleSwitch off", z.w, z.h, [z] { return ToggleSwitch(z.w, z.h, false); });
    }
    // A stage's tile is a rounded square (corners a fifth of its side); the
    // padlock stands in the middle.
    corner = 0.04f;
    for (Size z : {Size{30, 27}, Size{126, 113}, Size{252, 226}})
        add("StageTile", z.w, z.h, [z] { return StageTile(z.w, z.h, GREEN_TOP, GREEN_BOTTOM); });
    corner = 0.1f;
    for (int s : {20, 42, 168}) add("Padlock", s, s, [s] { return Padlock(s); }, true, 0.5f, 0.6f);
    for (Size z : {Size{60, 24}, Size{151, 41}, Size{700, 180}}) {
        add("PillButton", z.w, z.h, [z] { return PillButton(z.w, z.h, GREEN_TOP, GREEN_BOTTOM, Icon::NONE); });
        add("PillButton with icon", z.w, z.h, [z] { return PillButton(z.w, z.h, GREEN_TOP, GREEN_BOTTOM, Icon::VIDEO); });
    }
    return all;
}

TEST(UiArt, EveryPictureHasItsSizeAClearFrameAndItsShape) {
    for (const Picture& pic : Pictures()) {
        SCOPED_TRACE(pic.name);
        Image img = pic.draw();
        ASSERT_EQ(img.width, pic.w);
        ASSERT_EQ(img.height, pic.h);
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(pic.w) * pic.h * 4);
        // Rounded shapes leave the corners empty; most leave the whole frame
        // empty, so nothing is cut off at the edge.
        if (pic.clearFrame) {
            EXPECT_EQ(FrameAlpha(img), 0);
        } else {
            EXPECT_EQ(Alpha(img, 0, 0), 0);
            EXPECT_EQ(Alpha(img, pic.w - 1, 0), 0);
            EXPECT_EQ(Alpha(img, 0, pic.h - 1), 0);
            EXPECT_EQ(Alpha(img, pic.w - 1, pic.h - 1), 0);
        }
        if (pic.corner > 0) {
            int k = static_cast<int>(pic.corner * std::min(pic.w, pic.h));
            for (auto [x, y] : {std::pair{k, k}, std::pair{pic.w - 1 - k, k}, std::pair{k, pic.h - 1 - k},
                                std::pair{pic.w - 1 - k, pic.h - 1 - k}})
                EXPECT_LT(Alpha(img, x, y), 128) << "corner at " << x << "," << y;
        }
        int px = std::min(pic.w - 1, static_cast<int>(pic.probeX * pic.w));
        int py = std::min(pic.h - 1, static_cast<int>(pic.probeY * pic.h));
        EXPECT_GE(Alpha(img, px, py), 60) << "at " << px << "," << py;
    }
}

// The brightest, least translucent difference an icon makes to a bare
// button: where its ink is, and the middle of that ink.
struct Ink {
    int pixels = 0;
    double cx = 0, cy = 0, farthest = 0;
};

Ink InkOf(const Image& withIcon, const Image& bare) {
    Ink ink;
    double weight = 0, c = withIcon.width / 2.0;
    for (int y = 0; y < bare.height; ++y)
        for (int x = 0; x < bare.width; ++x) {
            const uint8_t *a = withIcon.At(x, y), *b = bare.At(x, y);
            int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            if (d < 24) continue;
            ++ink.pixels;
            weight += d, ink.cx += d * (x + 0.5), ink.cy += d * (y + 0.5);
            ink.farthest = std::max(ink.farthest, std::hypot(x + 0.5 - c, y + 0.5 - c));
        }
    if (weight > 0) ink.cx /= weight, ink.cy /= weight;
    return ink;
}

TEST(UiArt, EveryIconIsDrawnCentredOnTheButtonFace) {
    for (int size : {24, 61, 150, 300}) {
        Image bare = RoundButton(size, GREEN_TOP, GREEN_BOTTOM, Icon::NONE);
        std::set<std::vector<uint8_t>> seen;
        for (int i = 1; i < ICON_COUNT; ++i) {
            SCOPED_TRACE("icon " + std::to_string(i) + " at " + std::to_string(size));
            Image img = RoundButton(size, GREEN_TOP, GREEN_BOTTOM, static_cast<Icon>(i));
            ASSERT_EQ(img.width, size);
            ASSERT_EQ(img.height, size);
            EXPECT_EQ(FrameAlpha(img), 0);
            Ink ink = InkOf(img, bare);
            // Enough ink to read: a symbol covers a good part of the face.
            EXPECT_GT(ink.pixels, size * size / 40);
            // Within the face (its radius is 0.44 of the size), not over the rim.
            EXPECT_LT(ink.farthest, size * 0.42);
            EXPECT_NEAR(ink.cx, size / 2.0, size * 0.06);
            EXPECT_NEAR(ink.cy, size / 2.0, size * 0.06);
            // No two symbols alike: a missing case would draw a blank or a copy.
            EXPECT_TRUE(seen.insert(img.rgba).second);
        }
    }
}

TEST(UiArt, ArgumentsShowInThePicture) {
    auto centre = [](const Image& img) { return img.Pixel(img.width / 2, img.height / 2); };
    for (int s : {24, 61, 300}) {
        SCOPED_TRACE(s);
        // Filled pictures are solid; the empty sockets are see-through.
        EXPECT_EQ(Alpha(Star(s, true), s / 2, s / 2), 255);
        EXPECT_LT(Alpha(Star(s, false), s / 2, s / 2), 160);
        EXPECT_EQ(Alpha(Heart(s, true), s / 2, s / 2), 255);
        EXPECT_LT(Alpha(Heart(s, false), s / 2, s / 2), 160);
        Color star = centre(Star(s, true)), heart = centre(Heart(s, true));
        EXPECT_GT(star.g, star.b + 0.3f);   // gold
        EXPECT_GT(heart.r, heart.g + 0.3f);  // red

        Color red = centre(Badge(s, RED)), blue = centre(Badge(s, BLUE));
        EXPECT_GT(red.r, red.b + 0.3f);
        EXPECT_GT(blue.b, blue.r + 0.3f);

        int top = static_cast<int>(s / 2 - RingRadius(s, s / 10.0f));
        Color ring = Ring(s, s / 10.0f, BLUE).Pixel(s / 2, top);
        EXPECT_GT(ring.b, ring.r + 0.3f);
        EXPECT_EQ(Alpha(Ring(s, s / 10.0f, BLUE), s / 2, s / 2), 0);  // hollow
        EXPECT_EQ(Alpha(RingTrack(s, s / 10.0f), s / 2, s / 2), 0);
    }
    for (auto [w, h] : {std::pair{45, 25}, std::pair{200, 110}}) {
        SCOPED_TRACE(w);
        // The knob sits solid at the end its state names, green when on, grey
        // when off; the other end shows the see-through socket.
        Image on = ToggleSwitch(w, h, true), off = ToggleSwitch(w, h, false);
        int left = h / 2, right = w - 1 - h / 2, y = h / 2, reach = h / 4;
        Color onKnob = on.Pixel(right, y), offKnob = off.Pixel(left, y);
        EXPECT_EQ(Alpha(on, right, y), 255);
        EXPECT_EQ(Alpha(off, left, y), 255);
        EXPECT_GT(onKnob.g, onKnob.r + 0.2f);
        EXPECT_GT(onKnob.g, onKnob.b + 0.2f);
        EXPECT_LT(std::fabs(offKnob.r - offKnob.g) + std::fabs(offKnob.g - offKnob.b), 0.1f);
        EXPECT_LT(Alpha(on, left + reach, y), 230);
        EXPECT_LT(Alpha(off, right - reach, y), 230);
    }
    for (auto [w, h] : {std::pair{40, 17}, std::pair{800, 80}}) {
        SCOPED_TRACE(w);
        // The fill runs from the left colour to the right one.
        Image fill = BarFill(w, h, RED, BLUE);
        Color left = fill.Pixel(h / 2, h / 2), right = fill.Pixel(w - 1 - h / 2, h / 2);
        EXPECT_GT(left.r, left.b);
        EXPECT_GT(right.b, right.r);
        // The inner rectangle lies within the frame, clear of its rim.
        PixelRect in = BarInner(w, h);
        EXPECT_GT(in.x, 0);
        EXPECT_GT(in.y, 0);
        EXPECT_GT(in.w, 0);
        EXPECT_GT(in.h, 0);
        EXPECT_LT(in.x + in.w, w);
        EXPECT_LT(in.y + in.h, h);
    }
    for (auto [w, h] : {std::pair{61, 47}, std::pair{1000, 1400}}) {
        SCOPED_TRACE(w);
        // Panels and pill buttons shade from their top colour to their bottom one.
        Image panel = Panel(w, h, RED, BLUE);
        Color top = panel.Pixel(w / 2, h / 6), bottom = panel.Pixel(w / 2, h * 5 / 6);
        EXPECT_GT(top.r, bottom.r);
        EXPECT_LT(top.b, bottom.b);
        Image pill = PillButton(w * 2, h, RED, BLUE, Icon::NONE);
        EXPECT_GT(pill.Pixel(w, h / 5).r, pill.Pixel(w, h * 3 / 4).r);
    }
    for (auto [w, h] : {std::pair{97, 25}, std::pair{900, 220}}) {
        // The band for the title lies inside the picture, on the ribbon.
        Image ribbon = Ribbon(w, h, RED);
        PixelRect band = RibbonBand(w, h);
        EXPECT_GT(band.x, 0);
        EXPECT_GT(band.y, 0);
        EXPECT_LE(band.x + band.w, w);
        EXPECT_LE(band.y + band.h, h);
        EXPECT_GT(band.w, w / 2);
        EXPECT_EQ(Alpha(ribbon, band.x + band.w / 2, band.y + band.h / 2), 255);
    }
    // Text on a pill button starts right of its icon, or at its left without one.
    EXPECT_EQ(PillButtonTextLeft(600, 150, Icon::NONE), 0);
    EXPECT_GT(PillButtonTextLeft(600, 150, Icon::VIDEO), 150 / 2);
}

}  // namespace
}  // namespace plimo::uiart
