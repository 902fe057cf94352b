#include "host/Painter.h"

namespace host {

Color Paint::At(Vec2 q) const {
    switch (kind) {
        case Kind::SOLID: return c0;
        case Kind::LINEAR: {
            Vec2 d = p1 - p0;
            float len2 = d.SqrLength();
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
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

float RoundBox(Vec2 p, Vec2 c, Vec2 half, float radius, float rotDeg) {
    Vec2 q = rotDeg != 0 ? Rotate(p - c, -rotDeg) : p - c;
    radius = std::min(radius, std::min(half.x, half.y));
    Vec2 d{std::abs(q.x) - half.x + radius, std::abs(q.y) - half.y + radius};
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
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
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace sdf

void Painter::Polygon(const std::vector<Vec2>& v, const Paint& p, float grow) {
    if (v.empty()) return;
    Vec2 lo = v[0], hi = v[0];
    for (Vec2 q : v) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    Fill([&](Vec2 q) { return sdf::Polygon(q, v); }, lo, hi, p, grow);
}

void Painter::Curve(Vec2 a, Vec2 c, Vec2 b, float width, const Paint& p, int segments) {
    // One pass over the union of the segments, so overlapping caps do not darken.
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        pts.push_back(a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t));
    }
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    float h = width / 2;
    Fill(
        [&](Vec2 q) {
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdf::Segment(q, pts[i - 1], pts[i], h));
            return d;
        },
        lo - Vec2{h, h}, hi + Vec2{h, h}, p);
}

void Painter::Blend(int x, int y, Color c, float coverage) {
    uint8_t* px = img_.At(x, y);
    float sa = Clamp01(c.a * coverage);
    float da = px[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto ch = [&](float s, uint8_t d) {
        float v = (s * sa + (d / 255.0f) * da * (1 - sa)) / oa;
        return static_cast<uint8_t>(std::lround(Clamp01(v) * 255));
    };
    px[0] = ch(c.r, px[0]);
    px[1] = ch(c.g, px[1]);
    px[2] = ch(c.b, px[2]);
    px[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

}  // namespace host
