// The painter's shortcuts (tiles decided from their centres, runs of tiles
// skipped or covered, rows of one colour, the skipping of what a cover will
// hide, the one-pass outline, the box rows) must give the pixels of the
// plain path, which asks every shape about every pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/Painter.h"

using namespace host;

namespace {

using Shape = std::function<float(Vec2)>;

// The largest difference of any channel as it shows (colour times alpha:
// the colour of a pixel nothing covers does not), and where, for the message.
struct Diff {
    int most = 0, x = -1, y = -1;
};
Diff Compare(const Image& a, const Image& b) {
    Diff d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            int v = std::abs(p[3] - q[3]);
            for (int c = 0; c < 3; ++c) v = std::max(v, std::abs(p[c] * p[3] - q[c] * q[3]) / 255);
            if (v > d.most) d = {v, x, y};
        }
    return d;
}

int Covered(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.At(x, y)[3] > 0;
    return n;
}

// Something already on the picture, so that blending over colour is tried
// as well as drawing onto a clear picture.
void Backdrop(Painter& p) {
    p.SetShortcuts(false);
    p.RoundRect({-0.6f, -0.3f}, {0.9f, 0.5f}, 0.2f, Color{0.2f, 0.4f, 0.9f, 0.6f}, 15);
    p.SetShortcuts(true);
}

struct Case {
    const char* name;
    Shape shape;
    Vec2 lo, hi;
    float grow = 0;
    float slope = Painter::SHAPE_SLOPE;
};

std::vector<Case> Shapes() {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) star.push_back(Rotate({0, i % 2 ? 0.35f : 0.9f}, i * 36.0f + 7));
    sdf::EllipseShape tilted({0.1f, -0.05f}, {1.1f, 0.45f}, 28);
    return {
        {"circle", [](Vec2 q) { return sdf::Circle(q, {0.1f, 0.05f}, 0.8f); }, {-0.7f, -0.75f}, {0.9f, 0.85f}},
        {"dot smaller than a tile", [](Vec2 q) { return sdf::Circle(q, {0.31f, -0.27f}, 0.02f); }, {0.29f, -0.29f},
         {0.33f, -0.25f}},
        {"tilted ellipse", tilted, {-1.2f, -1.2f}, {1.2f, 1.2f}},
        {"grown round box", [](Vec2 q) { return sdf::RoundBox(q, {0, 0}, {0.7f, 0.3f}, 0.1f, -20); }, {-0.8f, -0.8f},
         {0.8f, 0.8f}, 0.08f},
        {"thin line", [](Vec2 q) { return sdf::Segment(q, {-1.1f, -0.9f}, {1.0f, 0.7f}, 0.015f); }, {-1.2f, -1.0f},
         {1.1f, 0.8f}},
        {"star", [star](Vec2 q) { return sdf::Polygon(q, star); }, {-0.9f, -0.9f}, {0.9f, 0.9f}},
        {"ring", [](Vec2 q) { return std::fabs(sdf::Circle(q, {0, 0}, 0.7f)) - 0.06f; }, {-0.8f, -0.8f}, {0.8f, 0.8f}},
        {"smooth union", [](Vec2 q) { return sdf::SmoothUnion(sdf::Circle(q, {-0.4f, 0}, 0.4f),
                                                              sdf::Circle(q, {0.35f, 0.1f}, 0.3f), 0.2f); },
         {-0.9f, -0.5f}, {0.7f, 0.5f}},
        // Larger than the picture: tiles cut at its edges, runs ending with the row.
        {"past the edges", [](Vec2 q) { return sdf::Circle(q, {1.3f, 0.2f}, 1.6f); }, {-0.3f, -1.4f}, {2.9f, 1.8f}},
        // The ellipse estimate off the ends of a long ellipse changes faster
        // than a distance: drawn with the slope the ellipse declares.
        {"long ellipse's rim", [](Vec2 q) { return std::fabs(sdf::Ellipse(q, {0, 0.1f}, {1.0f, 0.12f}, 20)) - 0.03f; },
         {-1.2f, -1.2f}, {1.2f, 1.2f}, 0, sdf::EllipseShape::Slope({1.0f, 0.12f})},
        // A height field steeper than a distance, drawn with its slope declared.
        {"steep ridge", [](Vec2 q) { return q.y - 0.4f * std::sin(q.x * 6.0f); }, {-1.5f, -1.5f}, {1.5f, 0.5f}, 0,
         std::sqrt(1 + 2.4f * 2.4f)},
    };
}

struct PaintCase {
    const char* name;
    Paint paint;
};

