/*
 * Paints what a skin wears on its face, neck and back, and finds the painter for an accessory from
 * its kind name, headwear included. Control runs from DrawAccessories, which handles one layer per
 * call, through a lookup in a constant table to a painter with the common PartFn signature. The
 * painters keep no state between calls and build a piece from back to front, because later strokes
 * cover earlier ones. Many shapes are signed-distance functions, negative inside, joined with min
 * and cut with max. Coordinates are fixed numbers with y pointing up and the face towards negative
 * x.
 */
#include "playfield/SkinAccessories.h"

#include <cmath>

#include "playfield/FrogModel.h"
#include "playfield/SkinHeadwear.h"

namespace plimo::skinart {

namespace {

using namespace headwear;

// Worn elsewhere than on the head: on the face, round the neck, off the back.

void Eyepatch(Painter& p, const SkinLook& k, const SkinPart& s) {
    // The strap goes first so that the patch lies over it. The patch is placed from EYE_FAR but
    // the strap's ends are plain numbers, so moving the eye means moving the strap by hand.
    p.Line({-0.28f, 0.98f}, {0.74f, 0.4f}, 0.045f, s.color);
    p.Ellipse(EYE_FAR + Vec2{0.0f, -0.01f}, {0.23f, 0.21f}, k.outline, -20, LINE);
    p.Ellipse(EYE_FAR + Vec2{0.0f, -0.01f}, {0.23f, 0.21f},
              Paint::Linear(EYE_FAR + Vec2{0, 0.2f}, Lighter(s.color, 0.2f), EYE_FAR - Vec2{0, 0.2f}, s.color), -20);
    Gloss(p, EYE_FAR + Vec2{-0.08f, 0.08f}, {0.06f, 0.025f}, 35, 0.4f);
}

void NinjaMask(Painter& p, const SkinLook& k, const SkinPart& s) {
    // The band round the eyes with its knot at the back; the eyes show through.
    auto band = [](Vec2 q) { return std::abs(q.y - 0.6f + 0.06f * q.x) - 0.19f; };
    // The band follows the line y = 0.6 - 0.06x with a half height of 0.19, so at x = 0 it covers
    // 0.41 to 0.79. At x = 0.8 its middle is at 0.552, which is why the knot below sits at 0.55.
    FillOnBody(p, band, {BODY_LO.x, 0.3f}, {BODY_HI.x, 1.0f},
               Paint::Linear({0, 0.8f}, Lighter(s.color, 0.15f), {0, 0.4f}, Darker(s.color, 0.9f)));
    Vec2 knot{0.8f, 0.55f};
    std::vector<Vec2> tail1{knot + Vec2{0, 0.05f}, knot + Vec2{0.42f, 0.22f}, knot + Vec2{0.38f, 0.06f}};
    std::vector<Vec2> tail2{knot - Vec2{0, 0.04f}, knot + Vec2{0.38f, -0.2f}, knot + Vec2{0.26f, -0.28f}};
    // Both tails start at the knot, so they have to be drawn before its disc, which hides their
    // blunt roots.
    OutlinedPolygon(p, k, tail1, s.color);
    OutlinedPolygon(p, k, tail2, Darker(s.color, 0.85f));
    p.Circle(knot, 0.075f, k.outline, LINE);
    p.Circle(knot, 0.075f, Lighter(s.color, 0.1f));
}

void Wings(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Wing {
        Vec2 c, r;
        float rot;
    } wings[] = {{{0.86f, 0.62f}, {0.34f, 0.2f}, 40}, {{1.0f, 0.3f}, {0.3f, 0.16f}, 15}};
    // Array order is paint order: the lower wing comes second and overlaps the upper one.
    for (auto& w : wings) {
        p.Ellipse(w.c, w.r, k.outline.WithAlpha(0.85f), w.rot, LINE);
        p.Ellipse(w.c, w.r, Paint::Linear(w.c + Vec2{-0.2f, 0.1f}, s.color, w.c + Vec2{0.25f, -0.1f},
                                          Lighter(s.color, 0.5f)),
                  w.rot);
        // The vein and the gloss are offset through the wing's own rotation, so they turn with it
        // when rot is changed.
        p.Line(w.c - host::Rotate({w.r.x * 0.7f, 0}, w.rot), w.c + host::Rotate({w.r.x * 0.6f, 0}, w.rot), 0.02f,
               k.outline.WithAlpha(0.35f));
        Gloss(p, w.c + host::Rotate({0.05f, 0.07f}, w.rot), {w.r.x * 0.4f, 0.03f}, w.rot, 0.7f);
    }
}

void BatWings(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A bat wing off the back: an arm up to the tip, then the membrane hung
    // between finger bones in scallops.
    const Vec2 shoulder{0.5f, 0.34f}, elbow{0.92f, 0.9f};
    // The finger tips run from the top of the wing to the bottom. The loops below use the literal
    // counts 4 and 3, which must follow any change to this list.
    const Vec2 fingers[] = {{1.3f, 1.0f}, {1.32f, 0.6f}, {1.18f, 0.24f}, {0.86f, 0.02f}};
    std::vector<Vec2> wing{shoulder, elbow};
    Vec2 prev = fingers[0];
    wing.push_back(prev);
    for (int i = 1; i < 4; ++i) {
        Vec2 next = fingers[i], mid = (prev + next) * 0.5f;
        // The sag point is a control point that the curve does not touch; it gets halfway there.
        // From {1.3, 1.0} to {1.32, 0.6} the middle is {1.31, 0.8} and the sag point about {1.13,
        // 0.70}, so the scallop dips to about {1.22, 0.75}.
        Vec2 sag = mid + (shoulder - mid) * 0.22f;  // the membrane sags towards the body
        // Only the inner points t = 0.25, 0.5 and 0.75 are made here. The ends are pushed on their
        // own, which keeps duplicate corners out of the polygon.
        for (int j = 1; j < 4; ++j) {
            float t = j / 4.0f;
            wing.push_back(prev * ((1 - t) * (1 - t)) + sag * (2 * (1 - t) * t) + next * (t * t));
        }
        wing.push_back(next);
        prev = next;
    }
    // The last corner lies under the shoulder, so the closing edge of the polygon runs up along
    // the body.
    wing.push_back({0.55f, 0.02f});
    OutlinedPolygon(p, k, wing, Paint::Linear({0.7f, 0.9f}, Lighter(s.color, 0.15f), {1.2f, 0.2f}, Darker(s.color, 0.8f)));
    Color bone = Darker(s.color, 0.6f);
    p.Line(shoulder, elbow, 0.05f, bone);
    // Bones go to the first three tips only; the fourth is just the lower corner of the membrane.
    for (int i = 0; i < 3; ++i) p.Line(elbow, fingers[i], 0.03f, bone);
    p.OutlinedCircle(fingers[0], 0.045f, k.outline, LINE * 0.6f, s.color2);
    p.OutlinedCircle(elbow, 0.04f, k.outline, LINE * 0.6f, s.color2);
}

void Spikes(Painter& p, const SkinLook& k, const SkinPart& s) {
    // Along the back: each spike stands on the silhouette, pointing outwards.
    const Vec2 centre{0.0f, -0.1f};
    // Angles are in degrees, counterclockwise from positive x, so the row runs from the upper back
    // down to the lower back.
    for (float a : {42.0f, 22.0f, 2.0f, -18.0f, -38.0f}) {
        Vec2 dir = host::Rotate({1, 0}, a);
        // Walks outwards in steps of 0.01 until the distance to the body is no longer negative, so
        // the spikes follow the silhouette if the body shape changes. The limit of 1.5 ends the
        // walk even if no edge is met.
        float t = 0.4f;
        while (BodySdf(centre + dir * t) < 0 && t < 1.5f) t += 0.01f;
        // The foot is sunk 0.04 inside the edge found above, so no gap opens between spike and
        // body. The body is painted later and covers it.
        Vec2 edge = centre + dir * (t - 0.04f), side{-dir.y, dir.x};
        // The two outermost spikes, at 42 and -38 degrees, are shorter, which tapers the row at
        // both ends.
        float len = a > 30 || a < -30 ? 0.2f : 0.26f;
        OutlinedPolygon(p, k, {edge + side * 0.11f, edge + dir * len + side * -0.03f, edge - side * 0.11f},
                        Paint::Linear(edge, s.color, edge + dir * len, Lighter(s.color, 0.35f)));
    }
}

void Mane(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Tuft {
        Vec2 c;
        float r;
    } tufts[] = {{{-0.02f, 0.98f}, 0.15f}, {{0.3f, 1.02f}, 0.17f}, {{0.6f, 0.9f}, 0.18f},
                 {{0.84f, 0.66f}, 0.17f}, {{0.98f, 0.38f}, 0.15f}, {{1.04f, 0.12f}, 0.12f}};
    Color third = Color::Rgb8(0x9e, 0xe6, 0xff);
    Color cols[] = {s.color, s.color2, third, Mix(s.color, s.color2, 0.5f)};
    // Taking the smallest distance to the tufts merges them into one shape, so the outline runs
    // round the whole mane and not between the tufts.
    p.Fill([&](Vec2 q) {
        float d = 1e9f;
        for (auto& t : tufts) d = std::min(d, sdf::Circle(q, t.c, t.r));
        return d;
    }, {-0.2f, -0.05f}, {1.2f, 1.2f}, k.outline, OUTLINE);
    // Painted from the lowest tuft up, so a higher tuft overlaps the one below it. The four
    // colours repeat after index 3, and neighbouring tufts still differ: indices 4 and 5 get the
    // first and second colours again.
    for (int i = 5; i >= 0; --i) {
        Color c = cols[i % 4];
        p.Circle(tufts[i].c, tufts[i].r, Paint::Linear(tufts[i].c + Vec2{0, tufts[i].r}, Lighter(c, 0.3f),
                                                       tufts[i].c - Vec2{0, tufts[i].r}, c));
        p.Curve(tufts[i].c + Vec2{-tufts[i].r * 0.4f, tufts[i].r * 0.3f}, tufts[i].c + Vec2{0, tufts[i].r * 0.55f},
                tufts[i].c + Vec2{tufts[i].r * 0.45f, tufts[i].r * 0.25f}, 0.025f, WHITE.WithAlpha(0.6f), 8);
    }
}

// The look is left unnamed because the beads are edged in a darker pearl colour instead of the
// outline colour; the parameter stays for the PartFn signature.
void Pearls(Painter& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 9; ++i) {
        // Nine beads at t = 0 to 1 in eighths along a quadratic curve. The string hangs halfway to
        // its control point: the middle bead, t = 0.5, is at {-0.1, -0.11} although the control
        // point is at y = -0.24.
        float t = i / 8.0f;
        Vec2 c = Vec2{-0.78f, 0.02f} * ((1 - t) * (1 - t)) + Vec2{-0.12f, -0.24f} * (2 * (1 - t) * t) +
                 Vec2{0.62f, 0.02f} * (t * t);
        p.Circle(c, 0.045f, Darker(s.color, 0.7f), 0.012f);
        p.Circle(c, 0.045f, Paint::Radial(c + Vec2{-0.015f, 0.015f}, 0.05f, WHITE, s.color));
    }
}

void Scarf(Painter& p, const SkinLook& k, const SkinPart& s) {
    auto along = [](Vec2 q) { return q.y - (-0.06f + 0.04f * q.x + 0.12f * q.x * q.x); };
    // Keeps what is within 0.09 of the curved middle line and no more than 0.05 outside the body,
    // so the cloth wraps the neck and stands out slightly at the sides.
    auto band = [along](Vec2 q) { return std::max(std::abs(along(q)) - 0.09f, BodySdf(q) - 0.05f); };
    auto striped = [&](Vec2 q) {
        // The 4.0 keeps the argument positive, as fmod takes the sign of its first operand and a
        // negative result would always count as a stripe. The lowest value in the box is -1.0 -
        // 0.12 + 4.0 = 2.88.
        float t = std::fmod(q.x + 0.4f * q.y + 4.0f, 0.24f);
        return t < 0.09f ? s.color2 : s.color;
    };
    Vec2 lo{-1.0f, -0.3f}, hi{1.0f, 0.3f};
    // The outlines of the band and of the loose end both go down before either is coloured.
    // Colouring one piece fully first would leave the other's outline running across the join.
    p.Fill(band, lo, hi, k.outline, LINE);
    // The loose end hangs over the front.
    Vec2 endC{-0.36f, -0.3f};
    auto end = [endC](Vec2 q) { return sdf::RoundBox(q, endC, {0.1f, 0.2f}, 0.04f, -10); };
    p.Fill(end, endC - Vec2{0.3f, 0.3f}, endC + Vec2{0.3f, 0.3f}, k.outline, LINE);
    p.Shade(band, lo, hi, striped);
    p.Shade(end, endC - Vec2{0.3f, 0.3f}, endC + Vec2{0.3f, 0.3f},
               [&](Vec2 q) { return std::fmod(q.y + 4.0f, 0.16f) < 0.06f ? s.color2 : Darker(s.color, 0.92f); });
    for (int i = 0; i < 4; ++i) {
        // The fringe starts at the lower edge of the loose end and uses the same -10 degree turn;
        // the two angles must change together.
        Vec2 f = endC + host::Rotate({-0.07f + i * 0.047f, -0.2f}, -10);
        p.Line(f, f + host::Rotate({0, -0.06f}, -10), 0.025f, Darker(s.color, 0.85f));
    }
}

void Neckerchief(Painter& p, const SkinLook& k, const SkinPart& s) {
    auto along = [](Vec2 q) { return q.y - (-0.04f + 0.04f * q.x + 0.1f * q.x * q.x); };
    auto band = [along](Vec2 q) { return std::max(std::abs(along(q)) - 0.055f, BodySdf(q) - 0.03f); };
    std::vector<Vec2> tri{{-0.42f, -0.02f}, {0.12f, -0.04f}, {-0.2f, -0.42f}};
    // Union of the band and the hanging triangle. Subtracting 0.02 grows the triangle and rounds
    // its corners.
    auto shape = [&](Vec2 q) { return std::min(band(q), sdf::Polygon(q, tri) - 0.02f); };
    Vec2 lo{-1.0f, -0.5f}, hi{1.0f, 0.2f};
    p.Fill(shape, lo, hi, k.outline, LINE);
    p.Fill(shape, lo, hi, Paint::Linear({0, 0.0f}, Lighter(s.color, 0.1f), {0, -0.4f}, Darker(s.color, 0.85f)));
    // The dots are cut to the cloth by the max with shape. The one at {0.45, 0.05} lies about
    // 0.052 above the band's middle line, whose half width is 0.055, so its upper part is trimmed.
    for (Vec2 d : {Vec2{-0.26f, -0.1f}, Vec2{-0.06f, -0.12f}, Vec2{-0.18f, -0.26f}, Vec2{0.45f, 0.05f}, Vec2{-0.62f, 0.0f}})
        p.Fill([&, d](Vec2 q) { return std::max(sdf::Circle(q, d, 0.025f), shape(q)); }, d - Vec2{0.03f, 0.03f},
               d + Vec2{0.03f, 0.03f}, s.color2);
    p.Circle({-0.14f, -0.05f}, 0.05f, k.outline, LINE);
    p.Circle({-0.14f, -0.05f}, 0.05f, Darker(s.color, 0.8f));
}

void CarrotNose(Painter& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> carrot{{-0.58f, 0.35f}, {-1.08f, 0.26f}, {-0.6f, 0.22f}};
    OutlinedPolygon(p, k, carrot, Paint::Linear({0, 0.35f}, Lighter(s.color, 0.25f), {0, 0.22f}, Darker(s.color, 0.85f)));
    Color groove = Darker(s.color, 0.7f);
    p.Line({-0.72f, 0.31f}, {-0.74f, 0.26f}, 0.018f, groove);
    p.Line({-0.86f, 0.29f}, {-0.87f, 0.25f}, 0.016f, groove);
}

void Mustache(Painter& p, const SkinLook& k, const SkinPart& s) {
    auto shape = [](Vec2 q) {
        float l = sdf::Ellipse(q, {-0.38f, 0.265f}, {0.13f, 0.045f}, 16);
        float r = sdf::Ellipse(q, {-0.14f, 0.265f}, {0.13f, 0.045f}, -16);
        float cl = sdf::Circle(q, {-0.5f, 0.3f}, 0.032f), cr = sdf::Circle(q, {-0.02f, 0.3f}, 0.032f);
        // Each half is joined to the small circle that curls up its outer end, then the halves are
        // blended under the nose with a slightly wider radius.
        return sdf::SmoothUnion(sdf::SmoothUnion(l, cl, 0.03f), sdf::SmoothUnion(r, cr, 0.03f), 0.04f);
    };
    // Takes the same radii as the two ellipses above, so keep them equal. It is a named local
    // because it has to live until the drawing below is done.
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.13f, 0.045f}));
    Outlined(p, k, shape, {-0.56f, 0.2f}, {0.04f, 0.36f},
             Paint::Linear({0, 0.31f}, Lighter(s.color, 0.2f), {0, 0.22f}, s.color), LINE * 0.8f);
}

