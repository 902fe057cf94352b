#include "flow/AdArt.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "host/Painter.h"

namespace plimo::uiart {

using host::Clamp01;
using host::Color;
using host::Darker;
using host::Lighter;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

namespace {

// The interface's ink (screens.json "ink", opaque): every product is
// outlined in it, like the buttons' symbols and the field's pieces.
const Color INK = Color::Rgb8(0x1c, 0x3d, 0x5a);
const Color WHITE{1, 1, 1, 1};
constexpr float OUT = 0.012f;  // the outline, in product units (a product is about one unit tall)
constexpr float TAU = 2 * host::PI;
// How fast the products' shapes may change: sdf::EllipseShape::Slope
// understates an ellipse about twice as long as wide (1.27 where the
// painter's shortcuts need about 1.6 to match the plain path), and the
// products are full of those: leaves, limbs, the rocket's hull.
constexpr float PRODUCT_SLOPE = 2.0f;

Paint Vertical(float top, Color a, float bottom, Color b) { return Paint::Linear({0, top}, a, {0, bottom}, b); }
float Cut(float shape, float hole) { return std::max(shape, -hole); }
float Fract(float v) { return v - std::floor(v); }
// A gentle pulse over the loop, 0..1, that comes back to where it began.
float Pulse(float phase, float offset) { return 0.5f - 0.5f * std::cos(TAU * (phase + offset)); }

// Shapes in a turned frame: `deg` about `c`. Turning keeps distances, so the
// painter's shortcuts still hold.
struct Frame {
    Vec2 c;
    float cs = 1, sn = 0;
    Frame(Vec2 centre, float deg) : c(centre), cs(std::cos(deg * host::DEG2RAD)), sn(std::sin(deg * host::DEG2RAD)) {}
    Vec2 operator()(Vec2 q) const {
        Vec2 d = q - c;
        return {d.x * cs + d.y * sn, d.y * cs - d.x * sn};
    }
};

// A four-point sparkle of radius r (the points) about c: one quadrant's
// outline, folded, worked out once.
float Sparkle(Vec2 q, Vec2 c, float r) {
    static const host::PolygonShape quadrant({{0, 0}, {1, 0}, {0.2f, 0.2f}, {0, 1}});
    Vec2 a{std::fabs(q.x - c.x) / r, std::fabs(q.y - c.y) / r};
    return quadrant(a) * r - r * 0.04f;
}

// A rounded five-point star, points at radius r.
float Star(Vec2 q, Vec2 c, float r) {
    static const host::PolygonShape unit = [] {
        std::vector<Vec2> v;
        for (int i = 0; i < 10; ++i) {
            float a = (90 + 36 * i) * host::DEG2RAD, k = i % 2 ? 0.48f : 1.0f;
            v.push_back(Vec2{std::cos(a), std::sin(a)} * k);
        }
        return host::PolygonShape(v);
    }();
    return unit((q - c) / r) * r - r * 0.08f;
}

// Fills `shape` inside the ink outline. `reach` bounds it about `at`.
template <class F>
void Inked(Painter& p, F&& shape, Vec2 at, Vec2 reach, const Paint& paint, float width = OUT) {
    p.Outlined(shape, at - reach, at + reach, INK, width, paint);
}
template <class F>
void Flat(Painter& p, F&& shape, Vec2 at, Vec2 reach, const Paint& paint) {
    p.Fill(shape, at - reach, at + reach, paint);
}

// ---------------------------------------------------------------------------
// The stage every creative stands on: a vertical gradient, slow rays turning
// about the product, a glow behind it and a little confetti round it. The
// rays turn one ray's width over the loop, so the first frame follows the
// last without a jump.

struct Look {
    Color top, bottom, glow;
    Color confetti[3];
};

const Look LOOKS[AD_VARIANTS] = {
    // Fizzberry: a sunny orange, for a pink carton.
    {Color::Rgb8(0xff, 0xe0, 0x6e), Color::Rgb8(0xff, 0x8f, 0x4f), Color::Rgb8(0xff, 0xfb, 0xe0),
     {Color::Rgb8(0xff, 0x5f, 0x8f), Color::Rgb8(0xff, 0xff, 0xff), Color::Rgb8(0x7d, 0xe0, 0x5c)}},
    // Zoomers: sky blue, for a red shoe.
    {Color::Rgb8(0x7a, 0xe6, 0xff), Color::Rgb8(0x35, 0x74, 0xe8), Color::Rgb8(0xe6, 0xfb, 0xff),
     {Color::Rgb8(0xff, 0xd1, 0x3c), Color::Rgb8(0xff, 0xff, 0xff), Color::Rgb8(0xff, 0x7a, 0x6a)}},
    // Jelly Pop: grape, for a bright screen.
    {Color::Rgb8(0xd0, 0xa8, 0xff), Color::Rgb8(0x6c, 0x45, 0xd8), Color::Rgb8(0xf6, 0xeb, 0xff),
     {Color::Rgb8(0xff, 0xd1, 0x3c), Color::Rgb8(0x6e, 0xe0, 0xa0), Color::Rgb8(0xff, 0x8a, 0xc8)}},
    // Teddy's Rocket: a deep evening blue, for a white rocket.
    {Color::Rgb8(0x36, 0x3f, 0xb8), Color::Rgb8(0x8a, 0x5c, 0xe8), Color::Rgb8(0xc8, 0xd8, 0xff),
     {Color::Rgb8(0xff, 0xe2, 0x5c), Color::Rgb8(0xff, 0xff, 0xff), Color::Rgb8(0x8f, 0xe8, 0xff)}},
};

// The picture's units: the product is drawn about one unit tall, centred in
// its band; the unit keeps to the narrower of the width and the band.
struct Stage {
    host::Image& img;
    float w, h, unit;
    Vec2 centre;  // pixels
    Stage(host::Image& image)
        : img(image), w(static_cast<float>(image.width)), h(static_cast<float>(image.height)) {
        float band = (AD_PRODUCT_BAND.bottom - AD_PRODUCT_BAND.top) * h;
        unit = std::max(1.0f, std::min(w * 0.78f, band * 0.96f));
        centre = {w / 2, (AD_PRODUCT_BAND.top + AD_PRODUCT_BAND.bottom) / 2 * h};
    }
    Painter Pen() const { return Painter(img, centre, unit); }
    // A point given as fractions of the picture, in units.
    Vec2 At(float fx, float fy) const { return {(fx * w - centre.x) / unit, (centre.y - fy * h) / unit}; }
    // Half the picture's extent in units, about the centre, with room.
    Vec2 Reach() const { return {w / unit, h / unit}; }
};

void Backdrop(const Stage& s, const Look& look, float phase, int rays) {
    Painter(s.img, {0, 0}, 1).Boxes({host::BoxLayer::Span(-2, -2, s.w + 2, s.h + 2, 0, look.top, look.bottom)});
    Painter p = s.Pen();
    const float sector = TAU / rays, turn = phase * sector;
    const float fade = std::max(s.w, s.h) / s.unit;
    // Rays: wedges half a sector wide, as the arc distance to the wedge's
    // edge, fading out towards the picture's edges.
    p.Shade(
        [&](Vec2 q) {
            float r = q.Length();
            float a = std::atan2(q.y, q.x) + turn;
            float local = std::fabs(Fract(a / sector) - 0.5f);
            return (local - 0.25f) * sector * r;
        },
        -s.Reach(), s.Reach(),
        [&](Vec2 q) {
            // Gone behind the texts at the top, so they read on a plain gradient.
            float fromTop = (s.centre.y - q.y * s.unit) / s.h;
            float clear = Clamp01((fromTop - AD_SUBLINE_BAND.bottom) / 0.07f);
            return Color{1, 1, 1, 0.13f * clear * (1 - Clamp01(q.Length() / fade))};
        });
    p.Soft([](Vec2 q) { return q.Length() - 0.25f; }, {-0.4f, -0.4f}, {0.4f, 0.4f}, look.glow.WithAlpha(0.55f), 0.3f);
}

// Confetti in the free space round the product, placed as fractions of the
// picture so it spreads to the edges on wide and narrow screens alike, and
// never on the text bands. Each piece spins a little over the loop.
void Confetti(const Stage& s, const Look& look, float phase) {
    struct Piece {
        float fx, fy;
        int kind, colour;
        float size, spin;
    };
    static const Piece pieces[] = {
        {0.07f, 0.30f, 0, 0, 1.0f, 0.0f},  {0.93f, 0.33f, 1, 1, 1.1f, 0.3f},  {0.12f, 0.47f, 2, 2, 0.9f, 0.6f},
        {0.90f, 0.52f, 0, 2, 0.8f, 0.1f},  {0.05f, 0.64f, 1, 0, 1.0f, 0.8f},  {0.95f, 0.70f, 2, 1, 1.0f, 0.4f},
        {0.15f, 0.80f, 0, 1, 0.7f, 0.2f},  {0.86f, 0.85f, 1, 2, 0.9f, 0.7f},  {0.04f, 0.92f, 2, 0, 0.8f, 0.5f},
        {0.95f, 0.96f, 0, 0, 1.0f, 0.9f},  {0.30f, 0.97f, 1, 1, 0.8f, 0.35f}, {0.70f, 0.95f, 2, 2, 0.8f, 0.65f},
        {0.22f, 0.28f, 2, 1, 0.7f, 0.15f}, {0.78f, 0.27f, 0, 0, 0.7f, 0.45f},
    };
    Painter p = s.Pen();
    const float k = 0.022f;
    for (const Piece& c : pieces) {
        Vec2 at = s.At(c.fx, c.fy);
        float r = k * c.size, spin = 360 * c.spin + 90 * phase;
        Color col = look.confetti[c.colour];
        Vec2 reach{r * 2.2f, r * 2.2f};
        if (c.kind == 0) {
            Flat(p, [&](Vec2 q) { return sdf::Circle(q, at, r); }, at, reach, col);
        } else if (c.kind == 1) {
            // A little strip tumbling.
            Flat(p, [&](Vec2 q) { return sdf::RoundBox(q, at, {r * 1.4f, r * 0.5f}, r * 0.4f, spin); }, at, reach, col);
        } else {
            float tw = 0.75f + 0.25f * Pulse(phase, c.spin);
            Flat(p, [&](Vec2 q) { return Sparkle(q, at, r * 1.8f * tw); }, at, reach, col);
        }
    }
}

// A round display stand under a product, its top at `top`.
void Podium(Painter& p, float top, float halfWidth, Color color) {
    Vec2 c{0, top};
    const float depth = 0.07f, ry = halfWidth * 0.2f;
    auto side = [&](Vec2 q) {
        return std::min(sdf::RoundBox(q, c - Vec2{0, depth / 2}, {halfWidth, depth / 2}, 0.0f),
                        sdf::Ellipse(q, c - Vec2{0, depth}, {halfWidth, ry}));
    };
    Vec2 reach{halfWidth + 0.05f, depth + ry + 0.05f};
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({halfWidth, ry}));
    Inked(p, side, c, reach, Vertical(top, Darker(color, 0.82f), top - depth - ry, Darker(color, 0.62f)));
    Inked(p, sdf::EllipseShape(c, {halfWidth, ry}), c, reach,
          Vertical(top + ry, Lighter(color, 0.45f), top - ry, color));
    // The light catching the front rim.
    p.Fill([&](Vec2 q) { return Cut(sdf::Ellipse(q, c, {halfWidth - 0.02f, ry - 0.012f}),
                                    sdf::Ellipse(q, c + Vec2{0, 0.012f}, {halfWidth - 0.02f, ry - 0.012f})); },
           c - reach, c + reach, Color{1, 1, 1, 0.5f});
}

// A soft shadow on the ground.
void GroundShadow(Painter& p, Vec2 c, Vec2 r, float alpha) {
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope(r));
    p.Soft(sdf::EllipseShape(c, r), c - r, c + r, Color{0.1f, 0.05f, 0.2f, alpha}, r.y * 0.8f);
}

