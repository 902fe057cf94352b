/*
 * Paints a skin's markings in the body's own units, with the origin at the middle of the picture
 * and y pointing up. DrawPatterns looks up each part of the look in the PATTERNS table and runs
 * its draw function if the stage matches, so a look is painted by one call per stage. Many draw
 * functions describe a shape as a signed distance, negative inside, and hand it on with a box
 * around it to a helper that keeps it to the body. Those that put circles or ellipses straight on
 * the painter rely on their positions to stay inside.
 */
#include "playfield/SkinPatterns.h"

#include <cmath>

#include "playfield/FrogModel.h"

namespace plimo::skinart {

namespace {

void Spots(Painter& p, const SkinLook&, const SkinPart& s) {
    Vec2 spots[] = {{0.55f, 0.05f}, {0.35f, -0.35f}, {0.7f, -0.3f}, {0.1f, 0.35f}, {0.62f, 0.38f}};
    float radii[] = {0.11f, 0.09f, 0.07f, 0.06f, 0.05f};
    for (int i = 0; i < 5; ++i) p.Circle(spots[i], radii[i], s.color);
}

void Stripes(Painter& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 3; ++i) {
        float x = 0.15f + i * 0.24f;
        FillOnBody(p, [x](Vec2 q) { return sdf::RoundBox(q, {x, -0.05f}, {0.06f, 0.5f}, 0.06f, -12); },
                   {x - 0.3f, -0.7f}, {x + 0.3f, 0.6f}, s.color);
    }
}

void Dots(Painter& p, const SkinLook&, const SkinPart& s) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            Vec2 c{-1.0f + col * 0.26f + (row % 2) * 0.13f, -0.92f + row * 0.23f};
            // A centre may lie up to 0.02 outside the body, since FillOnBody trims the dot at the
            // edge.
            if (BodySdf(c) > 0.02f || NearFace(c, 0.08f)) continue;
            FillOnBody(p, [c](Vec2 q) { return sdf::Circle(q, c, 0.06f); }, c - Vec2{0.06f, 0.06f},
                       c + Vec2{0.06f, 0.06f}, s.color);
        }
}

void Bands(Painter& p, const SkinLook&, const SkinPart& s) {
    // Wide bands round the trunk, a bee's; the head keeps its colour.
    for (float y0 : {-0.14f, -0.5f}) {
        // The middle of a band is the curve y = y0 - 0.1x + 0.08x², measured straight up and down.
        // At x = -1 it stands 0.18 above y0 and the band adds 0.11, so the box's 0.35 covers it.
        FillOnBody(p, [y0](Vec2 q) { return std::abs(q.y - y0 + 0.1f * q.x - 0.08f * q.x * q.x) - 0.11f; },
                   {-1.0f, y0 - 0.35f}, {1.0f, y0 + 0.35f}, s.color);
    }
    // And a smaller one over the back of the head, clear of the face.
    FillOnBody(p, [](Vec2 q) { return std::max(std::abs(q.y - 0.3f + 0.25f * q.x) - 0.08f, 0.5f - q.x); },
               {0.3f, 0.0f}, {1.0f, 0.5f}, s.color);
}

void Tiger(Painter& p, const SkinLook&, const SkinPart& s) {
    struct Wedge {
        Vec2 base, tip;
        float half;
    } wedges[] = {
        {{1.0f, 0.22f}, {0.6f, 0.12f}, 0.07f},    {{1.0f, -0.14f}, {0.54f, -0.2f}, 0.08f},
        {{0.96f, -0.52f}, {0.56f, -0.44f}, 0.07f}, {{0.8f, 0.56f}, {0.5f, 0.4f}, 0.06f},
        {{-1.0f, -0.3f}, {-0.68f, -0.26f}, 0.06f}, {{-0.96f, -0.62f}, {-0.64f, -0.56f}, 0.05f},
        {{-0.08f, 0.98f}, {-0.07f, 0.62f}, 0.06f}, {{0.5f, -0.96f}, {0.42f, -0.64f}, 0.06f},
    };
    for (auto& w : wedges) {
        Vec2 d = w.tip - w.base;
        // At right angles to the wedge and `half` long: for the first one d is (-0.4, -0.1) and n
        // about (0.017, -0.068). Base and tip must differ, or this divides by zero.
        Vec2 n = Vec2{-d.y, d.x} * (w.half / d.Length());
        Vec2 mid = w.base + d * 0.45f + n * 0.35f;  // a slight bend, as drawn with a brush
        // The points go round the outline in order. With the bend added, the sides at `mid` lie at
        // -0.25n and 1.25n from the straight axis, so the wedge bulges to one side before it
        // narrows to the tip.
        PolygonOnBody(p, {w.base - n, mid - n * 0.6f, w.tip, mid + n * 0.9f, w.base + n}, s.color);
    }
}

