#pragma once
// A small anti-aliased rasteriser for the game's drawn art. Shapes are signed
// distance functions: a pixel's coverage is how far inside the edge it lies,
// which gives clean edges at any size without supersampling. Coordinates are
// drawing units with y up, mapped onto the image by an origin and a scale.

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Image.h"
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
}  // namespace sdf

class Painter {
public:
    // origin: image pixel of drawing point (0, 0); scale: pixels per drawing unit.
    Painter(Image& img, Vec2 origin, float scale) : img_(img), origin_(origin), scale_(scale) {}
    // Drawing units centred in the image, `unitsHigh` units from bottom to top.
    static Painter Centered(Image& img, float unitsHigh) {
        return Painter(img, {img.width / 2.0f, img.height / 2.0f}, img.height / unitsHigh);
    }

    // Fills where sdf(p) < grow, within the bounds (drawing units).
    template <class F>
    void Fill(F&& sdfFn, Vec2 boundsMin, Vec2 boundsMax, const Paint& paint, float grow = 0);

    void Circle(Vec2 c, float r, const Paint& p, float grow = 0) {
        Fill([&](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, p, grow);
    }
    void Ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotDeg = 0, float grow = 0) {
        float m = std::max(radii.x, radii.y);
        Fill([&](Vec2 q) { return sdf::Ellipse(q, c, radii, rotDeg); }, c - Vec2{m, m}, c + Vec2{m, m}, p, grow);
    }
    void RoundRect(Vec2 c, Vec2 half, float radius, const Paint& p, float rotDeg = 0, float grow = 0) {
        float m = std::hypot(half.x, half.y);
        Fill([&](Vec2 q) { return sdf::RoundBox(q, c, half, radius, rotDeg); }, c - Vec2{m, m}, c + Vec2{m, m}, p,
             grow);
    }
    void Line(Vec2 a, Vec2 b, float width, const Paint& p) {
        float h = width / 2;
        Fill([&](Vec2 q) { return sdf::Segment(q, a, b, h); }, {std::min(a.x, b.x) - h, std::min(a.y, b.y) - h},
             {std::max(a.x, b.x) + h, std::max(a.y, b.y) + h}, p);
    }
    void Polygon(const std::vector<Vec2>& v, const Paint& p, float grow = 0);
    // Quadratic curve from a to b bent towards c, drawn as a round-capped stroke.
    void Curve(Vec2 a, Vec2 c, Vec2 b, float width, const Paint& p, int segments = 16);

    float Scale() const { return scale_; }
    Image& image() { return img_; }

private:
    void Blend(int x, int y, Color c, float coverage);
    Image& img_;
    Vec2 origin_;
    float scale_;
};

template <class F>
void Painter::Fill(F&& sdfFn, Vec2 lo, Vec2 hi, const Paint& paint, float grow) {
    float pad = grow + 2.0f / scale_;
    int x0 = std::max(0, static_cast<int>(std::floor(origin_.x + (lo.x - pad) * scale_)));
    int x1 = std::min(img_.width - 1, static_cast<int>(std::ceil(origin_.x + (hi.x + pad) * scale_)));
    int y0 = std::max(0, static_cast<int>(std::floor(origin_.y - (hi.y + pad) * scale_)));
    int y1 = std::min(img_.height - 1, static_cast<int>(std::ceil(origin_.y - (lo.y - pad) * scale_)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 q{(x + 0.5f - origin_.x) / scale_, (origin_.y - (y + 0.5f)) / scale_};
            float d = (sdfFn(q) - grow) * scale_;  // pixels, negative inside
            float cov = Clamp01(0.5f - d);
            if (cov > 0) Blend(x, y, paint.At(q), cov);
        }
    }
}

}  // namespace host