void CometTail(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A comet's tail streaming off the back: broad flames that fade as they
    // trail, each with a bright core, fanned out behind the head.
    struct Flame {
        Vec2 a, c, b;
        float w;
    } flames[] = {{{0.6f, 0.1f}, {0.98f, 0.2f}, {1.32f, 0.12f}, 0.34f},
                  {{0.4f, 0.5f}, {0.88f, 0.72f}, {1.33f, 0.7f}, 0.5f},
                  {{0.0f, 0.78f}, {0.6f, 1.12f}, {1.26f, 1.2f}, 0.5f}};
    for (auto& f : flames) {
        // Brightening as it trails, the way a tail thins into light.
        OutlinedPolygon(p, k, FlameShape(f.a, f.c, f.b, f.w, 8),
                        Paint::Linear(f.a, Lighter(s.color, 0.1f), f.b, Lighter(s.color, 0.7f)));
        // The core starts 15% of the way to the control point and stops 80% of the way from there
        // to the tip, so it stays inside its flame. For the first flame that is about {0.66, 0.12}
        // to {1.25, 0.14}.
        Vec2 a = Lerp(f.a, f.c, 0.15f);
        p.Polygon(FlameShape(a, f.c, Lerp(f.c, f.b, 0.8f), f.w * 0.45f, 6),
                  Paint::Linear(a, s.color2, Lerp(f.c, f.b, 0.8f), s.color2.WithAlpha(0.0f)));
    }
    Twinkle(p, {1.1f, 1.02f}, 0.07f, s.color2);
    Twinkle(p, {1.22f, 0.42f}, 0.05f, s.color2);
}