void Stars(Painter& p, const SkinLook&, const SkinPart& s) {
    struct Mark {
        Vec2 c;
        float r, rot;
    } marks[] = {{{0.56f, 0.0f}, 0.13f, 10},  {{0.34f, -0.44f}, 0.1f, -15}, {{0.78f, -0.36f}, 0.08f, 25},
                 {{0.66f, 0.42f}, 0.08f, -8}, {{-0.84f, -0.3f}, 0.07f, 18}, {{0.12f, -0.8f}, 0.06f, 0}};
    for (auto& m : marks) PolygonOnBody(p, StarPoints(m.c, m.r, m.r * 0.48f, m.rot), s.color);
}

void Hearts(Painter& p, const SkinLook&, const SkinPart& s) {
    struct Mark {
        Vec2 c;
        float size, rot;
    } marks[] = {{{0.56f, 0.02f}, 0.24f, -12}, {{0.34f, -0.44f}, 0.18f, 10}, {{0.78f, -0.36f}, 0.14f, -20},
                 {{0.66f, 0.42f}, 0.14f, 8},   {{-0.84f, -0.32f}, 0.12f, 15}};
    for (auto& m : marks) PolygonOnBody(p, HeartPoints(m.c, m.size, m.rot), s.color);
}

void Freckles(Painter& p, const SkinLook&, const SkinPart& s) {
    Vec2 dots[] = {{-0.84f, 0.22f}, {-0.74f, 0.25f}, {-0.8f, 0.3f}, {0.42f, 0.27f}, {0.52f, 0.28f}, {0.47f, 0.34f}};
    for (Vec2 d : dots) p.Circle(d, 0.024f, s.color);
}

void Seeds(Painter& p, const SkinLook&, const SkinPart& s) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            Vec2 c{-1.0f + col * 0.25f + (row % 2) * 0.125f, -0.9f + row * 0.22f};
            // Stricter than in Dots: a seed goes straight to the painter with no trimming, so its
            // centre must be at least 0.03 inside.
            if (BodySdf(c) > -0.03f || NearFace(c, 0.06f)) continue;
            p.Ellipse(c, {0.026f, 0.045f}, s.color, 12);
            p.Ellipse(c + Vec2{0.008f, 0.01f}, {0.01f, 0.018f}, Lighter(s.color, 0.6f), 12);
        }
}