// ---------------------------------------------------------------------------
// The products, each about one unit tall about (0, 0), y up. `scene` adds
// what goes round them in the full-screen ad (bubbles, speed lines, flying
// jellies, stars); the banner's small tile shows the product alone.

void Berry(Painter& p, Vec2 c, float r) {
    Inked(p, [&](Vec2 q) { return sdf::Circle(q, c, r); }, c, {r * 1.6f, r * 1.6f},
          Vertical(c.y + r, Color::Rgb8(0xff, 0x5a, 0x7a), c.y - r, Color::Rgb8(0xc8, 0x1d, 0x50)), OUT * 0.8f);
    p.Ellipse(c + Vec2{-r * 0.35f, r * 0.4f}, {r * 0.3f, r * 0.16f}, Color{1, 1, 1, 0.7f}, 30);
    for (Vec2 d : {Vec2{0.3f, 0.05f}, Vec2{-0.2f, -0.3f}, Vec2{0.35f, -0.4f}, Vec2{-0.45f, 0.05f}})
        p.Ellipse(c + d * r, {r * 0.07f, r * 0.11f}, Color{1, 0.9f, 0.6f, 0.9f});
    // Two leaves on top.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 lc = c + Vec2{side * r * 0.35f, r * 0.95f};
        Inked(p, sdf::EllipseShape(lc, {r * 0.42f, r * 0.2f}, side * 25), lc, {r, r},
              Color::Rgb8(0x5c, 0xc8, 0x4a), OUT * 0.7f);
    }
}