void SunRays(Painter& p, const SkinLook& k, const SkinPart& s) {
    const Vec2 c{-0.06f, 0.3f};
    // The glow comes before the rays so that it does not wash over them.
    p.Soft([c](Vec2 q) { return sdf::Circle(q, c, 0.9f); }, c - Vec2{1, 1}, c + Vec2{1, 1},
             s.color2.WithAlpha(0.45f), 0.16f);
    for (int i = 0; i < 14; ++i) {
        float a = i * 360.0f / 14 + 6;
        // Long and short rays alternate. This closes cleanly round the circle only because 14 is
        // even; an odd count would put two long rays side by side.
        float outer = i % 2 ? 0.96f : 1.06f;
        Vec2 d = host::Rotate({0, 1}, a);
        Vec2 side = host::Rotate({0, 1}, a + 90);
        OutlinedPolygon(p, k, {c + d * 0.78f + side * 0.12f, c + d * outer, c + d * 0.78f - side * 0.12f},
                        Paint::Linear(c + d * 0.8f, s.color, c + d * outer, Lighter(s.color, 0.45f)));
    }
}

void Cape(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A royal cape behind the frog: a high collar standing up behind the
    // head, and the hem flaring out on both sides below the shoulders.
    std::vector<Vec2> cape{{-0.62f, 0.3f},  {-0.98f, 0.64f}, {-0.92f, 0.1f},  {-1.2f, -0.96f}, {-0.9f, -0.88f},
                           {-0.6f, -0.98f}, {0.0f, -0.95f},  {0.6f, -0.98f},  {0.9f, -0.88f},  {1.22f, -0.96f},
                           {0.96f, 0.12f},  {1.06f, 0.66f},  {0.66f, 0.36f}};
    OutlinedPolygon(p, k, cape, Paint::Linear({0, 0.5f}, Lighter(s.color, 0.15f), {0, -0.95f}, Darker(s.color, 0.72f)));
    // The lining shows on the collar's inside.
    p.Polygon({{-0.66f, 0.3f}, {-0.93f, 0.58f}, {-0.86f, 0.16f}}, s.color2);
    // Each lining triangle is a little smaller than its collar point, 1.0 against 1.06 on this
    // side, which leaves a rim of the cape's colour.
    p.Polygon({{0.7f, 0.36f}, {1.0f, 0.6f}, {0.91f, 0.16f}}, s.color2);
    Color fold = Darker(s.color, 0.62f);
    p.Line({-0.96f, -0.2f}, {-1.08f, -0.85f}, 0.028f, fold);
    p.Line({0.98f, -0.2f}, {1.1f, -0.85f}, 0.028f, fold);
}