void BigSpots(Painter& p, const SkinLook&, const SkinPart& s) {
    struct Spot {
        Vec2 c;
        float r;
    } spots[] = {{{0.58f, 0.04f}, 0.17f},  {{0.36f, -0.46f}, 0.14f}, {{0.84f, -0.42f}, 0.12f},
                 {{0.7f, 0.5f}, 0.1f},     {{-0.86f, -0.32f}, 0.12f}, {{-0.1f, 0.86f}, 0.09f},
                 {{-0.2f, -0.86f}, 0.1f},  {{-0.26f, -0.3f}, 0.11f},  {{0.06f, -0.44f}, 0.09f}};
    for (auto& sp : spots) {
        Vec2 c = sp.c;
        float r = sp.r;
        FillOnBody(p, [c, r](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, s.color);
    }
}

void Ribs(Painter& p, const SkinLook&, const SkinPart& s) {
    // A pumpkin's grooves: ellipse rims about the middle, kept off the face.
    auto grooves = [](Vec2 q) {
        float d = 1e9f;
        // Taking abs() of a distance and subtracting 0.03 turns a filled ellipse into a rim 0.06
        // wide. `f` narrows the width only, so both grooves share their height and meet near top
        // and bottom.
        for (float f : {0.3f, 0.64f}) d = std::min(d, std::abs(sdf::Ellipse(q, {0.02f, -0.12f}, {0.92f * f, 1.05f})) - 0.03f);
        float face = sdf::Ellipse(q, {-0.32f, 0.22f}, {0.52f, 0.3f});
        // Inside the face ellipse -face is positive, which counts as outside and cuts the grooves
        // away.
        return std::max(d, -face);
    };
    // The narrow groove's ellipse is nearly four times as tall as wide.
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.92f * 0.3f, 1.05f}));
    FillOnBody(p, grooves, BODY_LO, BODY_HI, s.color);
}

void EyePatches(Painter& p, const SkinLook&, const SkinPart& s) {
    // The patches follow the eyes if EYE_NEAR or EYE_FAR changes, but the boxes are fixed numbers
    // and have to be checked by hand.
    FillOnBody(p, [](Vec2 q) { return sdf::Ellipse(q, EYE_NEAR + Vec2{-0.03f, -0.04f}, {0.34f, 0.3f}, 35); },
               {-0.9f, 0.2f}, {0.0f, 1.0f}, s.color);
    FillOnBody(p, [](Vec2 q) { return sdf::Ellipse(q, EYE_FAR + Vec2{0.03f, -0.03f}, {0.29f, 0.27f}, -35); },
               {-0.05f, 0.3f}, {0.7f, 1.0f}, s.color);
}

void Scales(Painter& p, const SkinLook&, const SkinPart& s) {
    // Rows of round scales below a waist line, each row overlapping the one
    // under it so every scale shows its lower rim. Worked out per point in one
    // pass: the scale on top is the highest row's (then the later column's)
    // that covers the point.
    const float R = 0.12f, ROW = 0.14f, COL = 0.2f, RIM = 0.022f, px = 1 / p.Scale();
    Color rim = Darker(s.color, 0.72f);
    auto scaleColour = [&](Vec2 q, int row, int col, float d) {
        Color fill = Mix(s.color, s.color2, ((row + col) % 3) * 0.25f);
        float cy = -1.0f + row * ROW;
        Color body = Mix(fill, Lighter(fill, 0.3f), host::Clamp01((q.y - cy + R) / (2 * R)));
        return Mix(rim, body, host::Clamp01((-d - RIM) / px + 0.5f));
    };
    auto colourAt = [&](Vec2 q) {
        Color under = rim;
        // The highest row whose scales can reach down to this point. For y = -0.5 it is floor(0.62
        // / 0.14) = 4, whose centre is at -0.44; row 5 ends at -0.42, above the point.
        int top = static_cast<int>(std::floor((q.y + 1.0f + R) / ROW));
        // The two topmost scales under the point, the upper blended over the
        // lower by its coverage so the rims stay smooth.
        Color found[2];
        float cover[2] = {0, 0};
        int n = 0;
        for (int row = top; row >= top - 2 && n < 2; --row) {
            // Row 6 reaches up to -0.04, so the strip from there to the waist line stays in the
            // rim colour.
            if (row < 0 || row > 6) continue;
            float off = (row % 2) * 0.1f;
            int c0 = static_cast<int>(std::floor((q.x + 1.05f - off) / COL));
            // Only the centres on either side of the point can be within R of it, as the columns
            // are 0.2 apart. The right one is tried first because the later column lies on top.
            for (int col = c0 + 1; col >= c0 && n < 2; --col) {
                Vec2 c{-1.05f + col * COL + off, -1.0f + row * ROW};
                float d = (q - c).Length() - R;
                if (d * p.Scale() > 0.5f) continue;
                found[n] = scaleColour(q, row, col, d);
                cover[n++] = host::Clamp01(0.5f - d * p.Scale());
                if (cover[n - 1] >= 1) break;
            }
            if (n && cover[n - 1] >= 1) break;
        }
        if (n == 0) return under;
        Color below = n > 1 ? found[1] : under;
        return Mix(below, found[0], cover[0]);
    };
    p.Shade(OnBody([](Vec2 q) { return q.y - 0.02f + 0.05f * q.x; }), BODY_LO, {BODY_HI.x, 0.1f}, colourAt);
}