void JuiceBox(host::Image& img, Vec2 where, float unit, float phase, bool scene) {
    Painter p(img, where, unit);
    Painter::SlopeAtLeast careful(p, PRODUCT_SLOPE);
    const Color pink = Color::Rgb8(0xff, 0x5f, 0x95), deep = Color::Rgb8(0xe0, 0x2f, 0x6e);
    if (scene) Podium(p, -0.37f, 0.42f, Color::Rgb8(0xff, 0xf0, 0xd8));
    GroundShadow(p, {0.02f, -0.36f}, {0.26f, 0.04f}, 0.25f);
    // The straw first, so the carton's top covers its foot.
    host::SegmentShape up({0.08f, 0.3f}, {0.12f, 0.5f}, 0.028f), bend({0.12f, 0.5f}, {0.24f, 0.55f}, 0.028f);
    auto straw = [&](Vec2 q) { return std::min(up(q), bend(q)); };
    p.Outlined(straw, {0.0f, 0.25f}, {0.3f, 0.62f}, INK, OUT, WHITE);
    p.Fill([&](Vec2 q) { return std::max(straw(q), std::fabs(Fract((q.x * 0.6f + q.y) * 14) - 0.5f) * 0.07f - 0.012f); },
           {0.0f, 0.25f}, {0.3f, 0.62f}, Color::Rgb8(0xff, 0x4d, 0x6d));
    // The carton: the body, the folded top and its seam.
    auto body = [](Vec2 q) { return sdf::RoundBox(q, {0, -0.04f}, {0.2f, 0.31f}, 0.05f); };
    Inked(p, body, {0, -0.04f}, {0.26f, 0.37f}, Vertical(0.27f, pink, -0.35f, deep));
    static const std::vector<Vec2> gable{{-0.2f, 0.26f}, {0.2f, 0.26f}, {0.165f, 0.33f}, {-0.165f, 0.33f}};
    auto top = [](Vec2 q) { return sdf::Polygon(q, gable) - 0.012f; };
    Inked(p, top, {0, 0.3f}, {0.25f, 0.08f}, Vertical(0.34f, Color::Rgb8(0xff, 0xa8, 0xc6), 0.26f, pink));
    Inked(p, [](Vec2 q) { return sdf::RoundBox(q, {0, 0.355f}, {0.15f, 0.022f}, 0.015f); }, {0, 0.355f}, {0.2f, 0.06f},
          Color::Rgb8(0xff, 0xc4, 0xd8));
    // Round shading: the right side in shadow, a shine down the left.
    p.Fill([&](Vec2 q) { return std::max(body(q) + 0.004f, 0.11f - q.x); }, {0.05f, -0.4f}, {0.25f, 0.3f},
           Color{0.35f, 0, 0.2f, 0.16f});
    p.RoundRect({-0.145f, -0.05f}, {0.018f, 0.22f}, 0.018f, Color{1, 1, 1, 0.35f});
    // The face: it blinks once in the loop.
    float blink = std::fabs(phase - 0.55f) < 0.035f ? 0.25f : 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        Vec2 e{side * 0.075f, 0.13f};
        p.Ellipse(e, {0.03f, 0.042f * blink}, INK);
        if (blink == 1) p.Circle(e + Vec2{0.009f, 0.016f}, 0.011f, WHITE);
        p.Ellipse({side * 0.135f, 0.075f}, {0.033f, 0.02f}, Color{1, 0.85f, 0.9f, 0.55f});
    }
    p.Curve({-0.045f, 0.075f}, {0, 0.035f}, {0.045f, 0.075f}, 0.02f, INK);
    // The label: a white disc with the berry.
    Inked(p, [](Vec2 q) { return sdf::Circle(q, {0, -0.15f}, 0.13f); }, {0, -0.15f}, {0.17f, 0.17f},
          Vertical(-0.02f, WHITE, -0.28f, Color::Rgb8(0xff, 0xe8, 0xf0)), OUT * 0.8f);
    Berry(p, {0, -0.17f}, 0.068f);
    if (!scene) return;
    // Berries fallen on the stand.
    Berry(p, {-0.29f, -0.33f}, 0.06f);
    Berry(p, {0.3f, -0.34f}, 0.05f);
    // Bubbles rising either side; each one comes round once in the loop.
    struct Bubble {
        float x, start, r;
    };
    static const Bubble bubbles[] = {{-0.34f, 0.0f, 0.035f}, {-0.46f, 0.35f, 0.025f}, {-0.3f, 0.62f, 0.045f},
                                     {-0.52f, 0.8f, 0.03f},  {0.34f, 0.15f, 0.04f},   {0.47f, 0.45f, 0.028f},
                                     {0.31f, 0.72f, 0.032f}, {0.53f, 0.9f, 0.022f}};
    for (const Bubble& b : bubbles) {
        float t = Fract(b.start + phase);
        float fade = std::sin(host::PI * t);
        Vec2 c{b.x + 0.03f * std::sin(TAU * (t * 2 + b.start)), -0.25f + t * 0.75f};
        Vec2 reach{b.r * 1.5f, b.r * 1.5f};
        p.Fill([&](Vec2 q) { return sdf::Circle(q, c, b.r); }, c - reach, c + reach, Color{1, 1, 1, 0.2f * fade});
        p.Fill([&](Vec2 q) { return std::fabs(sdf::Circle(q, c, b.r)) - b.r * 0.1f; }, c - reach, c + reach,
               Color{1, 1, 1, 0.85f * fade});
        p.Circle(c + Vec2{-b.r * 0.38f, b.r * 0.38f}, b.r * 0.22f, Color{1, 1, 1, 0.9f * fade});
    }
}