void Wisps(Painter& p, const SkinLook& k, const SkinPart& s) {
    // Two will-o'-the-wisps floating beside a ghost, flickering upwards.
    struct Wisp {
        Vec2 c;
        float size;
    } wisps[] = {{{-1.08f, 0.62f}, 0.22f}, {{1.1f, -0.12f}, 0.19f}};
    for (auto& w : wisps) {
        // Everything about a wisp scales with its size. The first, size 0.22, has its root at y =
        // 0.4 and its tip at about y = 0.97, leaning 0.066 to the right.
        Vec2 root = w.c - Vec2{0, w.size}, tip = w.c + Vec2{w.size * 0.3f, w.size * 1.6f};
        auto flame = FlameShape(root, w.c + Vec2{-w.size * 0.5f, w.size * 0.6f}, tip, w.size * 1.5f);
        p.Soft([&](Vec2 q) { return sdf::Circle(q, w.c, w.size * 0.8f); }, w.c - Vec2{w.size, w.size},
                 w.c + Vec2{w.size, w.size}, s.color.WithAlpha(0.45f), w.size * 0.8f);
        OutlinedPolygon(p, k, flame, Paint::Linear(root, Lighter(s.color, 0.5f), tip, s.color));
        // The pale face must follow the flame, and the two eyes must follow the face.
        p.Circle(w.c - Vec2{0.0f, w.size * 0.25f}, w.size * 0.35f, Lighter(s.color, 0.8f));
        p.Circle(w.c + Vec2{-w.size * 0.14f, -w.size * 0.2f}, w.size * 0.08f, k.pupil);
        p.Circle(w.c + Vec2{w.size * 0.14f, -w.size * 0.2f}, w.size * 0.08f, k.pupil);
    }
}