float Waist(float x) { return -0.03f + 0.05f * x - 0.06f * x * x; }

void Suit(Painter& p, const SkinLook&, const SkinPart& s) {
    // An outfit over the trunk with a trim at the waist line: space suit, armour.
    auto lower = [](Vec2 q) { return q.y - Waist(q.x); };
    FillOnBody(p, lower, BODY_LO, {BODY_HI.x, 0.3f},
               Paint::Linear({0, 0.1f}, Lighter(s.color, 0.25f), {0, -0.9f}, Darker(s.color, 0.82f)));
    // The trim runs from 0.085 below the waist line to 0.025 above it, and comes after the suit to
    // cover its edge.
    FillOnBody(p, [lower](Vec2 q) { return std::abs(lower(q) + 0.03f) - 0.055f; }, {BODY_LO.x, -0.3f},
               {BODY_HI.x, 0.3f}, s.color2);
}

void Rivets(Painter& p, const SkinLook&, const SkinPart& s) {
    // Panel seams over the back, and bolts at their corners.
    auto seam = [](Vec2 q) { return std::abs(sdf::RoundBox(q, {0.6f, -0.22f}, {0.24f, 0.3f}, 0.08f)) - 0.018f; };
    FillOnBody(p, seam, {0.3f, -0.6f}, {0.9f, 0.15f}, s.color);
    FillOnBody(p, [](Vec2 q) { return std::abs(q.y + 0.02f - 0.1f * q.x) - 0.018f; }, {0.0f, -0.2f}, {1.0f, 0.2f},
               s.color);
    Vec2 bolts[] = {{0.43f, 0.0f}, {0.77f, 0.0f}, {0.43f, -0.44f}, {0.77f, -0.44f}, {0.62f, 0.5f}, {-0.82f, -0.35f}};
    for (Vec2 b : bolts) {
        p.Circle(b, 0.04f, s.color);
        p.Circle(b + Vec2{-0.01f, 0.01f}, 0.026f, s.color2);
    }
}

void Buttons(Painter& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 3; ++i) {
        Vec2 c{-0.1f, -0.16f - i * 0.19f};
        p.Circle(c, 0.055f, s.color);
        p.Circle(c + Vec2{-0.015f, 0.018f}, 0.018f, Lighter(s.color, 0.55f));
    }
}

void Rainbow(Painter& p, const SkinLook&, const SkinPart&) {
    static const Color bands[] = {Color::Rgb8(0xff, 0x6b, 0x7a), Color::Rgb8(0xff, 0xa9, 0x4d),
                                  Color::Rgb8(0xff, 0xde, 0x59), Color::Rgb8(0x7c, 0xe0, 0x7a),
                                  Color::Rgb8(0x5c, 0xb8, 0xff), Color::Rgb8(0xa9, 0x8b, 0xff)};
    // The bands are rings round a point below the body: the top one peaks at y = 1.0 above that
    // point, and six of 0.33 reach down to about -0.98.
    const Vec2 centre{0.3f, -1.5f};
    const float outer = 2.5f, width = 0.33f;
    float aa = 1.0f / (p.Scale() * width);  // one pixel as a fraction of a band
    p.Shade(BodySdf, BODY_LO, BODY_HI, [&](Vec2 q) {
        // The upper limit stays just under 6 so that `i` never passes the last band. At (0.3, 0)
        // the distance is 1.5, f is about 3.03 and the fourth colour is used.
        float f = host::Clamp((outer - (q - centre).Length()) / width, 0.0f, 5.999f);  // 0: the top band
        int i = static_cast<int>(f);
        float fr = f - i;
        Color c = bands[i];
        // Each side of a border blends towards the other and reaches an even mix on it, so the
        // colours meet without a step.
        if (fr < aa && i > 0) c = Mix(bands[i - 1], c, 0.5f + 0.5f * fr / aa);
        if (fr > 1 - aa && i < 5) c = Mix(c, bands[i + 1], 0.5f * (fr - (1 - aa)) / aa);
        float light = host::Clamp01((q.y + 0.9f) / 1.9f);  // the body's top-lit shading
        return Mix(Darker(c, 0.86f), Lighter(c, 0.12f), light);
    });
}