std::vector<PaintCase> Paints() {
    return {
        {"opaque", Color{0.9f, 0.5f, 0.1f, 1}},
        {"translucent", Color{0.1f, 0.8f, 0.3f, 0.45f}},
        {"vertical gradient", Paint::Linear({0, 0.8f}, Color{1, 1, 1, 1}, {0, -0.8f}, Color{0.3f, 0, 0.4f, 0.7f})},
        {"slanted gradient", Paint::Linear({-0.8f, -0.2f}, Color{1, 0.9f, 0, 1}, {0.7f, 0.4f}, Color{0, 0.2f, 1, 1})},
        {"radial", Paint::Radial({-0.2f, 0.3f}, 0.9f, Color{1, 1, 1, 0.9f}, Color{0.5f, 0.1f, 0.1f, 1})},
    };
}

// Pictures of odd sizes and scales, so tiles do not line up with anything.
struct Frame {
    int w, h;
    float scale;
};
const Frame FRAMES[] = {{97, 83, 38.5f}, {200, 200, 66.7f}, {31, 45, 13.0f}};

template <class DrawFn>
Image Draw(const Frame& f, bool shortcuts, DrawFn draw) {
    Image img(f.w, f.h);
    Painter p(img, {f.w * 0.47f, f.h * 0.53f}, f.scale);
    Backdrop(p);
    p.SetShortcuts(shortcuts);
    draw(p);
    return img;
}

TEST(PainterShortcuts, FillsGiveThePlainPathsPixels) {
    for (const Frame& f : FRAMES)
        for (const Case& c : Shapes())
            for (const PaintCase& pc : Paints()) {
                auto draw = [&](Painter& p) {
                    p.SetShapeSlope(c.slope);
                    p.Fill(c.shape, c.lo, c.hi, pc.paint, c.grow);
                };
                Image fast = Draw(f, true, draw), plain = Draw(f, false, draw);
                Diff d = Compare(fast, plain);
                EXPECT_EQ(d.most, 0) << c.name << ", " << pc.name << ", " << f.w << "x" << f.h << ": pixel (" << d.x
                                     << ", " << d.y << ")";
            }
}

TEST(PainterShortcuts, OneOutlinedPassIsTheOutlineThenTheFill) {
    for (const Frame& f : FRAMES)
        for (const Case& c : Shapes()) {
            if (c.grow != 0 || c.slope != Painter::SHAPE_SLOPE) continue;
            for (const PaintCase& pc : Paints()) {
                const Color outline{0.1f, 0.15f, 0.1f, 1};
                const float width = 0.05f;
                Image once = Draw(f, true, [&](Painter& p) { p.Outlined(c.shape, c.lo, c.hi, outline, width, pc.paint); });
                Image twice = Draw(f, false, [&](Painter& p) {
                    p.Fill(c.shape, c.lo, c.hi, outline, width);
                    p.Fill(c.shape, c.lo, c.hi, pc.paint);
                });
                Diff d = Compare(once, twice);
                EXPECT_EQ(d.most, 0) << c.name << ", " << pc.name << ", " << f.w << "x" << f.h << ": pixel (" << d.x
                                     << ", " << d.y << ")";
            }
        }
}

TEST(PainterShortcuts, WhatACoverHidesIsLeftOnlyWhereTheCoverLands) {
    // Drawn behind an opaque cover that comes after: the same finished
    // picture as drawing everything, though less was drawn.
    Shape cover = [](Vec2 q) { return sdf::Ellipse(q, {0.05f, 0}, {0.8f, 0.6f}); };
    for (const Frame& f : FRAMES)
        for (const Case& c : Shapes()) {
            if (c.slope != Painter::SHAPE_SLOPE) continue;
            auto behind = [&](Painter& p) { p.Fill(c.shape, c.lo, c.hi, Color{0.9f, 0.2f, 0.5f, 0.8f}, c.grow); };
            auto finish = [&](Painter& p) {
                p.Outlined(cover, {-0.8f, -0.6f}, {0.9f, 0.6f}, Color{0, 0, 0, 1}, 0.04f, Color{0.4f, 0.8f, 0.3f, 1});
            };
            Image hidden = Draw(f, true, [&](Painter& p) {
                p.HideUnder(cover, 0.02f);
                behind(p);
                p.HideUnder({});
                finish(p);
            });
            Image all = Draw(f, false, [&](Painter& p) {
                behind(p);
                finish(p);
            });
            Diff d = Compare(hidden, all);
            EXPECT_EQ(d.most, 0) << c.name << ", " << f.w << "x" << f.h << ": pixel (" << d.x << ", " << d.y << ")";
        }
}

TEST(PainterShortcuts, HiddenTilesAreNotDrawn) {
    // The other half of the bargain: the cover's inside is really skipped.
    Frame f{120, 120, 50};
    Shape cover = [](Vec2 q) { return sdf::Circle(q, {0, 0}, 0.9f); };
    Image img(f.w, f.h);
    Painter p(img, {60, 60}, f.scale);
    p.HideUnder(cover);
    p.Circle({0, 0}, 1.0f, Color{1, 0, 0, 1});
    EXPECT_EQ(img.At(60, 60)[3], 0);
    EXPECT_EQ(img.At(60 + 48, 60)[3], 255);  // between the cover's edge and the circle's
}