void Sneaker(host::Image& img, Vec2 where, float unit, float phase, bool scene) {
    // A little smaller than the others: the speed lines need room behind it.
    Painter p(img, where, unit * (scene ? 0.94f : 1.0f));
    Painter::SlopeAtLeast careful(p, PRODUCT_SLOPE);
    const Color red = Color::Rgb8(0xff, 0x5a, 0x4a), redDeep = Color::Rgb8(0xd8, 0x2c, 0x3a);
    const Color yellow = Color::Rgb8(0xff, 0xd8, 0x3c);
    float bob = scene ? 0.03f * std::sin(TAU * phase) : 0;
    if (scene) {
        Podium(p, -0.37f, 0.44f, Color::Rgb8(0xe8, 0xf4, 0xff));
        GroundShadow(p, {0, -0.36f}, {0.34f - bob, 0.035f}, 0.22f - bob * 2);
        // Speed lines streaming off the heel.
        for (int i = 0; i < 3; ++i) {
            float t = Fract(phase + i / 3.0f), fade = std::sin(host::PI * t);
            float y = 0.02f - i * 0.09f + bob, x1 = -0.37f - t * 0.12f, x0 = x1 - 0.16f + i * 0.03f;
            p.Line({x0, y}, {x1, y}, 0.035f, Color{1, 1, 1, 0.8f * fade});
        }
    }
    // In the ad it springs forward, toe up; in the banner's tile it stands.
    Vec2 lift{0, bob + (scene ? 0.0f : 0.05f)};
    Frame at(lift, scene ? 7.0f : 0.0f);
    Vec2 c = lift;
    Vec2 reach{0.55f, 0.4f};
    // The heel tab and the tongue, behind the upper.
    Inked(p, [&](Vec2 q) { return sdf::RoundBox(at(q), {-0.385f, 0.1f}, {0.035f, 0.07f}, 0.03f); }, c, reach, yellow);
    Inked(p, [&](Vec2 q) { return sdf::RoundBox(at(q), {-0.07f, 0.14f}, {0.05f, 0.075f}, 0.045f, -30); }, c, reach,
          Vertical(0.25f, Color::Rgb8(0xff, 0x9a, 0x8a), 0.1f, red));
    // Low at the heel, dipping at the collar, sloping down the laces to a round toe.
    static const std::vector<Vec2> shape{{-0.37f, -0.1f}, {-0.375f, 0.05f}, {-0.34f, 0.12f}, {-0.22f, 0.13f},
                                         {-0.1f, 0.1f},   {0.0f, 0.05f},    {0.2f, -0.01f},  {0.33f, -0.04f},
                                         {0.38f, -0.1f}};
    auto upper = [&](Vec2 q) { return sdf::Polygon(at(q), shape) - 0.035f; };
    Inked(p, upper, c, reach, Vertical(0.2f + bob, red, -0.12f + bob, redDeep));
    // The toe cap and a shine along the top.
    p.Fill([&](Vec2 q) { return std::max(upper(q), 0.24f - at(q).x); }, c - reach, c + reach,
           Color::Rgb8(0xff, 0xf2, 0xee));
    p.Fill([&](Vec2 q) { return std::max(upper(q) + 0.004f, std::fabs(at(q).x - 0.24f) - 0.008f); }, c - reach,
           c + reach, INK);
    p.Fill([&](Vec2 q) { return Cut(upper(q) + 0.025f, upper(q + Vec2{0, 0.02f}) + 0.0f); }, c - reach, c + reach,
           Color{1, 1, 1, 0.35f});
    // The heel's counter, a rounded patch of deeper red with a seam.
    auto heel = [&](Vec2 q) { return std::max(upper(q), sdf::Circle(at(q), {-0.43f, -0.03f}, 0.2f)); };
    p.Fill(heel, c - reach, c + reach, redDeep);
    p.Fill([&](Vec2 q) { return std::max(upper(q) + 0.004f, std::fabs(sdf::Circle(at(q), {-0.43f, -0.03f}, 0.2f)) - 0.006f); },
           c - reach, c + reach, INK);
    // The collar's opening.
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.095f, 0.026f}));
    Inked(p, [&](Vec2 q) { return sdf::Ellipse(at(q), {-0.215f, 0.135f}, {0.095f, 0.026f}, -8); }, c, reach,
          Color::Rgb8(0x5a, 0x1e, 0x34), OUT * 0.8f);
    // The lightning stripe, pointing at the toe: what the shoe is called for.
    static const std::vector<Vec2> bolt = [] {
        std::vector<Vec2> v{{-0.5f, 0.05f}, {0.05f, -0.25f}, {0.05f, 0}, {0.5f, -0.1f}, {-0.1f, 0.25f}, {-0.1f, 0}};
        for (Vec2& q : v) q = Vec2{q.x * 0.38f - 0.07f, q.y * 0.24f + 0.0f};
        return v;
    }();
    Inked(p, [&](Vec2 q) { return sdf::Polygon(at(q), bolt) - 0.006f; }, c, reach,
          Vertical(0.06f + bob, Color::Rgb8(0xff, 0xf0, 0x80), -0.06f + bob, yellow), OUT * 0.8f);
    // Laces across the top.
    for (int i = 0; i < 3; ++i) {
        Vec2 m = Vec2{-0.06f, 0.085f} + Vec2{0.08f, -0.03f} * static_cast<float>(i);
        Vec2 d{0.02f, 0.04f};
        host::SegmentShape lace(m - d, m + d, 0.016f);
        Inked(p, [&](Vec2 q) { return lace(at(q)); }, c, reach, WHITE, OUT * 0.7f);
    }
    // The sole, with its tread.
    auto sole = [&](Vec2 q) { return sdf::RoundBox(at(q), {0.005f, -0.155f}, {0.425f, 0.055f}, 0.055f); };
    Inked(p, sole, c, reach, Vertical(-0.1f + bob, WHITE, -0.21f + bob, Color::Rgb8(0xd8, 0xe2, 0xee)));
    p.Fill([&](Vec2 q) { return std::max(sole(q) + 0.003f, std::fabs(at(q).y + 0.19f) - 0.018f); }, c - reach,
           c + reach, Color::Rgb8(0xff, 0xa8, 0x2a));
    p.Fill([&](Vec2 q) { return std::max(sole(q) + 0.02f, std::fabs(at(q).y + 0.13f) - 0.006f); }, c - reach,
           c + reach, Color{0.1f, 0.2f, 0.35f, 0.25f});
    if (!scene) return;
    for (int i = 0; i < 3; ++i) {
        static const Vec2 where[] = {{0.44f, 0.12f}, {-0.2f, 0.34f}, {0.18f, 0.26f}};
        static const float sizes[] = {0.06f, 0.045f, 0.035f};
        float r = sizes[i] * (0.55f + 0.45f * Pulse(phase, i * 0.33f));
        Vec2 s = where[i] + lift;
        p.Fill([&](Vec2 q) { return Sparkle(q, s, r); }, s - Vec2{r, r}, s + Vec2{r, r}, WHITE);
    }
}

// The puzzle's jellies: five kinds, each its colour and shape.
const Color JELLY[5] = {Color::Rgb8(0xff, 0x4d, 0x6d), Color::Rgb8(0xff, 0xc8, 0x2a), Color::Rgb8(0x4c, 0xd0, 0x64),
                        Color::Rgb8(0x3d, 0x9c, 0xff), Color::Rgb8(0xc0, 0x6c, 0xff)};

float JellyShape(int kind, Vec2 q, float r) {
    switch (kind) {
        case 0: return sdf::Circle(q, {0, 0}, r);
        case 1: return sdf::RoundBox(q, {0, 0}, {r * 0.72f, r * 0.72f}, r * 0.25f, 45);
        case 2: return sdf::RoundBox(q, {0, 0}, {r * 0.82f, r * 0.82f}, r * 0.3f);
        case 3: {
            static const host::PolygonShape tri({{0, 0.85f}, {-0.85f, -0.62f}, {0.85f, -0.62f}});
            return tri(q / r) * r - r * 0.18f;
        }
        default: return Star(q, {0, -r * 0.06f}, r * 1.05f);
    }
}

// One jelly about c: shape `kind`, turned `deg`, with its shine.
void Jelly(Painter& p, int kind, Vec2 c, float r, float deg, float outline) {
    Frame f(c, deg);
    Color col = JELLY[kind];
    Vec2 reach{r * 1.6f, r * 1.6f};
    auto shape = [&](Vec2 q) { return JellyShape(kind, f(q), r); };
    p.Outlined(shape, c - reach, c + reach, INK, outline,
               Paint::Linear(c + Vec2{0, r}, Lighter(col, 0.35f), c - Vec2{0, r}, Darker(col, 0.85f)));
    p.Ellipse(c + Vec2{-r * 0.3f, r * 0.32f}, {r * 0.3f, r * 0.16f}, Color{1, 1, 1, 0.75f}, 30);
}