// One row of the lookup table: the name a skin uses, the layer in which the piece is painted, and
// its painter.
struct AccessoryDef {
    const char* kind;
    Layer layer;
    PartFn draw;
};
// A new accessory needs a row here to be found at all. Kinds must be unique, as the search stops
// at the first match. Row order sets the order of AccessoryKinds but not the painting order, which
// comes from the look.
const AccessoryDef ACCESSORIES[] = {
    {"bow", Layer::FRONT, Bow},
    {"crown", Layer::FRONT, Crown},
    {"leaf", Layer::FRONT, Leaf},
    {"cap", Layer::FRONT, Cap},
    {"topHat", Layer::FRONT, TopHat},
    {"wizardHat", Layer::FRONT, WizardHat},
    {"chefHat", Layer::FRONT, ChefHat},
    {"cowboyHat", Layer::FRONT, CowboyHat},
    {"bandana", Layer::FRONT, Bandana},
    {"eyepatch", Layer::FRONT, Eyepatch},
    {"ninjaMask", Layer::BODY, NinjaMask},
    {"helmet", Layer::FRONT, Helmet},
    {"antennae", Layer::BACK, Antennae},
    {"antenna", Layer::FRONT, Antenna},
    {"ears", Layer::BACK, Ears},
    {"catEars", Layer::BACK, CatEars},
    {"wings", Layer::BACK, Wings},
    {"batWings", Layer::BACK, BatWings},
    {"horns", Layer::BACK, Horns},
    {"spikes", Layer::BACK, Spikes},
    {"unicornHorn", Layer::FRONT, UnicornHorn},
    {"mane", Layer::BACK, Mane},
    {"shell", Layer::FRONT, Shell},
    {"pearls", Layer::BODY, Pearls},
    {"knightHelmet", Layer::FRONT, KnightHelmet},
    {"scarf", Layer::BODY, Scarf},
    {"neckerchief", Layer::BODY, Neckerchief},
    {"carrotNose", Layer::FRONT, CarrotNose},
    {"mustache", Layer::FRONT, Mustache},
    {"stem", Layer::FRONT, Stem},
    {"calyx", Layer::FRONT, Calyx},
    {"bigStar", Layer::FRONT, BigStar},
    {"cometTail", Layer::BACK, CometTail},
    {"planet", Layer::FRONT, Planet},
    {"crescent", Layer::FRONT, Crescent},
    {"sunRays", Layer::BACK, SunRays},
    {"cape", Layer::BACK, Cape},
    {"halo", Layer::FRONT, Halo},
    {"flower", Layer::FRONT, Flower},
    {"wisps", Layer::FRONT, Wisps},
};

// Exact, case-sensitive search. Returns a pointer into the constant table, or nullptr for an
// unknown kind, which callers have to test.
const AccessoryDef* FindAccessory(const std::string& kind) {
    for (auto& d : ACCESSORIES)
        if (kind == d.kind) return &d;
    return nullptr;
}

}  // namespace

void DrawAccessories(Painter& p, const SkinLook& k, Layer layer) {
    for (const SkinPart& a : k.accessories) {
        const AccessoryDef* d = FindAccessory(a.kind);
        // Unknown kinds are skipped silently, as are those of other layers, so a look is complete
        // only after a call for each layer. A kind listed twice is drawn twice.
        if (d && d->layer == layer) d->draw(p, k, a);
    }
}

bool IsAccessory(const std::string& kind) { return FindAccessory(kind) != nullptr; }

// The list is built from the table on the first call and then reused, so the returned reference
// stays valid between calls.
const std::vector<std::string>& AccessoryKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (auto& d : ACCESSORIES) v.push_back(d.kind);
        return v;
    }();
    return kinds;
}

}  // namespace plimo::skinart
