/*
 * Works out gradient colours and signed distances for single points, keeping no state between
 * calls. The sdf functions take raw shape data each time, while PolygonShape stores per-edge
 * values at construction and then runs the same distance and inside test as sdf::Polygon.
 */
#include "host/Shapes.h"

namespace host {

Color Paint::At(Vec2 q) const {
    switch (kind) {
        case Kind::SOLID: return c0;
        case Kind::LINEAR: {
            Vec2 d = p1 - p0;
            float len2 = d.SqrLength();
            // Projects q onto the line from p0 to p1: with p0 (0,0), p1 (10,0) and q (4,7), t is
            // 40 / 100 = 0.4. Coinciding ends give c0.
            float t = len2 > 0 ? Clamp01(Vec2::Dot(q - p0, d) / len2) : 0;
            return Lerp(c0, c1, t);
        }
        case Kind::RADIAL: {
            float t = p1.x > 0 ? Clamp01((q - p0).Length() / p1.x) : 0;
            return Lerp(c0, c1, t);
        }
    }
    return c0;
}

namespace sdf {

float Ellipse(Vec2 p, Vec2 c, Vec2 r, float rotDeg) {
    Vec2 q = rotDeg != 0 ? Rotate(p - c, -rotDeg) : p - c;
    // Quilez's first-order approximation: exact on the axes, close elsewhere,
    // and all an anti-aliased edge needs.
    float k0 = Vec2{q.x / r.x, q.y / r.y}.Length();
    float k1 = Vec2{q.x / (r.x * r.x), q.y / (r.y * r.y)}.Length();
    // At the centre k1 is zero and the division below would fail, so the smaller radius stands in.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

float RoundBox(Vec2 p, Vec2 c, Vec2 half, float radius, float rotDeg) {
    Vec2 q = rotDeg != 0 ? Rotate(p - c, -rotDeg) : p - c;
    radius = std::min(radius, std::min(half.x, half.y));
    Vec2 d{std::abs(q.x) - half.x + radius, std::abs(q.y) - half.y + radius};
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    // With half (5,3), radius 1 and q (8,0), d is (4,-2), giving 4 + 0 - 1 = 3. The min term
    // counts only when both parts of d are negative.
    return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    float l2 = ba.SqrLength();
    float h = l2 > 0 ? Clamp01(Vec2::Dot(pa, ba) / l2) : 0;
    return (pa - ba * h).Length() - halfWidth;
}

float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = (p - v[0]).SqrLength();
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * Clamp01(Vec2::Dot(w, e) / e.SqrLength());
        d = std::min(d, b.SqrLength());
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips at each edge crossed by a horizontal ray from p, so an odd count leaves s
        // negative, meaning inside. The half-open y test keeps a shared vertex from counting
        // twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace sdf

PolygonShape::PolygonShape(const std::vector<Vec2>& v) {
    if (v.size() < 3) return;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        // Stores v[j].y itself for the crossing test, as rebuilding it from e could round
        // differently.
        edges.push_back({v[i], e, 1 / e.SqrLength(), v[j].y});
    }
}

float PolygonShape::operator()(Vec2 p) const {
    // sdf::Polygon, walking the same edges in the same order.
    if (edges.empty()) return 1e9f;
    float d = (p - edges[0].from).SqrLength();
    float s = 1;
    for (const Edge& ed : edges) {
        Vec2 w = p - ed.from;
        Vec2 b = w - ed.e * Clamp01(Vec2::Dot(w, ed.e) * ed.inv);
        d = std::min(d, b.SqrLength());
        bool c1 = p.y >= ed.from.y, c2 = p.y < ed.toY, c3 = ed.e.x * w.y > ed.e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace host