void PuzzlePhone(host::Image& img, Vec2 where, float unit, float phase, bool scene) {
    Painter p(img, where, unit);
    Painter::SlopeAtLeast careful(p, PRODUCT_SLOPE);
    const float tilt = scene ? -8.0f : 0.0f;
    const Vec2 centre{0, 0.02f};
    Frame f(centre, tilt);
    if (scene) GroundShadow(p, {0.02f, -0.46f}, {0.28f, 0.04f}, 0.25f);
    Vec2 reach{0.35f, 0.5f};
    // The phone: a rounded body, its screen, the camera's notch.
    auto body = [&](Vec2 q) { return sdf::RoundBox(f(q), {0, 0}, {0.23f, 0.43f}, 0.075f); };
    Inked(p, body, centre, reach, Vertical(0.45f, Color::Rgb8(0x4a, 0x5e, 0x9c), -0.45f, Color::Rgb8(0x25, 0x2e, 0x5a)));
    p.Fill([&](Vec2 q) { return Cut(body(q) + 0.008f, body(q - Vec2{0.008f, -0.01f}) + 0.008f); }, centre - reach,
           centre + reach, Color{1, 1, 1, 0.3f});
    auto screen = [&](Vec2 q) { return sdf::RoundBox(f(q), {0, -0.005f}, {0.195f, 0.385f}, 0.045f); };
    p.Fill(screen, centre - reach, centre + reach,
           Vertical(0.4f, Color::Rgb8(0xc8, 0xf0, 0xff), -0.4f, Color::Rgb8(0x8a, 0xc8, 0xff)));
    p.Fill([&](Vec2 q) { return sdf::RoundBox(f(q), {0, 0.395f}, {0.055f, 0.012f}, 0.012f); }, centre - reach,
           centre + reach, Color::Rgb8(0x1a, 0x24, 0x48));
    // The score bar: a pill with three stars, the last one still to win.
    auto bar = [&](Vec2 q) { return sdf::RoundBox(f(q), {0, 0.315f}, {0.15f, 0.035f}, 0.035f); };
    p.Fill(bar, centre - reach, centre + reach, Color{1, 1, 1, 0.75f});
    for (int i = 0; i < 3; ++i) {
        Vec2 sc{-0.08f + 0.08f * i, 0.315f};
        Color col = i < 2 ? Color::Rgb8(0xff, 0xc2, 0x26) : Color{0.1f, 0.2f, 0.4f, 0.25f};
        p.Fill([&](Vec2 q) { return Star(f(q), sc, 0.026f); }, centre - reach, centre + reach, col);
    }
    // The board, four by five; the middle row is a match, glowing in time.
    static const int board[5][4] = {{3, 0, 2, 4}, {1, 4, 3, 0}, {2, 2, 2, 1}, {0, 3, 1, 4}, {4, 1, 0, 3}};
    const float cell = 0.094f, x0 = -1.5f * cell, y0 = 0.165f;
    float glow = Pulse(phase, 0);
    auto row = [&](Vec2 q) { return sdf::RoundBox(f(q), {0, y0 - 2 * cell}, {2 * cell, cell * 0.5f}, cell * 0.45f); };
    p.Fill(row, centre - reach, centre + reach, Color{1, 1, 0.8f, 0.35f + 0.45f * glow});
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 4; ++k) {
            Vec2 local{x0 + k * cell, y0 - r * cell};
            // Into the picture's frame: the inverse of f's turn.
            Vec2 c = centre + host::Rotate(local, tilt);
            float size = cell * 0.38f * (r == 2 ? 1 + 0.12f * glow : 1.0f);
            Jelly(p, board[r][k], c, size, tilt, OUT * 0.6f);
        }
    // The home bar.
    p.Fill([&](Vec2 q) { return sdf::RoundBox(f(q), {0, -0.36f}, {0.06f, 0.008f}, 0.008f); }, centre - reach,
           centre + reach, Color{0.1f, 0.2f, 0.4f, 0.4f});
    if (!scene) return;
    // Big jellies bursting out of the screen, bobbing each in its own time.
    struct Flyer {
        int kind;
        Vec2 at;
        float r, deg, offset;
    };
    static const Flyer flyers[] = {{0, {-0.36f, 0.3f}, 0.075f, -15, 0.0f},
                                   {4, {0.37f, 0.22f}, 0.085f, 12, 0.25f},
                                   {2, {-0.4f, -0.16f}, 0.065f, 20, 0.5f},
                                   {1, {0.38f, -0.25f}, 0.07f, 0, 0.75f},
                                   {3, {0.24f, 0.47f}, 0.05f, -10, 0.4f}};
    for (const Flyer& j : flyers) {
        float s = std::sin(TAU * (phase + j.offset));
        Jelly(p, j.kind, j.at + Vec2{0, 0.025f * s}, j.r, j.deg + 8 * s, OUT);
    }
    for (int i = 0; i < 4; ++i) {
        static const Vec2 where[] = {{-0.28f, 0.45f}, {0.45f, 0.02f}, {-0.47f, 0.08f}, {0.22f, -0.44f}};
        float r = 0.045f * (0.5f + 0.5f * Pulse(phase, i * 0.25f));
        p.Fill([&](Vec2 q) { return Sparkle(q, where[i], r); }, where[i] - Vec2{r, r}, where[i] + Vec2{r, r}, WHITE);
    }
}

// A cloud of puffs along a line, flat at the bottom.
void Cloud(Painter& p, Vec2 c, float w, Color col) {
    auto cloud = [&](Vec2 q) {
        float d = sdf::RoundBox(q, c, {w * 0.5f, w * 0.09f}, w * 0.09f);
        d = sdf::SmoothUnion(d, sdf::Circle(q, c + Vec2{-w * 0.2f, w * 0.1f}, w * 0.16f), w * 0.04f);
        d = sdf::SmoothUnion(d, sdf::Circle(q, c + Vec2{w * 0.1f, w * 0.14f}, w * 0.21f), w * 0.04f);
        return sdf::SmoothUnion(d, sdf::Circle(q, c + Vec2{w * 0.34f, w * 0.06f}, w * 0.12f), w * 0.04f);
    };
    Vec2 reach{w * 0.65f, w * 0.45f};
    Inked(p, cloud, c, reach, Vertical(c.y + w * 0.35f, col, c.y - w * 0.1f, Darker(col, 0.9f)));
}