void Split(Painter& p, const SkinLook&, const SkinPart& s) {
    FillOnBody(p, [](Vec2 q) { return 0.14f - q.x + 0.12f * q.y; }, BODY_LO, BODY_HI,
               Paint::Linear({0, 0.9f}, Lighter(s.color, 0.12f), {0, -0.9f}, Darker(s.color, 0.8f)));
}

void Galaxy(Painter& p, const SkinLook&, const SkinPart& s) {
    struct Cloud {
        Vec2 c;
        float r;
        int which;
    } clouds[] = {{{0.5f, 0.1f}, 0.42f, 0}, {{-0.6f, -0.4f}, 0.36f, 1}, {{0.3f, -0.6f}, 0.34f, 1},
                  {{-0.2f, 0.55f}, 0.3f, 0},  {{0.75f, -0.35f}, 0.25f, 0}};
    p.Shade(BodySdf, BODY_LO, BODY_HI, [&](Vec2 q) {
        float a0 = 0, a1 = 0;
        for (auto& c : clouds) {
            float d2 = (q - c.c).SqrLength() / (c.r * c.r);
            // A blot fades to nothing where d2 is 1 / 0.45, about 1.5 times r from its centre, so
            // r is not its edge; at r itself w is about 0.17.
            float f = std::max(0.0f, 1 - d2 * 0.45f), w = f * f * f;  // a soft round blot
            (c.which ? a1 : a0) += w;
        }
        float a = host::Clamp01(a0 + a1);
        // The floor of 1e-4 avoids 0 / 0 where no blot reaches; the alpha is 0 there anyway.
        Color col = Mix(s.color, s.color2, a1 / std::max(a0 + a1, 1e-4f));
        return col.WithAlpha(a * 0.8f);
    });
    for (Vec2 c : Scatter(16, 7u, 0.04f)) p.Circle(c, 0.018f, WHITE.WithAlpha(0.9f));
    for (Vec2 c : Scatter(4, 29u, 0.08f)) Twinkle(p, c, 0.08f, WHITE);
}

void Shine(Painter& p, const SkinLook&, const SkinPart& s) {
    // Polished metal: soft diagonal glints across the body.
    Vec2 n = Vec2{0.8f, 0.6f};
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) - 0.45f) - 0.08f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.55f), 0.06f);
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) - 0.72f) - 0.03f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.5f), 0.03f);
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) + 0.55f) - 0.05f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.3f), 0.05f);
}

void Streaks(Painter& p, const SkinLook&, const SkinPart& s) {
    // Swooshes trailing back from the front, as if the frog were flying.
    struct Streak {
        Vec2 a, b;
        float w;
    } streaks[] = {{{0.05f, 0.3f}, {1.1f, 0.5f}, 0.07f}, {{0.2f, -0.1f}, {1.1f, 0.02f}, 0.08f},
                   {{0.35f, -0.45f}, {1.1f, -0.4f}, 0.06f}, {{-1.0f, -0.45f}, {-0.62f, -0.38f}, 0.05f}};
    for (auto& st : streaks) {
        Vec2 a = st.a, b = st.b;
        float w = st.w;
        FillOnBody(p, [a, b, w](Vec2 q) {
            // 0 at `a` and 1 at `b`: a streak grows from 0.35 of its width to all of it, and the
            // box is padded by the full width.
            float t = host::Clamp01(Vec2::Dot(q - a, b - a) / (b - a).SqrLength());
            return sdf::Segment(q, a, b, w * (0.35f + 0.65f * t));
        }, {std::min(a.x, b.x) - w, std::min(a.y, b.y) - w}, {std::max(a.x, b.x) + w, std::max(a.y, b.y) + w}, s.color);
    }
}


