#pragma once
// What the painter fills: paints (a colour or a two-stop gradient) and
// shapes as signed distance functions, in drawing units, negative inside.
// The structs are the shapes the painter asks about many pixels, with what
// does not change from pixel to pixel worked out once.

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Math.h"

namespace host {

// Fill colour: solid, or a two-stop linear or radial gradient.
struct Paint {
    enum class Kind { SOLID, LINEAR, RADIAL };
    Kind kind = Kind::SOLID;
    Color c0, c1;
    Vec2 p0, p1;  // LINEAR: from p0 (c0) to p1 (c1); RADIAL: centre p0, radius p1.x
    Paint(Color c = {}) : c0(c), c1(c) {}
    static Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb) {
        Paint p(ca);
        p.kind = Kind::LINEAR, p.c1 = cb, p.p0 = a, p.p1 = b;
        return p;
    }
    static Paint Radial(Vec2 center, float radius, Color inner, Color outer) {
        Paint p(inner);
        p.kind = Kind::RADIAL, p.c1 = outer, p.p0 = center, p.p1 = {radius, 0};
        return p;
    }
    Color At(Vec2 q) const;
    // One colour along a row of pixels: solid, or a gradient straight up or down.
    bool FlatAlongRows() const { return kind == Kind::SOLID || (kind == Kind::LINEAR && p0.x == p1.x); }
};

// A Paint worked out with its divisions done once, for asking it per pixel.
struct PaintShader {
    Paint::Kind kind;
    Color c0, c1;
    Vec2 p0, d;
    float inv = 0;
    explicit PaintShader(const Paint& p) : kind(p.kind), c0(p.c0), c1(p.c1), p0(p.p0), d(p.p1 - p.p0) {
        if (kind == Paint::Kind::LINEAR && d.SqrLength() > 0) inv = 1 / d.SqrLength();
        if (kind == Paint::Kind::RADIAL && p.p1.x > 0) inv = 1 / p.p1.x;
    }
    Color operator()(Vec2 q) const {
        if (kind == Paint::Kind::SOLID) return c0;
        float t = kind == Paint::Kind::LINEAR ? Vec2::Dot(q - p0, d) * inv : (q - p0).Length() * inv;
        t = Clamp01(t);
        return {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t, c0.a + (c1.a - c0.a) * t};
    }
};

namespace sdf {
inline float Circle(Vec2 p, Vec2 c, float r) { return (p - c).Length() - r; }
float Ellipse(Vec2 p, Vec2 c, Vec2 radii, float rotDeg = 0);
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float radius, float rotDeg = 0);
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float Polygon(Vec2 p, const std::vector<Vec2>& v);
// Smooth union: blends two shapes over a band of width k, for organic joins.
inline float SmoothUnion(float a, float b, float k) {
    float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1 - h);
}
// sdf::Ellipse's estimate with its reciprocals and rotation worked out once
// per shape rather than once per pixel.
struct EllipseShape {
    Vec2 c, inv, inv2;
    float cs = 1, sn = 0, minR;
    EllipseShape(Vec2 centre, Vec2 r, float rotDeg = 0)
        : c(centre), inv{1 / r.x, 1 / r.y}, inv2{1 / (r.x * r.x), 1 / (r.y * r.y)}, minR(std::min(r.x, r.y)) {
        if (rotDeg != 0) cs = std::cos(rotDeg * DEG2RAD), sn = std::sin(rotDeg * DEG2RAD);
    }
    float operator()(Vec2 p) const {
        Vec2 d = p - c;
        Vec2 q{d.x * cs + d.y * sn, d.y * cs - d.x * sn};
        float ax = q.x * inv.x, ay = q.y * inv.y, bx = q.x * inv2.x, by = q.y * inv2.y;
        float k0 = std::sqrt(ax * ax + ay * ay), k1 = std::sqrt(bx * bx + by * by);
        return k1 < 1e-6f ? -minR : k0 * (k0 - 1.0f) / k1;
    }
    // The estimate is close to a distance near the edge, but off the ends of
    // a long ellipse it changes faster, about 0.28 x (length / width)^2 (2.2
    // at three times as long as wide, 4.2 at four): what to tell
    // Painter::SetShapeSlope, with some room.
    static float Slope(Vec2 r) {
        float k = std::max(r.x, r.y) / std::min(r.x, r.y);
        return 0.3f * k * k;
    }
};
}  // namespace sdf

// sdf::Segment with its division worked out once, for strokes asked about
// many pixels.
struct SegmentShape {
    Vec2 a, ba;
    float inv, halfWidth;
    SegmentShape(Vec2 from, Vec2 to, float half)
        : a(from), ba(to - from), inv(ba.SqrLength() > 0 ? 1 / ba.SqrLength() : 0), halfWidth(half) {}
    float operator()(Vec2 p) const {
        Vec2 pa = p - a;
        float h = Clamp01(Vec2::Dot(pa, ba) * inv);
        return (pa - ba * h).Length() - halfWidth;
    }
};

// sdf::Polygon with each edge's division worked out once.
struct PolygonShape {
    struct Edge {
        Vec2 from, e;
        float inv, toY;
    };
    std::vector<Edge> edges;
    explicit PolygonShape(const std::vector<Vec2>& v);
    float operator()(Vec2 p) const;
};

}  // namespace host