void TeddyRocket(host::Image& img, Vec2 where, float unit, float phase, bool scene) {
    Painter p(img, where, unit);
    Painter::SlopeAtLeast careful(p, PRODUCT_SLOPE);
    const Color red = Color::Rgb8(0xff, 0x55, 0x55), redDeep = Color::Rgb8(0xd0, 0x2a, 0x40);
    const Color cream = Color::Rgb8(0xff, 0xfb, 0xf2), creamShade = Color::Rgb8(0xd8, 0xe0, 0xf0);
    const float bob = scene ? 0.025f * std::sin(TAU * phase) : 0;
    // Leaning into its climb, up and to the right.
    const float tilt = scene ? -12.0f : 0.0f;
    // Alone in the banner's tile it rises a little, so its flame stays inside.
    const Vec2 centre{0, (scene ? 0.04f : 0.08f) + bob};
    Frame f(centre, tilt);
    Vec2 reach{0.45f, 0.6f};
    if (scene) {
        // Smoke clouds the rocket lifts off from.
        Cloud(p, {-0.32f, -0.47f}, 0.42f, Color::Rgb8(0xf4, 0xf0, 0xff));
        Cloud(p, {0.3f, -0.5f}, 0.5f, WHITE);
    }
    // The flame, flickering twice in the loop.
    float flick = 0.5f + 0.5f * std::sin(TAU * 2 * phase);
    float len = 0.15f + 0.04f * flick;
    // A drop with a point below, about the nozzle's mouth; k scales it there.
    const host::PolygonShape tip({{-0.06f, 0}, {0.06f, 0}, {0, -len}});
    auto flame = [&](Vec2 q, float k) {
        Vec2 l = (f(q) - Vec2{0, -0.36f}) / k;
        return sdf::SmoothUnion(sdf::Circle(l, {0, 0}, 0.062f), tip(l), 0.03f) * k;
    };
    p.Soft([&](Vec2 q) { return flame(q, 1.15f); }, centre - reach, centre + reach, Color{1, 0.85f, 0.4f, 0.5f}, 0.06f);
    Inked(p, [&](Vec2 q) { return flame(q, 1.0f); }, centre, reach,
          Paint::Linear(centre + host::Rotate({0, -0.3f}, tilt), Color::Rgb8(0xff, 0xd2, 0x3c),
                        centre + host::Rotate({0, -0.5f}, tilt), Color::Rgb8(0xff, 0x6a, 0x2a)),
          OUT * 0.8f);
    p.Fill([&](Vec2 q) { return flame(q + host::Rotate({0, -0.02f}, tilt), 0.55f); }, centre - reach, centre + reach,
           Color::Rgb8(0xff, 0xf6, 0xc0));
    // The fins and the nozzle, behind the body.
    static const std::vector<Vec2> fin{{-0.12f, -0.02f}, {-0.26f, -0.2f}, {-0.25f, -0.32f}, {-0.12f, -0.22f}};
    for (float side : {-1.0f, 1.0f})
        Inked(p, [&](Vec2 q) { Vec2 l = f(q); return sdf::Polygon({l.x * side, l.y}, fin) - 0.025f; }, centre, reach,
              Vertical(centre.y, red, centre.y - 0.35f, redDeep));
    static const std::vector<Vec2> nozzle{{-0.075f, -0.25f}, {0.075f, -0.25f}, {0.095f, -0.33f}, {-0.095f, -0.33f}};
    Inked(p, [&](Vec2 q) { return sdf::Polygon(f(q), nozzle) - 0.01f; }, centre, reach,
          Vertical(centre.y - 0.25f, Color::Rgb8(0xb8, 0xc4, 0xd8), centre.y - 0.34f, Color::Rgb8(0x78, 0x86, 0xa0)));
    // The body: white with a red nose and a red band.
    const sdf::EllipseShape hull({0, 0.05f}, {0.16f, 0.33f});
    auto body = [&](Vec2 q) { return hull(f(q)); };
    Inked(p, body, centre, reach,
          Paint::Linear(centre + host::Rotate({-0.16f, 0}, tilt), cream, centre + host::Rotate({0.16f, 0}, tilt),
                        creamShade));
    p.Fill([&](Vec2 q) { return std::max(body(q) + 0.003f, 0.25f - f(q).y); }, centre - reach, centre + reach,
           Vertical(centre.y + 0.4f, Color::Rgb8(0xff, 0x8a, 0x7a), centre.y + 0.25f, red));
    p.Fill([&](Vec2 q) { return std::max(body(q) + 0.003f, std::fabs(f(q).y - 0.25f) - 0.006f); }, centre - reach,
           centre + reach, INK);
    p.Fill([&](Vec2 q) { return std::max(body(q) + 0.003f, std::fabs(f(q).y + 0.14f) - 0.03f); }, centre - reach,
           centre + reach, red);
    p.Fill([&](Vec2 q) { return sdf::RoundBox(f(q), {-0.09f, 0.07f}, {0.018f, 0.17f}, 0.018f); }, centre - reach,
           centre + reach, Color{1, 1, 1, 0.7f});
    // The window, with the teddy looking out.
    const Vec2 win{0, 0.07f};
    Inked(p, [&](Vec2 q) { return sdf::Circle(f(q), win, 0.092f); }, centre, reach,
          Vertical(centre.y + 0.16f, Color::Rgb8(0xe8, 0xee, 0xf8), centre.y - 0.02f, Color::Rgb8(0xa0, 0xae, 0xc8)));
    auto glass = [&](Vec2 q) { return sdf::Circle(f(q), win, 0.072f); };
    p.Outlined(glass, centre - reach, centre + reach, INK, OUT * 0.6f,
               Vertical(centre.y + 0.14f, Color::Rgb8(0x9c, 0xe4, 0xff), centre.y, Color::Rgb8(0x4a, 0xa0, 0xf0)));
    const Color fur = Color::Rgb8(0xc8, 0x88, 0x4c), muzzle = Color::Rgb8(0xf0, 0xd0, 0xa0);
    auto inGlass = [&](float d, Vec2 q) { return std::max(d, glass(q)); };
    auto head = [&](Vec2 q) {
        Vec2 l = f(q);
        float d = sdf::Circle(l, win + Vec2{0, -0.02f}, 0.047f);
        d = std::min(d, sdf::Circle({std::fabs(l.x), l.y}, win + Vec2{0.04f, 0.022f}, 0.02f));
        return inGlass(d, q);
    };
    p.Outlined(head, centre - reach, centre + reach, INK, OUT * 0.5f, fur);
    p.Fill([&](Vec2 q) { return inGlass(sdf::Ellipse(f(q), win + Vec2{0, -0.037f}, {0.024f, 0.017f}), q); },
           centre - reach, centre + reach, muzzle);
    for (float side : {-1.0f, 1.0f}) {
        p.Fill([&](Vec2 q) { return sdf::Circle(f(q), win + Vec2{side * 0.02f, -0.008f}, 0.007f); }, centre - reach,
               centre + reach, INK);
        p.Fill([&](Vec2 q) { return inGlass(sdf::Circle(f(q), win + Vec2{side * 0.04f, 0.022f}, 0.009f), q); },
               centre - reach, centre + reach, muzzle);
    }
    p.Fill([&](Vec2 q) { return sdf::Ellipse(f(q), win + Vec2{0, -0.03f}, {0.009f, 0.006f}); }, centre - reach,
           centre + reach, INK);
    // A shine across the glass.
    p.Fill([&](Vec2 q) { return inGlass(sdf::Ellipse(f(q), win + Vec2{-0.03f, 0.035f}, {0.022f, 0.011f}, 35), q); },
           centre - reach, centre + reach, Color{1, 1, 1, 0.75f});
    if (!scene) return;
    for (int i = 0; i < 5; ++i) {
        static const Vec2 where[] = {{-0.38f, 0.36f}, {0.36f, 0.42f}, {0.42f, 0.05f}, {-0.44f, -0.05f}, {0.2f, 0.56f}};
        float r = 0.05f * (0.45f + 0.55f * Pulse(phase, i * 0.2f)) * (i == 4 ? 0.7f : 1.0f);
        p.Fill([&](Vec2 q) { return Sparkle(q, where[i], r); }, where[i] - Vec2{r, r}, where[i] + Vec2{r, r},
               Color::Rgb8(0xff, 0xf2, 0x9a));
    }
}

// The product `variant` about pixel `at`, `unit` pixels to its unit.
void DrawProduct(host::Image& img, Vec2 at, float unit, int variant, float phase, bool scene) {
    switch (variant) {
        case 0: JuiceBox(img, at, unit, phase, scene); break;
        case 1: Sneaker(img, at, unit, phase, scene); break;
        case 2: PuzzlePhone(img, at, unit, phase, scene); break;
        default: TeddyRocket(img, at, unit, phase, scene); break;
    }
}

int Wrap(int variant) { return ((variant % AD_VARIANTS) + AD_VARIANTS) % AD_VARIANTS; }

// ---------------------------------------------------------------------------
// The banner's measures, in its height.
struct BannerShape {
    float w, h, tile, pillW, pillH, pillX, pillY;
    BannerShape(int width, int height) : w(static_cast<float>(width)), h(static_cast<float>(height)) {
        tile = h * 0.78f;
        pillH = h * 0.62f;
        pillW = std::min(w * 0.3f, h * 2.2f);
        pillX = w - h * 0.16f - pillW;
        pillY = (h - pillH) / 2;
    }
};

}  // namespace

host::Image AdCreative(int width, int height, int variant, float phase) {
    host::Image img(std::max(1, width), std::max(1, height));
    variant = Wrap(variant);
    // A network counting time may hand in any number; a broken one, nothing useful.
    phase = std::isfinite(phase) ? Fract(phase) : 0.0f;
    Stage s(img);
    const Look& look = LOOKS[variant];
    Backdrop(s, look, phase, variant == 3 ? 12 : 16);
    Confetti(s, look, phase);
    DrawProduct(img, s.centre, s.unit, variant, phase, true);
    return img;
}

