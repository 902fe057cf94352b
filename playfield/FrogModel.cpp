/*
 * Builds point lists for stars, hearts and flames, and paints polygons either clipped to the body
 * or outlined in the skin's colour, with Bounds supplying the box the painter needs. Scatter picks
 * marking positions by seeded trial, using BodySdf and NearFace to stay on the body and off the
 * face.
 */
#include "playfield/FrogModel.h"

#include <cmath>

namespace plimo::skinart {

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, float rotDeg, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        // Tips and notches alternate: with 5 points the step is 180 / 5 = 36 degrees, and the
        // first tip is straight above c before rotDeg turns it.
        v.push_back(c + host::Rotate({0, r}, rotDeg + i * 180.0f / points));
    }
    return v;
}

std::vector<Vec2> HeartPoints(Vec2 c, float size, float rotDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < 28; ++i) {
        float t = i * 2 * host::PI / 28;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // x runs from -16 to 16, so dividing by 34 makes the heart 32 / 34, about 0.94, of size
        // wide.
        v.push_back(c + host::Rotate(Vec2{x, y + 2} * (size / 34), rotDeg));
    }
    return v;
}

std::vector<Vec2> FlameShape(Vec2 a, Vec2 c, Vec2 b, float width, int n) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        Vec2 pt = a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t);
        Vec2 tan = (c - a) * (2 * (1 - t)) + (b - c) * (2 * t);
        Vec2 nrm = Vec2{-tan.y, tan.x} * (1 / std::max(tan.Length(), 1e-5f));
        // Starting the sine at 0.15 pi gives the root about 0.58 of the full width instead of a
        // point. At t = 1 the sine is about zero, and the max stops a tiny negative rounding from
        // making pow return NaN.
        float w = width * 0.5f * std::pow(std::max(0.0f, std::sin(host::PI * (0.15f + 0.85f * t))), 0.7f);
        left.push_back(pt + nrm * w);
        right.push_back(pt - nrm * w);
    }
    // The right side is appended backwards to make one closed loop, without its tip, which all but
    // coincides with the left one: n = 10 gives 11 + 10 = 21 points.
    left.insert(left.end(), right.rbegin() + 1, right.rend());
    return left;
}

void Bounds(const std::vector<Vec2>& v, Vec2& lo, Vec2& hi) {
    // The list must hold at least one point, as the first one seeds both corners.
    lo = hi = v[0];
    for (Vec2 q : v) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
}

void PolygonOnBody(Painter& p, const std::vector<Vec2>& v, const Paint& paint) {
    Vec2 lo, hi;
    Bounds(v, lo, hi);
    FillOnBody(p, host::PolygonShape(v), lo, hi, paint);
}

void OutlinedPolygon(Painter& p, const SkinLook& k, const std::vector<Vec2>& v, const Paint& paint) {
    Vec2 lo, hi;
    Bounds(v, lo, hi);
    p.Outlined(host::PolygonShape(v), lo, hi, k.outline, LINE, paint);
}

void Gloss(Painter& p, Vec2 c, Vec2 r, float rotDeg, float alpha) {
    p.Ellipse(c, r, WHITE.WithAlpha(alpha), rotDeg);
}

void OutlinedCurve(Painter& p, const SkinLook& k, Vec2 a, Vec2 c, Vec2 b, float width, const Paint& paint) {
    p.Curve(a, c, b, width + 2 * LINE, k.outline, CURVE_STEPS);
    p.Curve(a, c, b, width, paint, CURVE_STEPS);
}

void Twinkle(Painter& p, Vec2 c, float r, Color col) {
    std::vector<Vec2> v;
    for (int i = 0; i < 8; ++i) v.push_back(c + host::Rotate({0, i % 2 ? r * 0.22f : r}, i * 45.0f));
    p.Soft([&](Vec2 q) { return sdf::Circle(q, c, r * 0.3f); }, c - Vec2{r, r}, c + Vec2{r, r},
             col.WithAlpha(col.a * 0.5f), r * 0.4f);
    p.Polygon(v, col);
    p.Circle(c, r * 0.16f, WHITE);
}

bool NearFace(Vec2 c, float margin) {
    if ((c - EYE_NEAR).Length() < EYE_NEAR_R + margin) return true;
    if ((c - EYE_FAR).Length() < EYE_FAR_R + margin) return true;
    return c.x < 0.22f && c.y > -0.04f - margin && c.y < 0.36f + margin;
}

std::vector<Vec2> Scatter(int count, uint32_t seed, float faceMargin) {
    std::vector<Vec2> out;
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return (s >> 8) / 16777216.0f;
    };
    // The cap on tries ends the search when the body is too crowded, so callers may get fewer than
    // count points.
    for (int tries = 0; tries < 400 && static_cast<int>(out.size()) < count; ++tries) {
        Vec2 c{-1.0f + 2.0f * next(), -0.95f + 1.95f * next()};
        if (BodySdf(c) > -0.06f || NearFace(c, faceMargin)) continue;
        bool crowded = false;
        for (Vec2 o : out) crowded = crowded || (o - c).Length() < 0.2f;
        if (!crowded) out.push_back(c);
    }
    return out;
}

}  // namespace plimo::skinart