TEST(PainterShortcuts, SoftEdgesStayCloseToThePlainPath) {
    // A wide soft edge is asked at tile corners and blended between them: not
    // the same pixels, but close to asking every pixel where the shape is
    // smooth (across a crease, a band's middle, it is less close). Blending
    // from the wrong corners is off by forty levels and more; where an
    // ellipse's tip bends fast the blend is off by up to a dozen.
    struct SoftCase {
        const char* name;
        Shape shape;
        Vec2 lo, hi;
        float soft;
    } cases[] = {
        {"glow", [](Vec2 q) { return sdf::Circle(q, {0, 0}, 0.6f); }, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.3f},
        {"soft box", [](Vec2 q) { return sdf::RoundBox(q, {0.1f, 0}, {0.5f, 0.3f}, 0.1f, 12); }, {-0.6f, -0.6f},
         {0.7f, 0.6f}, 0.15f},
        {"wide ellipse", [](Vec2 q) { return sdf::Ellipse(q, {0, 0.1f}, {0.7f, 0.25f}); }, {-0.8f, -0.3f},
         {0.8f, 0.5f}, 0.2f},
    };
    for (const Frame& f : FRAMES)
        for (const SoftCase& c : cases) {
            auto draw = [&](Painter& p) { p.Soft(c.shape, c.lo, c.hi, Color{1, 0.9f, 0.4f, 0.7f}, c.soft); };
            Image fast = Draw(f, true, draw), plain = Draw(f, false, draw);
            Diff d = Compare(fast, plain);
            EXPECT_LE(d.most, 16) << c.name << ", " << f.w << "x" << f.h << ": pixel (" << d.x << ", " << d.y << ")";
            EXPECT_GT(Covered(fast), 0) << c.name;
        }
}

TEST(PainterShortcuts, BoxRowsGiveThePlainPathsPixels) {
    auto rgb = [](float r, float g, float b, float a) { return Color{r, g, b, a}; };
    struct BoxCase {
        const char* name;
        int w, h;
        std::vector<BoxLayer> boxes;
    } cases[] = {
        {"panel", 301, 207,
         {[&] {
              BoxLayer b = BoxLayer::Span(8, 10, 293, 200, 22, rgb(0, 0, 0.2f, 0.3f), rgb(0, 0, 0.2f, 0.3f));
              b.soft = 6;
              return b;
          }(),
          BoxLayer::Span(7, 5, 294, 194, 22, rgb(0.8f, 0.3f, 0.1f, 1), rgb(0.8f, 0.3f, 0.1f, 1)),
          BoxLayer::Span(7, 4, 294, 190, 22, rgb(1, 0.9f, 0.8f, 1), rgb(0.9f, 0.6f, 0.3f, 1)),
          BoxLayer::Span(12, 9, 289, 183, 17, rgb(1, 1, 1, 1), rgb(1, 0.8f, 0.5f, 1)),
          BoxLayer::Span(17, 14, 284, 45, 12, rgb(1, 1, 1, 0.16f), rgb(1, 1, 1, 0))}},
        {"pill off the centre", 160, 44,
         {BoxLayer::Span(3, 4, 150, 41, 44, rgb(0.2f, 0.5f, 0.1f, 1), rgb(0.2f, 0.5f, 0.1f, 1)),
          BoxLayer::Span(3, 2, 150, 38, 44, rgb(0.5f, 0.9f, 0.3f, 1), rgb(0.2f, 0.7f, 0.2f, 1)),
          BoxLayer::Span(16, 5, 138, 19, 44, rgb(1, 1, 1, 0.3f), rgb(1, 1, 1, 0))}},
        {"translucent only", 90, 60,
         {BoxLayer::Span(1, 1, 89, 59, 30, rgb(0, 0, 0.1f, 0.2f), rgb(0, 0, 0.1f, 0.2f)),
          BoxLayer::Span(1, 7, 89, 59, 30, rgb(0, 0.1f, 0.25f, 0.42f), rgb(0, 0.1f, 0.25f, 0.42f))}},
        {"too small for a layer", 12, 9,
         {BoxLayer::Span(1, 1, 11, 8, 4, rgb(1, 0, 0, 1), rgb(1, 0, 0, 1)),
          BoxLayer::Span(6, 3, 6, 6, 2, rgb(0, 1, 0, 1), rgb(0, 1, 0, 1))}},
    };
    for (const BoxCase& c : cases) {
        Image fast(c.w, c.h), plain(c.w, c.h);
        Painter(fast, {0, 0}, 1).Boxes(c.boxes);
        Painter p(plain, {0, 0}, 1);
        p.SetShortcuts(false);
        p.Boxes(c.boxes);
        Diff d = Compare(fast, plain);
        // The mirrored half is a copy of the other: one level of float asymmetry.
        EXPECT_LE(d.most, 1) << c.name << ": pixel (" << d.x << ", " << d.y << ")";
        EXPECT_GT(Covered(fast), c.w * c.h / 3) << c.name;
    }
}

}  // namespace