PixelRect AdBannerText(int width, int height) {
    BannerShape b(width, height);
    int x0 = static_cast<int>(std::lround(b.h * 0.12f + b.tile + b.h * 0.22f));
    int x1 = static_cast<int>(std::lround(b.pillX - b.h * 0.2f));
    int y0 = static_cast<int>(std::lround(b.h * 0.2f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, height - 2 * y0)};
}

PixelRect AdBannerAction(int width, int height) {
    BannerShape b(width, height);
    float lip = b.pillH * 0.05f;
    return {static_cast<int>(std::lround(b.pillX + b.pillH * 0.3f)), static_cast<int>(std::lround(b.pillY)),
            static_cast<int>(std::lround(b.pillW - b.pillH * 0.6f)), static_cast<int>(std::lround(b.pillH - lip))};
}

host::Image AdBanner(int width, int height, int variant) {
    host::Image img(std::max(1, width), std::max(1, height));
    variant = Wrap(variant);
    BannerShape b(img.width, img.height);
    const Look& look = LOOKS[variant];
    float w = b.w, h = b.h, out = std::max(1.5f, h * 0.05f), r = std::max(h * 0.22f, 2 * out);
    // The strip: an ink outline round the product's gradient, a sheen on top.
    using host::BoxLayer;
    std::vector<BoxLayer> boxes{
        BoxLayer::Span(1, 1, w - 1, h - 1, r, INK, INK),
        BoxLayer::Span(1 + out, 1 + out, w - 1 - out, h - 1 - out, r - out, Lighter(look.top, 0.15f), look.bottom),
        BoxLayer::Span(1 + out * 2, 1 + out * 2, w - 1 - out * 2, h * 0.45f, r - out * 2, Color{1, 1, 1, 0.28f},
                       Color{1, 1, 1, 0}),
        // The tile behind the product: white, rounded, lit from above.
        BoxLayer::Span(h * 0.12f, (h - b.tile) / 2, h * 0.12f + b.tile, (h + b.tile) / 2, b.tile * 0.22f, INK, INK),
        BoxLayer::Span(h * 0.12f + out, (h - b.tile) / 2 + out, h * 0.12f + b.tile - out, (h + b.tile) / 2 - out,
                       b.tile * 0.22f - out, WHITE, Color::Rgb8(0xe8, 0xf0, 0xfa)),
        // The call-to-action pill: the interface's green with a darker lip.
        BoxLayer::Span(b.pillX - out, b.pillY - out, b.pillX + b.pillW + out, b.pillY + b.pillH + out, b.pillH, INK, INK),
        BoxLayer::Span(b.pillX, b.pillY, b.pillX + b.pillW, b.pillY + b.pillH, b.pillH, Color::Rgb8(0x24, 0x80, 0x2e),
                       Color::Rgb8(0x24, 0x80, 0x2e)),
        BoxLayer::Span(b.pillX, b.pillY, b.pillX + b.pillW, b.pillY + b.pillH * 0.95f, b.pillH,
                       Color::Rgb8(0x8a, 0xea, 0x66), Color::Rgb8(0x2f, 0xa8, 0x3d)),
        BoxLayer::Span(b.pillX + b.pillH * 0.3f, b.pillY + b.pillH * 0.08f, b.pillX + b.pillW - b.pillH * 0.3f,
                       b.pillY + b.pillH * 0.42f, b.pillH, Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0}),
    };
    Painter(img, {0, 0}, 1).Boxes(boxes);
    // The product, small and alone, in its tile.
    DrawProduct(img, {h * 0.12f + b.tile / 2, h / 2}, b.tile * 0.88f, variant, 0, false);
    return img;
}

host::Image AdBadge(int width, int height) {
    host::Image img(std::max(1, width), std::max(1, height));
    float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    float out = std::max(1.5f, h * 0.09f), r = std::max(h * 0.3f, out), lip = std::max(1.0f, h * 0.06f);
    using host::BoxLayer;
    Painter(img, {0, 0}, 1)
        .Boxes({BoxLayer::Span(1, 1, w - 1, h - 1, r, INK, INK),
                BoxLayer::Span(1 + out, 1 + out, w - 1 - out, h - 1 - out, r - out, Color::Rgb8(0xe0, 0x8a, 0x10),
                               Color::Rgb8(0xe0, 0x8a, 0x10)),
                BoxLayer::Span(1 + out, 1 + out, w - 1 - out, h - 1 - out - lip, r - out, Color::Rgb8(0xff, 0xea, 0x70),
                               Color::Rgb8(0xff, 0xc4, 0x2a)),
                BoxLayer::Span(1 + out + h * 0.08f, 1 + out + h * 0.06f, w - 1 - out - h * 0.08f, h * 0.45f,
                               r - out, Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0})});
    return img;
}

host::Image AdCountdown(int size) {
    host::Image img(std::max(1, size), std::max(1, size));
    Painter p = Painter::Centered(img, 1.0f, 1);
    p.Circle({0, -0.02f}, 0.48f, Color{0.02f, 0.05f, 0.15f, 0.25f});
    p.Circle({0, 0}, 0.47f, Color{1, 1, 1, 0.95f});
    p.Circle({0, 0}, 0.4f, Vertical(0.4f, Color{0.16f, 0.3f, 0.46f, 0.82f}, -0.4f, Color{0.06f, 0.14f, 0.26f, 0.88f}));
    // A faint bezel inside the rim, like a stopwatch's.
    p.Fill([](Vec2 q) { return std::fabs(q.Length() - 0.345f) - 0.012f; }, {-0.4f, -0.4f}, {0.4f, 0.4f},
           Color{1, 1, 1, 0.22f});
    p.Ellipse({0, 0.2f}, {0.26f, 0.12f}, Color{1, 1, 1, 0.14f});
    return img;
}

namespace {

// The splash's frog, leaping up and to the right, about 0.3 units long.
void LeapingFrog(Painter& p, Vec2 c, float deg) {
    Frame f(c, deg);
    const Color green = Color::Rgb8(0x7d, 0xe0, 0x5c), deep = Color::Rgb8(0x2f, 0xa8, 0x3d);
    const Color belly = Color::Rgb8(0xe6, 0xfa, 0xb0);
    Vec2 reach{0.35f, 0.35f};
    auto g = Vertical(c.y + 0.15f, green, c.y - 0.15f, deep);
    // Legs stretched down from the push, arms up reaching for the Moon.
    for (float side : {-1.0f, 1.0f}) {
        Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.1f, 0.03f}));
        sdf::EllipseShape leg({side * 0.06f, -0.16f}, {0.03f, 0.09f}, side * 12);
        Inked(p, [&](Vec2 q) { return leg(f(q)); }, c, reach, g);
        sdf::EllipseShape foot({side * 0.1f, -0.245f}, {0.05f, 0.02f}, side * 10);
        Inked(p, [&](Vec2 q) { return foot(f(q)); }, c, reach, g);
        sdf::EllipseShape arm({side * 0.135f, 0.1f}, {0.024f, 0.075f}, side * -28);
        Inked(p, [&](Vec2 q) { return arm(f(q)); }, c, reach, g);
    }
    // The head and body as one rounded shape with the eyes on top.
    auto body = [&](Vec2 q) {
        Vec2 l = f(q);
        float d = sdf::Ellipse(l, {0, -0.02f}, {0.12f, 0.13f});
        return sdf::SmoothUnion(d, sdf::Circle({std::fabs(l.x), l.y}, {0.065f, 0.1f}, 0.05f), 0.03f);
    };
    Inked(p, body, c, reach, g);
    p.Fill([&](Vec2 q) { return sdf::Ellipse(f(q), {0, -0.06f}, {0.075f, 0.065f}); }, c - reach, c + reach, belly);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 e{side * 0.065f, 0.105f};
        p.Fill([&](Vec2 q) { return sdf::Circle(f(q), e, 0.035f); }, c - reach, c + reach, WHITE);
        p.Fill([&](Vec2 q) { return sdf::Circle(f(q), e + Vec2{0.004f, 0.006f}, 0.019f); }, c - reach, c + reach, INK);
        p.Fill([&](Vec2 q) { return sdf::Circle(f(q), e + Vec2{0.01f, 0.013f}, 0.006f); }, c - reach, c + reach, WHITE);
    }
    std::vector<Vec2> smile{host::Rotate({-0.045f, 0.04f}, deg), host::Rotate({0, 0.005f}, deg),
                            host::Rotate({0.045f, 0.04f}, deg)};
    p.Curve(c + smile[0], c + smile[1], c + smile[2], 0.014f, INK);
}

}  // namespace