void Fade(Painter& p, const SkinLook&, const SkinPart& s) {
    // A ghost's way of floating: the body thins out towards the feet, down to
    // `color`'s alpha at the very bottom.
    host::Image& img = p.image();
    // Picture rows count downwards, so adding goes down the body: the fade begins at y = -0.1 and
    // is complete at y = -1.
    float top = img.height / 2.0f + 0.1f * p.Scale(), bottom = img.height / 2.0f + 1.0f * p.Scale();
    for (int y = static_cast<int>(top); y < img.height; ++y) {
        float t = host::Clamp01((y - top) / (bottom - top));
        // A smooth curve with no visible start or end. With an alpha of 0.3, half way down gives
        // 0.65.
        float keep = host::Lerp(1.0f, s.color.a, t * t * (3 - 2 * t));
        for (int x = 0; x < img.width; ++x) {
            uint8_t* px = img.At(x, y);
            // Only alpha changes, and everything already drawn thins together, which is why this
            // kind waits for the FINISH stage.
            px[3] = static_cast<uint8_t>(px[3] * keep + 0.5f);
        }
    }
}

struct PatternDef {
    const char* kind;
    Stage stage;
    PartFn draw;
};
// Reading, listing and drawing all go by this table, so a new kind needs just a row and a
// function. Names must be unique, as the first match wins, and "none" is taken: the reader treats
// it on its own as no marking.
const PatternDef PATTERNS[] = {
    {"spots", Stage::UNDER_BELLY, Spots},
    {"stripes", Stage::UNDER_BELLY, Stripes},
    {"dots", Stage::UNDER_BELLY, Dots},
    {"bands", Stage::UNDER_BELLY, Bands},
    {"tiger", Stage::UNDER_BELLY, Tiger},
    {"stars", Stage::UNDER_BELLY, Stars},
    {"hearts", Stage::UNDER_BELLY, Hearts},
    {"freckles", Stage::OVER_BELLY, Freckles},
    {"seeds", Stage::UNDER_BELLY, Seeds},
    {"bigSpots", Stage::UNDER_BELLY, BigSpots},
    {"ribs", Stage::UNDER_BELLY, Ribs},
    {"eyePatches", Stage::UNDER_BELLY, EyePatches},
    {"scales", Stage::UNDER_BELLY, Scales},
    {"suit", Stage::UNDER_BELLY, Suit},
    {"rivets", Stage::UNDER_BELLY, Rivets},
    {"buttons", Stage::OVER_BELLY, Buttons},
    {"rainbow", Stage::UNDER_BELLY, Rainbow},
    {"split", Stage::UNDER_BELLY, Split},
    {"galaxy", Stage::UNDER_BELLY, Galaxy},
    {"shine", Stage::OVER_BELLY, Shine},
    {"streaks", Stage::UNDER_BELLY, Streaks},
    {"fade", Stage::FINISH, Fade},
};

const PatternDef* FindPattern(const std::string& kind) {
    for (auto& d : PATTERNS)
        if (kind == d.kind) return &d;
    return nullptr;
}

}  // namespace

void DrawPatterns(Painter& p, const SkinLook& k, Stage stage) {
    // The look's order holds within a stage only: a part of another stage waits for that stage's
    // call, wherever it is listed.
    for (const SkinPart& m : k.patterns) {
        const PatternDef* d = FindPattern(m.kind);
        if (d && d->stage == stage) d->draw(p, k, m);
    }
}

bool IsPattern(const std::string& kind) { return FindPattern(kind) != nullptr; }

const std::vector<std::string>& PatternKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (auto& d : PATTERNS) v.push_back(d.kind);
        return v;
    }();
    return kinds;
}

}  // namespace plimo::skinart