host::Image AdSplashBackdrop(int width, int height) {
    host::Image img(std::max(1, width), std::max(1, height));
    Stage s(img);
    Look dusk{Color::Rgb8(0x2c, 0x3a, 0xa8), Color::Rgb8(0xff, 0x9e, 0xc0), Color::Rgb8(0xff, 0xf4, 0xd0),
              {WHITE, Color::Rgb8(0xff, 0xe2, 0x5c), Color::Rgb8(0xc8, 0xe0, 0xff)}};
    Painter(img, {0, 0}, 1).Boxes({host::BoxLayer::Span(-2, -2, s.w + 2, s.h + 2, 0, dusk.top, dusk.bottom)});
    Painter p = s.Pen();
    // Stars in the sky, as fractions of the picture so they reach the edges.
    static const float stars[][3] = {{0.08f, 0.29f, 1.0f},  {0.22f, 0.35f, 0.6f}, {0.9f, 0.28f, 0.8f},
                                     {0.78f, 0.38f, 1.0f},  {0.12f, 0.5f, 0.7f},  {0.93f, 0.52f, 0.6f},
                                     {0.33f, 0.27f, 0.5f},  {0.62f, 0.26f, 0.6f}, {0.05f, 0.4f, 0.5f},
                                     {0.96f, 0.42f, 0.9f}};
    for (const auto& st : stars) {
        Vec2 at = s.At(st[0], st[1]);
        float r = 0.035f * st[2];
        p.Fill([&](Vec2 q) { return Sparkle(q, at, r); }, at - Vec2{r, r}, at + Vec2{r, r}, Color{1, 1, 0.85f, 0.9f});
    }
    // The Moon, smiling in its glow.
    const Vec2 moon{0.08f, 0.2f};
    const float mr = 0.2f;
    p.Soft([&](Vec2 q) { return sdf::Circle(q, moon, mr * 1.25f); }, moon - Vec2{0.4f, 0.4f}, moon + Vec2{0.4f, 0.4f},
           Color{1, 0.96f, 0.8f, 0.35f}, 0.12f);
    Inked(p, [&](Vec2 q) { return sdf::Circle(q, moon, mr); }, moon, {0.25f, 0.25f},
          Vertical(moon.y + mr, Color::Rgb8(0xff, 0xfa, 0xd8), moon.y - mr, Color::Rgb8(0xff, 0xd8, 0x6a)));
    struct Crater {
        float dx, dy, r;
    };
    for (const Crater& c : {Crater{-0.09f, 0.08f, 0.035f}, Crater{0.1f, 0.1f, 0.025f}, Crater{0.11f, -0.07f, 0.04f},
                            Crater{-0.07f, -0.11f, 0.022f}}) {
        // Named, not a structured binding: clang 14 cannot capture those in the lambda below.
        const float cr = c.r;
        Vec2 cc = moon + Vec2{c.dx, c.dy};
        p.Circle(cc, cr, Color{0.85f, 0.6f, 0.2f, 0.22f});
        p.Fill([&](Vec2 q) { return Cut(sdf::Circle(q, cc, cr), sdf::Circle(q, cc + Vec2{0.006f, -0.006f}, cr)); },
               cc - Vec2{cr, cr}, cc + Vec2{cr, cr}, Color{1, 1, 1, 0.4f});
    }
    for (float side : {-1.0f, 1.0f})
        p.Curve(moon + Vec2{side * 0.065f - 0.028f, 0.02f}, moon + Vec2{side * 0.065f, 0.06f},
                moon + Vec2{side * 0.065f + 0.028f, 0.02f}, 0.014f, INK);
    p.Curve(moon + Vec2{-0.05f, -0.05f}, moon + Vec2{0, -0.1f}, moon + Vec2{0.05f, -0.05f}, 0.016f, INK);
    for (float side : {-1.0f, 1.0f}) p.Ellipse(moon + Vec2{side * 0.11f, -0.03f}, {0.025f, 0.015f}, Color{1, 0.6f, 0.5f, 0.45f});
    // Low hills along the bottom, below the button's band so that the green
    // button stands on the sky, and wide enough for any screen.
    float ground = s.At(0, AD_ACTION_BAND.bottom + 0.01f).y, bottom = s.At(0, 1).y, wide = s.Reach().x;
    // A far hill rising behind the right, a near one doming on the left.
    auto far = [&](Vec2 q) {
        return sdf::SmoothUnion(sdf::Circle(q, {0.55f, ground - 1.15f + 0.08f}, 1.15f),
                                sdf::Circle(q, {-0.8f, ground - 1.5f + 0.03f}, 1.5f), 0.15f);
    };
    auto near = [&](Vec2 q) { return sdf::Circle(q, {-0.3f, ground - 2.2f}, 2.2f); };
    Vec2 lo{-wide, bottom - 0.1f}, hi{wide, ground + 0.2f};
    p.Outlined(far, lo, hi, INK, OUT,
               Vertical(ground + 0.08f, Color::Rgb8(0x9c, 0xd8, 0x9a), bottom, Color::Rgb8(0x5a, 0x9c, 0x78)));
    p.Outlined(near, lo, hi, INK, OUT,
               Vertical(ground, Color::Rgb8(0x7d, 0xe0, 0x5c), bottom, Color::Rgb8(0x2f, 0xa8, 0x3d)));
    // The leap: a dotted arc from the hill up to the frog.
    const Vec2 frog{-0.14f, -0.26f}, from = s.At(0.22f, AD_ACTION_BAND.bottom);
    for (int i = 0; i < 7; ++i) {
        float t = i / 7.0f;
        Vec2 d = host::Lerp(from, frog - Vec2{0.08f, 0.2f}, t) + Vec2{0.06f * std::sin(host::PI * t), 0};
        p.Circle(d, 0.012f + 0.01f * t, Color{1, 1, 1, 0.35f + 0.5f * t});
    }
    // The frog drawn a size up from the scene's unit: it is the star here.
    Painter big(img, s.centre + Vec2{frog.x, -frog.y} * s.unit, s.unit * 1.02f);
    Painter::SlopeAtLeast careful(big, PRODUCT_SLOPE);
    LeapingFrog(big, {0, 0}, -14);
    return img;
}

}  // namespace plimo::uiart
