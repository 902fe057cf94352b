#include "playfield/FrogArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/FieldReader.h"
#include "host/Log.h"
#include "host/Painter.h"
#include "host/Paths.h"

namespace plimo {

using host::Color;
using host::Paint;
using host::Vec2;
namespace sdf = host::sdf;

namespace {

// ---------------------------------------------------------------------------
// The frog's model. It is drawn facing left, in a three-quarter view: the near
// eye (left) larger and lower, the far eye smaller, the mouth towards the left.
// Every skin keeps this body; skins differ by colour, markings and what is worn.

constexpr Vec2 EYE_NEAR{-0.46f, 0.6f};
constexpr Vec2 EYE_FAR{0.3f, 0.66f};
constexpr float EYE_BUMP_NEAR = 0.34f, EYE_BUMP_FAR = 0.3f;
constexpr float EYE_NEAR_R = EYE_BUMP_NEAR * 0.7f, EYE_FAR_R = EYE_BUMP_FAR * 0.68f;
constexpr float OUTLINE = 0.065f;
// Worn things get a slightly thinner outline than the body, the same on all.
constexpr float LINE = OUTLINE * 0.7f;
constexpr Vec2 BODY_LO{-1.1f, -1.0f}, BODY_HI{1.1f, 1.05f};
constexpr Vec2 HEAD_TOP{-0.07f, 0.82f};  // between the eyes, where hats sit

// host::sdf::Ellipse's estimate with its reciprocals and rotation worked out
// once per shape rather than once per pixel.
struct EllipseSdf {
    Vec2 c, inv, inv2;
    float cs = 1, sn = 0, minR;
    EllipseSdf(Vec2 centre, Vec2 r, float rotDeg = 0)
        : c(centre), inv{1 / r.x, 1 / r.y}, inv2{1 / (r.x * r.x), 1 / (r.y * r.y)}, minR(std::min(r.x, r.y)) {
        if (rotDeg != 0) cs = std::cos(rotDeg * host::DEG2RAD), sn = std::sin(rotDeg * host::DEG2RAD);
    }
    float operator()(Vec2 p) const {
        Vec2 d = p - c;
        Vec2 q{d.x * cs + d.y * sn, d.y * cs - d.x * sn};
        float ax = q.x * inv.x, ay = q.y * inv.y, bx = q.x * inv2.x, by = q.y * inv2.y;
        float k0 = std::sqrt(ax * ax + ay * ay), k1 = std::sqrt(bx * bx + by * by);
        return k1 < 1e-6f ? -minR : k0 * (k0 - 1.0f) / k1;
    }
};

inline float SmoothUnion(float a, float b, float k, float invK) {
    float h = host::Clamp01(0.5f + 0.5f * (b - a) * invK);
    return host::Lerp(b, a, h) - k * h * (1 - h);
}

float BodySdf(Vec2 p) {
    // The whole frog is asked this for every pixel near its edge, so it is
    // kept to two ellipses and two circles.
    static const EllipseSdf trunk({0.02f, -0.22f}, {0.9f, 0.66f}), head({-0.06f, 0.18f}, {0.8f, 0.55f});
    float d = SmoothUnion(trunk(p), head(p), 0.25f, 4.0f);
    d = SmoothUnion(d, sdf::Circle(p, EYE_NEAR, EYE_BUMP_NEAR), 0.18f, 1 / 0.18f);
    return SmoothUnion(d, sdf::Circle(p, EYE_FAR, EYE_BUMP_FAR), 0.18f, 1 / 0.18f);
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
Color Mix(Color a, Color b, float t) { return host::Lerp(a, b, t); }
const Color WHITE{1, 1, 1, 1};

// ---------------------------------------------------------------------------
// The rasteriser. The same shapes and coverage as host::Painter, but a skin is
// drawn on the main thread when it is first worn, so it skips what it can: the
// picture is walked in small tiles, and a tile whose centre is far enough
// inside or outside a shape is filled or skipped without asking the shape about
// each pixel. That holds because every shape here is a distance (or close to
// one: it changes no faster than about one unit per unit moved).

class Canvas {
public:
    Canvas(host::Image& img, float unitsHigh)
        : img_(img), origin_{img.width / 2.0f, img.height / 2.0f}, scale_(img.height / unitsHigh) {}

    float Scale() const { return scale_; }
    host::Image& image() { return img_; }
    // The pixels drawn so far, for compositing a layer back cheaply.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    // Set while drawing what the body will cover: the inside of the body is
    // skipped, tile by tile, as if it were outside every shape.
    bool behindBody = false;

    // Fills where sdf(p) < grow, within the bounds (drawing units), with a
    // colour chosen per point.
    template <class F, class C>
    void Shade(F&& sdfFn, Vec2 lo, Vec2 hi, C&& colourAt, float grow = 0, float soft = 0);
    // A fill whose edge fades over `soft` drawing units instead of one pixel:
    // glows and gloss.
    template <class F>
    void Soft(F&& sdfFn, Vec2 lo, Vec2 hi, Color c, float soft) {
        Shade(sdfFn, lo - Vec2{soft, soft}, hi + Vec2{soft, soft}, [c](Vec2) { return c; }, 0, soft);
    }

    // host::Paint worked out inline, with its divisions done once.
    struct Shader {
        Paint::Kind kind;
        Color c0, c1;
        Vec2 p0, d;
        float inv;
        explicit Shader(const Paint& p) : kind(p.kind), c0(p.c0), c1(p.c1), p0(p.p0), d(p.p1 - p.p0), inv(0) {
            if (kind == Paint::Kind::LINEAR && d.SqrLength() > 0) inv = 1 / d.SqrLength();
            if (kind == Paint::Kind::RADIAL && p.p1.x > 0) inv = 1 / p.p1.x;
        }
        Color operator()(Vec2 q) const {
            if (kind == Paint::Kind::SOLID) return c0;
            float t = kind == Paint::Kind::LINEAR ? Vec2::Dot(q - p0, d) * inv : (q - p0).Length() * inv;
            t = host::Clamp01(t);
            return {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
                    c0.a + (c1.a - c0.a) * t};
        }
    };

    template <class F>
    void Fill(F&& sdfFn, Vec2 lo, Vec2 hi, const Paint& paint, float grow = 0) {
        if (paint.kind == Paint::Kind::SOLID) {
            Color c = paint.c0;
            Shade(sdfFn, lo, hi, [c](Vec2) { return c; }, grow);
        } else {
            Shade(sdfFn, lo, hi, Shader(paint), grow);
        }
    }
    void Circle(Vec2 c, float r, const Paint& p, float grow = 0) {
        Fill([&](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, p, grow);
    }
    void Ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotDeg = 0, float grow = 0) {
        float m = std::max(radii.x, radii.y);
        Fill(EllipseSdf(c, radii, rotDeg), c - Vec2{m, m}, c + Vec2{m, m}, p, grow);
    }
    // The outline (the shape grown by `width`) and the fill in one pass, since
    // nearly everything is drawn that way and the shape is asked only once.
    template <class F>
    void Outlined(F&& sdfFn, Vec2 lo, Vec2 hi, Color outline, float width, const Paint& paint);
    void OutlinedEllipse(Vec2 c, Vec2 radii, float rotDeg, Color outline, float width, const Paint& paint) {
        float m = std::max(radii.x, radii.y);
        Outlined(EllipseSdf(c, radii, rotDeg), c - Vec2{m, m}, c + Vec2{m, m}, outline, width, paint);
    }
    void OutlinedCircle(Vec2 c, float r, Color outline, float width, const Paint& paint) {
        Outlined([&](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, outline, width, paint);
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
    void Polygon(const std::vector<Vec2>& v, const Paint& p, float grow = 0) {
        Vec2 lo = v[0], hi = v[0];
        for (Vec2 q : v) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        Fill([&](Vec2 q) { return sdf::Polygon(q, v); }, lo, hi, p, grow);
    }
    // Quadratic curve from a to b bent towards c, as one round-capped stroke.
    void Curve(Vec2 a, Vec2 c, Vec2 b, float width, const Paint& p, int segments = 12) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= segments; ++i) {
            float t = static_cast<float>(i) / segments;
            pts.push_back(a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t));
        }
        Vec2 lo = pts[0], hi = pts[0];
        for (Vec2 q : pts) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        float h = width / 2;
        Fill(
            [&](Vec2 q) {
                float d = 1e9f;
                for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdf::Segment(q, pts[i - 1], pts[i], h));
                return d;
            },
            lo - Vec2{h, h}, hi + Vec2{h, h}, p);
    }

private:
    static constexpr int TILE = 4;
    // A tile is under the body when its centre is deeper inside than the
    // tile is wide.
    bool Hidden(Vec2 centre) const { return BodySdf(centre) < -TILE * 0.7071f * 1.4f / scale_ - 0.02f; }
    void Blend(int x, int y, Color c, float coverage) {
        uint8_t* px = img_.At(x, y);
        float sa = host::Clamp01(c.a * coverage);
        if (sa >= 0.999f) {  // the inside of opaque shapes: no mixing to do
            px[0] = static_cast<uint8_t>(host::Clamp01(c.r) * 255 + 0.5f);
            px[1] = static_cast<uint8_t>(host::Clamp01(c.g) * 255 + 0.5f);
            px[2] = static_cast<uint8_t>(host::Clamp01(c.b) * 255 + 0.5f);
            px[3] = 255;
            return;
        }
        float da = px[3] * (1 / 255.0f);
        float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        float inv = 1 / oa, keep = da * (1 - sa) * (1 / 255.0f);
        auto ch = [&](float s, uint8_t d) {
            return static_cast<uint8_t>(host::Clamp01((s * sa + d * keep) * inv) * 255 + 0.5f);
        };
        px[0] = ch(c.r, px[0]);
        px[1] = ch(c.g, px[1]);
        px[2] = ch(c.b, px[2]);
        px[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
    host::Image& img_;
    Vec2 origin_;
    float scale_;
};

template <class F, class C>
void Canvas::Shade(F&& sdfFn, Vec2 lo, Vec2 hi, C&& colourAt, float grow, float soft) {
    float pad = grow + 2.0f / scale_;
    // Coverage runs from 1 to 0 across `ramp` pixels about the edge.
    const float ramp = std::max(1.0f, soft * scale_), invRamp = 1 / ramp;
    int bx0 = std::max(0, static_cast<int>(std::floor(origin_.x + (lo.x - pad) * scale_)));
    int bx1 = std::min(img_.width - 1, static_cast<int>(std::ceil(origin_.x + (hi.x + pad) * scale_)));
    int by0 = std::max(0, static_cast<int>(std::floor(origin_.y - (hi.y + pad) * scale_)));
    int by1 = std::min(img_.height - 1, static_cast<int>(std::ceil(origin_.y - (lo.y - pad) * scale_)));
    if (bx0 > bx1 || by0 > by1) return;
    x0 = std::min(x0, bx0), y0 = std::min(y0, by0), x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
    const float inv = 1 / scale_;
    auto at = [&](float px, float py) { return Vec2{(px - origin_.x) * inv, (origin_.y - py) * inv}; };
    // A tile is decided from its centre when the shape is this many pixels
    // away: half its diagonal, with room for shapes that are not exact
    // distances, and the pixel of edge blending.
    const float decided = TILE * 0.7071f * 1.4f + ramp * 0.5f + 0.5f;
    for (int ty = by0; ty <= by1; ty += TILE) {
        for (int tx = bx0; tx <= bx1; tx += TILE) {
            int ex = std::min(tx + TILE, bx1 + 1), ey = std::min(ty + TILE, by1 + 1);
            Vec2 centre = at((tx + ex) * 0.5f, (ty + ey) * 0.5f);
            if (behindBody && Hidden(centre)) continue;
            float d = (sdfFn(centre) - grow) * scale_;
            if (d > decided) continue;
            bool inside = d < -decided;
            if (!inside && ramp >= 2 * TILE) {
                // A soft edge changes slowly across a tile: ask the shape at
                // the tile's corners and blend between them.
                float c00 = sdfFn(at(tx, ty)), c10 = sdfFn(at(ex, ty)), c01 = sdfFn(at(tx, ey)), c11 = sdfFn(at(ex, ey));
                for (int y = ty; y < ey; ++y) {
                    float v = (y + 0.5f - ty) / (ey - ty);
                    float l = host::Lerp(c00, c01, v), r = host::Lerp(c10, c11, v);
                    for (int x = tx; x < ex; ++x) {
                        float dd = host::Lerp(l, r, (x + 0.5f - tx) / (ex - tx));
                        float cov = host::Clamp01(0.5f - (dd - grow) * scale_ * invRamp);
                        if (cov > 0) Blend(x, y, colourAt(at(x + 0.5f, y + 0.5f)), cov);
                    }
                }
                continue;
            }
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    Vec2 q = at(x + 0.5f, y + 0.5f);
                    float cov = inside ? 1.0f : host::Clamp01(0.5f - (sdfFn(q) - grow) * scale_ * invRamp);
                    if (cov > 0) Blend(x, y, colourAt(q), cov);
                }
        }
    }
}

template <class F>
void Canvas::Outlined(F&& sdfFn, Vec2 lo, Vec2 hi, Color outline, float width, const Paint& paint) {
    float pad = width + 2.0f / scale_;
    int bx0 = std::max(0, static_cast<int>(std::floor(origin_.x + (lo.x - pad) * scale_)));
    int bx1 = std::min(img_.width - 1, static_cast<int>(std::ceil(origin_.x + (hi.x + pad) * scale_)));
    int by0 = std::max(0, static_cast<int>(std::floor(origin_.y - (hi.y + pad) * scale_)));
    int by1 = std::min(img_.height - 1, static_cast<int>(std::ceil(origin_.y - (lo.y - pad) * scale_)));
    if (bx0 > bx1 || by0 > by1) return;
    x0 = std::min(x0, bx0), y0 = std::min(y0, by0), x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
    const float inv = 1 / scale_;
    auto at = [&](float px, float py) { return Vec2{(px - origin_.x) * inv, (origin_.y - py) * inv}; };
    const float decided = TILE * 0.7071f * 1.4f + 1.0f;
    const bool solid = paint.kind == Paint::Kind::SOLID;
    const Shader shader(paint);
    for (int ty = by0; ty <= by1; ty += TILE) {
        for (int tx = bx0; tx <= bx1; tx += TILE) {
            int ex = std::min(tx + TILE, bx1 + 1), ey = std::min(ty + TILE, by1 + 1);
            Vec2 centre = at((tx + ex) * 0.5f, (ty + ey) * 0.5f);
            if (behindBody && Hidden(centre)) continue;
            float d = sdfFn(centre) * scale_;
            if (d - width * scale_ > decided) continue;
            bool inside = d < -decided;
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    Vec2 q = at(x + 0.5f, y + 0.5f);
                    if (inside) {
                        Color c = solid ? paint.c0 : shader(q);
                        if (c.a < 0.999f) Blend(x, y, outline, 1);
                        Blend(x, y, c, 1);
                        continue;
                    }
                    float dp = sdfFn(q) * scale_;
                    float co = host::Clamp01(0.5f - (dp - width * scale_)), cf = host::Clamp01(0.5f - dp);
                    Color c = cf > 0 ? (solid ? paint.c0 : shader(q)) : outline;
                    if (co > 0 && !(cf >= 1 && c.a >= 0.999f)) Blend(x, y, outline, co);
                    if (cf > 0) Blend(x, y, c, cf);
                }
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing helpers.

// A shape limited to the body's silhouette, for markings.
template <class F>
auto OnBody(F shape) {
    return [shape](Vec2 q) { return std::max(shape(q), BodySdf(q)); };
}

// Every worn thing gets the skin's outline at the same weight, so the parts
// look drawn with one pen.
template <class F>
void Outlined(Canvas& p, const SkinLook& k, F&& shape, Vec2 lo, Vec2 hi, const Paint& paint, float w = LINE) {
    p.Outlined(shape, lo, hi, k.outline, w, paint);
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, float rotDeg, int points = 5) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        v.push_back(c + host::Rotate({0, r}, rotDeg + i * 180.0f / points));
    }
    return v;
}

std::vector<Vec2> HeartPoints(Vec2 c, float size, float rotDeg) {
    // The classic parametric heart, scaled so `size` is about its width.
    std::vector<Vec2> v;
    for (int i = 0; i < 28; ++i) {
        float t = i * 2 * host::PI / 28;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back(c + host::Rotate(Vec2{x, y + 2} * (size / 34), rotDeg));
    }
    return v;
}

void Bounds(const std::vector<Vec2>& v, Vec2& lo, Vec2& hi) {
    lo = hi = v[0];
    for (Vec2 q : v) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
}

template <class F>
void FillOnBody(Canvas& p, F shape, Vec2 lo, Vec2 hi, const Paint& paint) {
    p.Fill(OnBody(shape), lo, hi, paint);
}

void PolygonOnBody(Canvas& p, const std::vector<Vec2>& v, const Paint& paint) {
    Vec2 lo, hi;
    Bounds(v, lo, hi);
    FillOnBody(p, [&v](Vec2 q) { return sdf::Polygon(q, v); }, lo, hi, paint);
}

void OutlinedPolygon(Canvas& p, const SkinLook& k, const std::vector<Vec2>& v, const Paint& paint) {
    Vec2 lo, hi;
    Bounds(v, lo, hi);
    p.Outlined([&v](Vec2 q) { return sdf::Polygon(q, v); }, lo, hi, k.outline, LINE, paint);
}

// A white glint, the glossy look of the game's art.
void Gloss(Canvas& p, Vec2 c, Vec2 r, float rotDeg = -20, float alpha = 0.75f) {
    p.Ellipse(c, r, WHITE.WithAlpha(alpha), rotDeg);
}

// A thick stroke with the outline around it.
void OutlinedCurve(Canvas& p, const SkinLook& k, Vec2 a, Vec2 c, Vec2 b, float width, const Paint& paint) {
    p.Curve(a, c, b, width + 2 * LINE, k.outline);
    p.Curve(a, c, b, width, paint);
}

void Twinkle(Canvas& p, Vec2 c, float r, Color col) {
    std::vector<Vec2> v;
    for (int i = 0; i < 8; ++i) v.push_back(c + host::Rotate({0, i % 2 ? r * 0.22f : r}, i * 45.0f));
    p.Soft([&](Vec2 q) { return sdf::Circle(q, c, r * 0.3f); }, c - Vec2{r, r}, c + Vec2{r, r},
             col.WithAlpha(col.a * 0.5f), r * 0.4f);
    p.Polygon(v, col);
    p.Circle(c, r * 0.16f, WHITE);
}

// A face region left free of busy markings, so the expressions stay readable.
bool NearFace(Vec2 c, float margin) {
    if ((c - EYE_NEAR).Length() < EYE_NEAR_R + margin) return true;
    if ((c - EYE_FAR).Length() < EYE_FAR_R + margin) return true;
    return c.x < 0.22f && c.y > -0.04f - margin && c.y < 0.36f + margin;
}

// Fixed scatter of points over the body, the same every time a skin is drawn.
std::vector<Vec2> Scatter(int count, uint32_t seed, float faceMargin) {
    std::vector<Vec2> out;
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0f;
    };
    for (int tries = 0; tries < 400 && static_cast<int>(out.size()) < count; ++tries) {
        Vec2 c{-1.0f + 2.0f * next(), -0.95f + 1.95f * next()};
        if (BodySdf(c) > -0.06f || NearFace(c, faceMargin)) continue;
        bool crowded = false;
        for (Vec2 o : out) crowded = crowded || (o - c).Length() < 0.2f;
        if (!crowded) out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Markings. Each is limited to the body and drawn at its stage (see Stage):
// most under the belly patch, a few over it.

using PartFn = void (*)(Canvas&, const SkinLook&, const SkinPart&);

void Spots(Canvas& p, const SkinLook&, const SkinPart& s) {
    Vec2 spots[] = {{0.55f, 0.05f}, {0.35f, -0.35f}, {0.7f, -0.3f}, {0.1f, 0.35f}, {0.62f, 0.38f}};
    float radii[] = {0.11f, 0.09f, 0.07f, 0.06f, 0.05f};
    for (int i = 0; i < 5; ++i) p.Circle(spots[i], radii[i], s.color);
}

void Stripes(Canvas& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 3; ++i) {
        float x = 0.15f + i * 0.24f;
        FillOnBody(p, [x](Vec2 q) { return sdf::RoundBox(q, {x, -0.05f}, {0.06f, 0.5f}, 0.06f, -12); },
                   {x - 0.3f, -0.7f}, {x + 0.3f, 0.6f}, s.color);
    }
}

void Dots(Canvas& p, const SkinLook&, const SkinPart& s) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            Vec2 c{-1.0f + col * 0.26f + (row % 2) * 0.13f, -0.92f + row * 0.23f};
            if (BodySdf(c) > 0.02f || NearFace(c, 0.08f)) continue;
            FillOnBody(p, [c](Vec2 q) { return sdf::Circle(q, c, 0.06f); }, c - Vec2{0.06f, 0.06f},
                       c + Vec2{0.06f, 0.06f}, s.color);
        }
}

void Bands(Canvas& p, const SkinLook&, const SkinPart& s) {
    // Wide bands round the trunk, a bee's; the head keeps its colour.
    for (float y0 : {-0.14f, -0.5f}) {
        FillOnBody(p, [y0](Vec2 q) { return std::abs(q.y - y0 + 0.1f * q.x - 0.08f * q.x * q.x) - 0.11f; },
                   {-1.0f, y0 - 0.35f}, {1.0f, y0 + 0.35f}, s.color);
    }
    // And a smaller one over the back of the head, clear of the face.
    FillOnBody(p, [](Vec2 q) { return std::max(std::abs(q.y - 0.3f + 0.25f * q.x) - 0.08f, 0.5f - q.x); },
               {0.3f, 0.0f}, {1.0f, 0.5f}, s.color);
}

void Tiger(Canvas& p, const SkinLook&, const SkinPart& s) {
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
        Vec2 n = Vec2{-d.y, d.x} * (w.half / d.Length());
        Vec2 mid = w.base + d * 0.45f + n * 0.35f;  // a slight bend, as drawn with a brush
        PolygonOnBody(p, {w.base - n, mid - n * 0.6f, w.tip, mid + n * 0.9f, w.base + n}, s.color);
    }
}

void Stars(Canvas& p, const SkinLook&, const SkinPart& s) {
    struct Mark {
        Vec2 c;
        float r, rot;
    } marks[] = {{{0.56f, 0.0f}, 0.13f, 10},  {{0.34f, -0.44f}, 0.1f, -15}, {{0.78f, -0.36f}, 0.08f, 25},
                 {{0.66f, 0.42f}, 0.08f, -8}, {{-0.84f, -0.3f}, 0.07f, 18}, {{0.12f, -0.8f}, 0.06f, 0}};
    for (auto& m : marks) PolygonOnBody(p, StarPoints(m.c, m.r, m.r * 0.48f, m.rot), s.color);
}

void Hearts(Canvas& p, const SkinLook&, const SkinPart& s) {
    struct Mark {
        Vec2 c;
        float size, rot;
    } marks[] = {{{0.56f, 0.02f}, 0.24f, -12}, {{0.34f, -0.44f}, 0.18f, 10}, {{0.78f, -0.36f}, 0.14f, -20},
                 {{0.66f, 0.42f}, 0.14f, 8},   {{-0.84f, -0.32f}, 0.12f, 15}};
    for (auto& m : marks) PolygonOnBody(p, HeartPoints(m.c, m.size, m.rot), s.color);
}

void Freckles(Canvas& p, const SkinLook&, const SkinPart& s) {
    Vec2 dots[] = {{-0.84f, 0.22f}, {-0.74f, 0.25f}, {-0.8f, 0.3f}, {0.42f, 0.27f}, {0.52f, 0.28f}, {0.47f, 0.34f}};
    for (Vec2 d : dots) p.Circle(d, 0.024f, s.color);
}

void Seeds(Canvas& p, const SkinLook&, const SkinPart& s) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            Vec2 c{-1.0f + col * 0.25f + (row % 2) * 0.125f, -0.9f + row * 0.22f};
            if (BodySdf(c) > -0.03f || NearFace(c, 0.06f)) continue;
            p.Ellipse(c, {0.026f, 0.045f}, s.color, 12);
            p.Ellipse(c + Vec2{0.008f, 0.01f}, {0.01f, 0.018f}, Lighter(s.color, 0.6f), 12);
        }
}

void BigSpots(Canvas& p, const SkinLook&, const SkinPart& s) {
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

void Ribs(Canvas& p, const SkinLook&, const SkinPart& s) {
    // A pumpkin's grooves: ellipse rims about the middle, kept off the face.
    auto grooves = [](Vec2 q) {
        float d = 1e9f;
        for (float f : {0.3f, 0.64f}) d = std::min(d, std::abs(sdf::Ellipse(q, {0.02f, -0.12f}, {0.92f * f, 1.05f})) - 0.03f);
        float face = sdf::Ellipse(q, {-0.32f, 0.22f}, {0.52f, 0.3f});
        return std::max(d, -face);
    };
    FillOnBody(p, grooves, BODY_LO, BODY_HI, s.color);
}

void EyePatches(Canvas& p, const SkinLook&, const SkinPart& s) {
    FillOnBody(p, [](Vec2 q) { return sdf::Ellipse(q, EYE_NEAR + Vec2{-0.03f, -0.04f}, {0.34f, 0.3f}, 35); },
               {-0.9f, 0.2f}, {0.0f, 1.0f}, s.color);
    FillOnBody(p, [](Vec2 q) { return sdf::Ellipse(q, EYE_FAR + Vec2{0.03f, -0.03f}, {0.29f, 0.27f}, -35); },
               {-0.05f, 0.3f}, {0.7f, 1.0f}, s.color);
}

void Scales(Canvas& p, const SkinLook&, const SkinPart& s) {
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
        int top = static_cast<int>(std::floor((q.y + 1.0f + R) / ROW));
        // The two topmost scales under the point, the upper blended over the
        // lower by its coverage so the rims stay smooth.
        Color found[2];
        float cover[2] = {0, 0};
        int n = 0;
        for (int row = top; row >= top - 2 && n < 2; --row) {
            if (row < 0 || row > 6) continue;
            float off = (row % 2) * 0.1f;
            int c0 = static_cast<int>(std::floor((q.x + 1.05f - off) / COL));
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

void Suit(Canvas& p, const SkinLook&, const SkinPart& s) {
    // An outfit over the trunk with a trim at the waist line: space suit, armour.
    auto lower = [](Vec2 q) { return q.y - Waist(q.x); };
    FillOnBody(p, lower, BODY_LO, {BODY_HI.x, 0.3f},
               Paint::Linear({0, 0.1f}, Lighter(s.color, 0.25f), {0, -0.9f}, Darker(s.color, 0.82f)));
    FillOnBody(p, [lower](Vec2 q) { return std::abs(lower(q) + 0.03f) - 0.055f; }, {BODY_LO.x, -0.3f},
               {BODY_HI.x, 0.3f}, s.color2);
}

void Rivets(Canvas& p, const SkinLook&, const SkinPart& s) {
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

void Buttons(Canvas& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 3; ++i) {
        Vec2 c{-0.1f, -0.16f - i * 0.19f};
        p.Circle(c, 0.055f, s.color);
        p.Circle(c + Vec2{-0.015f, 0.018f}, 0.018f, Lighter(s.color, 0.55f));
    }
}

void Rainbow(Canvas& p, const SkinLook&, const SkinPart&) {
    static const Color bands[] = {Color::Rgb8(0xff, 0x6b, 0x7a), Color::Rgb8(0xff, 0xa9, 0x4d),
                                  Color::Rgb8(0xff, 0xde, 0x59), Color::Rgb8(0x7c, 0xe0, 0x7a),
                                  Color::Rgb8(0x5c, 0xb8, 0xff), Color::Rgb8(0xa9, 0x8b, 0xff)};
    const Vec2 centre{0.3f, -1.5f};
    const float outer = 2.5f, width = 0.33f;
    float aa = 1.0f / (p.Scale() * width);  // one pixel as a fraction of a band
    p.Shade(BodySdf, BODY_LO, BODY_HI, [&](Vec2 q) {
        float f = host::Clamp((outer - (q - centre).Length()) / width, 0.0f, 5.999f);  // 0: the top band
        int i = static_cast<int>(f);
        float fr = f - i;
        Color c = bands[i];
        if (fr < aa && i > 0) c = Mix(bands[i - 1], c, 0.5f + 0.5f * fr / aa);
        if (fr > 1 - aa && i < 5) c = Mix(c, bands[i + 1], 0.5f * (fr - (1 - aa)) / aa);
        float light = host::Clamp01((q.y + 0.9f) / 1.9f);  // the body's top-lit shading
        return Mix(Darker(c, 0.86f), Lighter(c, 0.12f), light);
    });
}

void Split(Canvas& p, const SkinLook&, const SkinPart& s) {
    FillOnBody(p, [](Vec2 q) { return 0.14f - q.x + 0.12f * q.y; }, BODY_LO, BODY_HI,
               Paint::Linear({0, 0.9f}, Lighter(s.color, 0.12f), {0, -0.9f}, Darker(s.color, 0.8f)));
}

void Galaxy(Canvas& p, const SkinLook&, const SkinPart& s) {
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
            float f = std::max(0.0f, 1 - d2 * 0.45f), w = f * f * f;  // a soft round blot
            (c.which ? a1 : a0) += w;
        }
        float a = host::Clamp01(a0 + a1);
        Color col = Mix(s.color, s.color2, a1 / std::max(a0 + a1, 1e-4f));
        return col.WithAlpha(a * 0.8f);
    });
    for (Vec2 c : Scatter(16, 7u, 0.04f)) p.Circle(c, 0.018f, WHITE.WithAlpha(0.9f));
    for (Vec2 c : Scatter(4, 29u, 0.08f)) Twinkle(p, c, 0.08f, WHITE);
}

void Shine(Canvas& p, const SkinLook&, const SkinPart& s) {
    // Polished metal: soft diagonal glints across the body.
    Vec2 n = Vec2{0.8f, 0.6f};
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) - 0.45f) - 0.08f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.55f), 0.06f);
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) - 0.72f) - 0.03f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.5f), 0.03f);
    p.Soft(OnBody([n](Vec2 q) { return std::abs(Vec2::Dot(q, n) + 0.55f) - 0.05f; }), BODY_LO, BODY_HI,
             s.color.WithAlpha(0.3f), 0.05f);
}

void Streaks(Canvas& p, const SkinLook&, const SkinPart& s) {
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
            float t = host::Clamp01(Vec2::Dot(q - a, b - a) / (b - a).SqrLength());
            return sdf::Segment(q, a, b, w * (0.35f + 0.65f * t));
        }, {std::min(a.x, b.x) - w, std::min(a.y, b.y) - w}, {std::max(a.x, b.x) + w, std::max(a.y, b.y) + w}, s.color);
    }
}

// When a marking is drawn: under the belly patch, over it (buttons, freckles),
// or once the whole body is drawn (effects on the finished picture).
enum class Stage { UNDER_BELLY, OVER_BELLY, FINISH };

void Fade(Canvas& p, const SkinLook&, const SkinPart& s) {
    // A ghost's way of floating: the body thins out towards the feet, down to
    // `color`'s alpha at the very bottom.
    host::Image& img = p.image();
    float top = img.height / 2.0f + 0.1f * p.Scale(), bottom = img.height / 2.0f + 1.0f * p.Scale();
    for (int y = static_cast<int>(top); y < img.height; ++y) {
        float t = host::Clamp01((y - top) / (bottom - top));
        float keep = host::Lerp(1.0f, s.color.a, t * t * (3 - 2 * t));
        for (int x = 0; x < img.width; ++x) {
            uint8_t* px = img.At(x, y);
            px[3] = static_cast<uint8_t>(px[3] * keep + 0.5f);
        }
    }
}

struct PatternDef {
    const char* kind;
    Stage stage;
    PartFn draw;
};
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

// ---------------------------------------------------------------------------
// The belly patch.

void Belly(Canvas& p, const SkinLook& k) {
    const std::string& b = k.bellyShape;
    Paint fill = Paint::Linear({0, -0.05f}, Lighter(k.belly, 0.3f), {0, -0.7f}, k.belly);
    if (b == "oval") {
        p.Ellipse({-0.12f, -0.36f}, {0.56f, 0.34f}, fill);
    } else if (b == "round") {
        p.Circle({-0.12f, -0.4f}, 0.4f, fill);
    } else if (b == "heart") {
        p.Polygon(HeartPoints({-0.12f, -0.4f}, 0.78f, 0), fill);
    } else if (b == "plates") {
        p.Ellipse({-0.12f, -0.36f}, {0.56f, 0.34f}, fill);
        auto plates = [](Vec2 q) {
            float d = 1e9f;
            for (float y : {-0.14f, -0.3f, -0.46f, -0.6f}) d = std::min(d, std::abs(q.y - y + 0.06f * q.x * q.x) - 0.016f);
            return std::max(d, sdf::Ellipse(q, {-0.12f, -0.36f}, {0.56f, 0.34f}));
        };
        p.Fill(plates, {-0.7f, -0.72f}, {0.46f, 0.0f}, Darker(k.belly, 0.78f));
    } else if (b == "citrus") {
        // A fruit slice: pale rind, juicy segments, pale pith between them.
        Vec2 c{-0.12f, -0.4f};
        p.Circle(c, 0.38f, fill);
        Color juice = Mix(k.body, k.belly, 0.45f);
        // Wedges: inside the inner circle, away from the spokes.
        auto wedge = [c](Vec2 q) {
            Vec2 d = q - c;
            float a = std::atan2(d.y, d.x);
            float sector = 2 * host::PI / 8;
            float m = std::fmod(a + 4 * host::PI, sector) - sector / 2;
            float toSpoke = d.Length() * std::sin(sector / 2 - std::abs(m));
            return std::max(d.Length() - 0.29f, 0.025f - toSpoke);
        };
        p.Fill(wedge, c - Vec2{0.3f, 0.3f}, c + Vec2{0.3f, 0.3f},
               Paint::Radial(c, 0.3f, Lighter(juice, 0.35f), juice));
        p.Circle(c, 0.035f, Lighter(k.belly, 0.4f));
    } else if (b == "panel") {
        Vec2 c{-0.12f, -0.38f};
        p.RoundRect(c, {0.4f, 0.25f}, 0.09f, Darker(k.belly, 0.6f), 0, 0.035f);
        p.RoundRect(c, {0.4f, 0.25f}, 0.09f, fill);
        Color lights[] = {Color::Rgb8(0xff, 0x5c, 0x6c), Color::Rgb8(0xff, 0xd3, 0x4d), Color::Rgb8(0x5d, 0xe8, 0x8a)};
        for (int i = 0; i < 3; ++i) {
            Vec2 l = c + Vec2{-0.22f + i * 0.16f, 0.08f};
            p.Soft([l](Vec2 q) { return sdf::Circle(q, l, 0.05f); }, l - Vec2{0.05f, 0.05f}, l + Vec2{0.05f, 0.05f},
                     lights[i].WithAlpha(0.5f), 0.05f);
            p.Circle(l, 0.045f, lights[i]);
            p.Circle(l + Vec2{-0.012f, 0.014f}, 0.015f, WHITE.WithAlpha(0.9f));
        }
        for (int i = 0; i < 3; ++i)
            p.Line(c + Vec2{-0.26f, -0.07f - i * 0.065f}, c + Vec2{0.26f, -0.07f - i * 0.065f}, 0.03f,
                   Darker(k.belly, 0.7f));
    }
    // "none": the body's own colour all over.
}

// ---------------------------------------------------------------------------
// Things to wear. Each belongs to a layer: BACK ones are drawn before the body
// (what shows behind it: ears, wings, capes), BODY ones over the trunk (scarves,
// masks), FRONT ones after the face (hats, noses, helmets).

enum class Layer { BACK, BODY, FRONT };

void Bow(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.0f, 0.9f};
    std::vector<Vec2> l{c, c + Vec2{-0.3f, 0.16f}, c + Vec2{-0.3f, -0.14f}};
    std::vector<Vec2> r{c, c + Vec2{0.3f, 0.16f}, c + Vec2{0.3f, -0.14f}};
    p.Polygon(l, k.outline, LINE);
    p.Polygon(r, k.outline, LINE);
    p.Polygon(l, Paint::Linear(c + Vec2{0, 0.16f}, Lighter(s.color, 0.3f), c - Vec2{0, 0.14f}, s.color));
    p.Polygon(r, Paint::Linear(c + Vec2{0, 0.16f}, Lighter(s.color, 0.3f), c - Vec2{0, 0.14f}, s.color));
    p.Circle(c, 0.08f, k.outline, LINE);
    p.Circle(c, 0.08f, Darker(s.color, 0.8f));
    Gloss(p, c + Vec2{-0.18f, 0.05f}, {0.06f, 0.025f}, 25);
}

void Crown(Canvas& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> crown{{-0.3f, 0.8f},  {0.3f, 0.8f},    {0.36f, 1.1f},  {0.16f, 0.94f},
                            {0.0f, 1.16f}, {-0.16f, 0.94f}, {-0.36f, 1.1f}};
    for (Vec2& v : crown) v = v + Vec2{HEAD_TOP.x, 0.02f};
    OutlinedPolygon(p, k, crown, Paint::Linear({0, 1.14f}, Lighter(s.color, 0.45f), {0, 0.8f}, Darker(s.color, 0.9f)));
    for (int tip : {2, 4, 6}) p.Circle(crown[tip], 0.04f, Lighter(s.color, 0.6f));
    p.Circle({HEAD_TOP.x, 0.9f}, 0.055f, k.outline, LINE * 0.6f);
    p.Circle({HEAD_TOP.x, 0.9f}, 0.055f, s.color2);
    p.Circle({HEAD_TOP.x - 0.018f, 0.915f}, 0.018f, WHITE.WithAlpha(0.85f));
}

void Leaf(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.08f, 0.98f};
    p.Line({-0.05f, 0.82f}, {0.0f, 0.96f}, 0.05f + 2 * LINE, k.outline);
    p.Line({-0.05f, 0.82f}, {0.0f, 0.96f}, 0.05f, Darker(s.color, 0.7f));
    p.Ellipse(c, {0.26f, 0.1f}, k.outline, 28, LINE);
    p.Ellipse(c, {0.26f, 0.1f}, Paint::Linear(c + Vec2{0, 0.1f}, Lighter(s.color, 0.25f), c - Vec2{0, 0.1f}, s.color), 28);
    p.Line(c + host::Rotate({-0.2f, 0}, 28), c + host::Rotate({0.2f, 0}, 28), 0.025f, Darker(s.color, 0.7f));
}

void Cap(Canvas& p, const SkinLook& k, const SkinPart& s) {
    auto dome = [](Vec2 q) { return std::max(sdf::Circle(q, {HEAD_TOP.x, 0.76f}, 0.38f), 0.8f - q.y); };
    Outlined(p, k, dome, {-0.5f, 0.7f}, {0.4f, 1.2f},
             Paint::Linear({0, 1.14f}, Lighter(s.color, 0.2f), {0, 0.8f}, s.color));
    Outlined(p, k, [](Vec2 q) { return sdf::RoundBox(q, {HEAD_TOP.x - 0.38f, 0.82f}, {0.26f, 0.05f}, 0.05f, 6); },
             {-0.8f, 0.7f}, {0.0f, 0.95f}, Darker(s.color, 0.78f));
    p.Circle({HEAD_TOP.x, 1.14f}, 0.05f, s.color2);
    Gloss(p, {HEAD_TOP.x - 0.14f, 1.04f}, {0.1f, 0.04f}, 30, 0.5f);
}

void TopHat(Canvas& p, const SkinLook& k, const SkinPart& s) {
    const float tilt = -8;
    Vec2 base{HEAD_TOP.x, 0.9f};
    Vec2 crownC = base + host::Rotate({0, 0.22f}, tilt);
    EllipseSdf brim(base, {0.5f, 0.09f}, tilt);
    auto top = [=](Vec2 q) { return sdf::RoundBox(q, crownC, {0.29f, 0.2f}, 0.05f, tilt); };
    Vec2 lo{-0.65f, 0.75f}, hi{0.55f, 1.4f};
    p.Outlined([&](Vec2 q) { return std::min(brim(q), top(q)); }, lo, hi, k.outline, LINE,
               Paint::Linear({-0.3f, 0}, Lighter(s.color, 0.22f), {0.3f, 0}, s.color));
    p.Fill([=](Vec2 q) { return std::max(top(q), sdf::RoundBox(q, base + host::Rotate({0, 0.08f}, tilt), {0.4f, 0.055f}, 0, tilt)); },
           lo, hi, s.color2);
    p.Fill(brim, lo, hi, Paint::Linear({0, base.y + 0.09f}, Lighter(s.color, 0.15f), {0, base.y - 0.09f}, Darker(s.color, 0.8f)));
    Gloss(p, crownC + Vec2{-0.17f, 0.1f}, {0.03f, 0.12f}, -8, 0.35f);
}

void WizardHat(Canvas& p, const SkinLook& k, const SkinPart& s) {
    const float tilt = -6;
    Vec2 base{HEAD_TOP.x, 0.9f};
    // A floppy cone whose tip droops back.
    std::vector<Vec2> cone{{-0.36f, 0.03f}, {-0.2f, 0.24f}, {-0.06f, 0.38f}, {0.1f, 0.46f},
                           {0.3f, 0.47f},   {0.48f, 0.38f}, {0.26f, 0.35f},  {0.14f, 0.21f}, {0.36f, 0.03f}};
    for (Vec2& v : cone) v = base + host::Rotate(v, tilt);
    OutlinedPolygon(p, k, cone, Paint::Linear(base + Vec2{-0.3f, 0.4f}, Lighter(s.color, 0.25f), base + Vec2{0.3f, 0},
                                              Darker(s.color, 0.85f)));
    EllipseSdf brim(base, {0.56f, 0.1f}, tilt);
    p.Outlined(brim, base - Vec2{0.6f, 0.2f}, base + Vec2{0.6f, 0.2f}, k.outline, LINE,
               Paint::Linear(base + Vec2{0, 0.1f}, s.color, base - Vec2{0, 0.1f}, Darker(s.color, 0.75f)));
    p.Polygon(StarPoints(base + Vec2{-0.08f, 0.22f}, 0.1f, 0.045f, 10), s.color2);
    p.Polygon(StarPoints(base + Vec2{0.12f, 0.36f}, 0.05f, 0.024f, -10), s.color2);
    p.Circle(base + Vec2{0.1f, 0.16f}, 0.025f, s.color2);
    Vec2 tip = base + host::Rotate({0.5f, 0.37f}, tilt);
    p.OutlinedCircle(tip, 0.06f, k.outline, LINE * 0.7f, Paint::Radial(tip + Vec2{-0.02f, 0.02f}, 0.07f, WHITE, s.color2));
}

void ChefHat(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 band{HEAD_TOP.x, 0.95f};
    auto puff = [](Vec2 q) {
        float d = sdf::SmoothUnion(sdf::Circle(q, {-0.3f, 1.12f}, 0.2f), sdf::Circle(q, {0.16f, 1.12f}, 0.2f), 0.06f);
        return sdf::SmoothUnion(d, sdf::Circle(q, {-0.07f, 1.15f}, 0.21f), 0.06f);
    };
    auto bandShape = [band](Vec2 q) { return sdf::RoundBox(q, band, {0.31f, 0.11f}, 0.04f); };
    Vec2 lo{-0.55f, 0.8f}, hi{0.42f, 1.42f};
    p.Outlined([&](Vec2 q) { return std::min(puff(q), bandShape(q)); }, lo, hi, k.outline, LINE,
               Paint::Linear({0, 1.4f}, s.color, {0, 1.0f}, Darker(s.color, 0.88f)));
    p.Fill(bandShape, lo, hi, Paint::Linear({0, 1.05f}, s.color, {0, 0.85f}, Darker(s.color, 0.9f)));
    for (float x : {-0.2f, -0.07f, 0.06f, 0.19f}) p.Line({band.x + x, 0.99f}, {band.x + x, 1.12f}, 0.024f, s.color2);
    p.Line({band.x - 0.31f, 1.06f}, {band.x + 0.31f, 1.06f}, 0.03f, s.color2);
    Gloss(p, {-0.27f, 1.2f}, {0.08f, 0.035f}, 30, 0.6f);
}

void CowboyHat(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.02f, 0.92f};
    // A brim that curls up at the sides: between two parabolas, ends rounded.
    auto brim = [c](Vec2 q) {
        float dx = q.x - c.x;
        float lower = c.y - 0.05f + 0.32f * dx * dx, upper = c.y + 0.06f + 0.24f * dx * dx;
        return std::max({lower - q.y, q.y - upper, sdf::Ellipse(q, c + Vec2{0, 0.12f}, {0.74f, 0.34f})});
    };
    auto crown = [c](Vec2 q) {
        float d = sdf::RoundBox(q, c + Vec2{0, 0.17f}, {0.27f, 0.19f}, 0.13f, -4);
        return std::max(d, -sdf::Circle(q, c + Vec2{0.01f, 0.42f}, 0.1f));
    };
    Vec2 lo = c - Vec2{0.8f, 0.2f}, hi = c + Vec2{0.8f, 0.5f};
    p.Fill([&](Vec2 q) { return std::min(brim(q), crown(q)); }, lo, hi, k.outline, LINE);
    p.Fill(crown, lo, hi, Paint::Linear({c.x - 0.3f, 0}, Lighter(s.color, 0.2f), {c.x + 0.3f, 0}, s.color));
    p.Fill([&](Vec2 q) { return std::max(crown(q), std::abs(q.y - c.y - 0.08f) - 0.045f); }, lo, hi, s.color2);
    p.Fill(brim, lo, hi, Paint::Linear({0, c.y + 0.1f}, Lighter(s.color, 0.1f), {0, c.y - 0.05f}, Darker(s.color, 0.8f)));
    Gloss(p, c + Vec2{-0.14f, 0.26f}, {0.03f, 0.08f}, -10, 0.35f);
}

void Bandana(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A pirate's head scarf knotted at the back, tails flying.
    Vec2 knot{0.42f, 0.92f};
    std::vector<Vec2> tail1{knot, knot + Vec2{0.34f, -0.12f}, knot + Vec2{0.3f, -0.22f}};
    std::vector<Vec2> tail2{knot, knot + Vec2{0.22f, -0.28f}, knot + Vec2{0.1f, -0.3f}};
    OutlinedPolygon(p, k, tail1, Darker(s.color, 0.85f));
    OutlinedPolygon(p, k, tail2, Darker(s.color, 0.8f));
    auto wrap = [](Vec2 q) {
        return std::max(sdf::Ellipse(q, {-0.05f, 0.78f}, {0.5f, 0.3f}), 0.84f - q.y + 0.08f * q.x);
    };
    Paint fill = Paint::Linear({0, 1.08f}, Lighter(s.color, 0.2f), {0, 0.86f}, s.color);
    Outlined(p, k, wrap, {-0.6f, 0.78f}, {0.5f, 1.1f}, fill);
    for (Vec2 d : {Vec2{-0.3f, 0.92f}, Vec2{-0.08f, 1.0f}, Vec2{0.16f, 0.94f}, Vec2{-0.18f, 0.88f}, Vec2{0.04f, 0.87f}})
        p.Fill([d](Vec2 q) { return std::max(sdf::Circle(q, d, 0.03f), std::max(sdf::Ellipse(q, {-0.05f, 0.78f}, {0.5f, 0.3f}), 0.84f - q.y + 0.08f * q.x)); },
               d - Vec2{0.04f, 0.04f}, d + Vec2{0.04f, 0.04f}, s.color2);
    p.Circle(knot, 0.07f, k.outline, LINE);
    p.Circle(knot, 0.07f, Darker(s.color, 0.9f));
}

void Eyepatch(Canvas& p, const SkinLook& k, const SkinPart& s) {
    p.Line({-0.28f, 0.98f}, {0.74f, 0.4f}, 0.045f, s.color);
    p.Ellipse(EYE_FAR + Vec2{0.0f, -0.01f}, {0.23f, 0.21f}, k.outline, -20, LINE);
    p.Ellipse(EYE_FAR + Vec2{0.0f, -0.01f}, {0.23f, 0.21f},
              Paint::Linear(EYE_FAR + Vec2{0, 0.2f}, Lighter(s.color, 0.2f), EYE_FAR - Vec2{0, 0.2f}, s.color), -20);
    Gloss(p, EYE_FAR + Vec2{-0.08f, 0.08f}, {0.06f, 0.025f}, 35, 0.4f);
}

void NinjaMask(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // The band round the eyes with its knot at the back; the eyes show through.
    auto band = [](Vec2 q) { return std::abs(q.y - 0.6f + 0.06f * q.x) - 0.19f; };
    FillOnBody(p, band, {BODY_LO.x, 0.3f}, {BODY_HI.x, 1.0f},
               Paint::Linear({0, 0.8f}, Lighter(s.color, 0.15f), {0, 0.4f}, Darker(s.color, 0.9f)));
    Vec2 knot{0.8f, 0.55f};
    std::vector<Vec2> tail1{knot + Vec2{0, 0.05f}, knot + Vec2{0.42f, 0.22f}, knot + Vec2{0.38f, 0.06f}};
    std::vector<Vec2> tail2{knot - Vec2{0, 0.04f}, knot + Vec2{0.38f, -0.2f}, knot + Vec2{0.26f, -0.28f}};
    OutlinedPolygon(p, k, tail1, s.color);
    OutlinedPolygon(p, k, tail2, Darker(s.color, 0.85f));
    p.Circle(knot, 0.075f, k.outline, LINE);
    p.Circle(knot, 0.075f, Lighter(s.color, 0.1f));
}

void Helmet(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A space helmet's glass bubble over the head, on a ring collar below the mouth.
    Vec2 c{-0.06f, 0.32f};
    const float r = 0.98f, collarY = -0.12f;
    auto glass = [=](Vec2 q) { return std::max(sdf::Circle(q, c, r), collarY - q.y); };
    Vec2 lo{c.x - r, collarY}, hi = c + Vec2{r, r};
    p.Fill(glass, lo, hi, Paint::Radial({-0.45f, 0.85f}, 1.4f, Color{1, 1, 1, 0.26f}, s.color.WithAlpha(0.14f)));
    p.Fill([=](Vec2 q) { return std::max(std::abs(sdf::Circle(q, c, r + LINE * 0.5f)) - LINE * 0.5f, collarY - q.y); }, lo,
           hi + Vec2{0.1f, 0.1f}, k.outline);
    p.Fill([=](Vec2 q) { return std::max(std::abs(sdf::Circle(q, c, r - 0.03f)) - 0.018f, collarY - q.y); }, lo, hi,
           WHITE.WithAlpha(0.7f));
    // The glint: a curved highlight top left and a dot.
    p.Curve(c + host::Rotate({0, r - 0.12f}, 30), c + host::Rotate({0, r - 0.04f}, 52),
            c + host::Rotate({0, r - 0.14f}, 74), 0.07f, WHITE.WithAlpha(0.85f));
    p.Circle(c + host::Rotate({0, r - 0.17f}, 88), 0.035f, WHITE.WithAlpha(0.85f));
    auto collar = [=](Vec2 q) { return sdf::RoundBox(q, {c.x, collarY - 0.01f}, {r * 0.97f, 0.075f}, 0.075f); };
    Outlined(p, k, collar, {c.x - r - 0.1f, collarY - 0.12f}, {c.x + r + 0.1f, collarY + 0.1f},
             Paint::Linear({0, collarY + 0.06f}, Lighter(s.color2, 0.35f), {0, collarY - 0.08f}, Darker(s.color2, 0.85f)));
    for (float x : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f}) p.Circle({c.x + x, collarY - 0.01f}, 0.025f, Darker(s.color2, 0.7f));
}

void Antennae(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Stalk {
        Vec2 base, bend, tip;
    } stalks[] = {{{-0.22f, 0.78f}, {-0.26f, 1.1f}, {-0.44f, 1.24f}}, {{0.12f, 0.8f}, {0.16f, 1.14f}, {0.34f, 1.28f}}};
    for (auto& st : stalks) {
        OutlinedCurve(p, k, st.base, st.bend, st.tip, 0.045f, s.color2);
        p.Circle(st.tip, 0.09f, k.outline, LINE);
        p.Circle(st.tip, 0.09f, Paint::Radial(st.tip + Vec2{-0.03f, 0.03f}, 0.1f, Lighter(s.color, 0.3f), s.color));
        Gloss(p, st.tip + Vec2{-0.03f, 0.035f}, {0.03f, 0.018f}, 30, 0.8f);
    }
}

void Antenna(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 base{HEAD_TOP.x, 0.84f}, tip{HEAD_TOP.x + 0.04f, 1.22f};
    p.Line(base, tip, 0.05f + 2 * LINE, k.outline);
    p.Line(base, tip, 0.05f, Darker(s.color2, 0.85f));
    auto foot = [base](Vec2 q) { return std::max(sdf::Circle(q, base - Vec2{0, 0.04f}, 0.14f), base.y - 0.06f - q.y); };
    Outlined(p, k, foot, base - Vec2{0.16f, 0.12f}, base + Vec2{0.16f, 0.14f}, s.color2);
    p.Soft([tip](Vec2 q) { return sdf::Circle(q, tip, 0.12f); }, tip - Vec2{0.12f, 0.12f}, tip + Vec2{0.12f, 0.12f},
             s.color.WithAlpha(0.45f), 0.1f);
    p.Circle(tip, 0.085f, k.outline, LINE);
    p.Circle(tip, 0.085f, Paint::Radial(tip + Vec2{-0.02f, 0.03f}, 0.1f, Lighter(s.color, 0.5f), s.color));
    Gloss(p, tip + Vec2{-0.03f, 0.035f}, {0.028f, 0.016f}, 30, 0.85f);
}

void Ears(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Ear {
        Vec2 c;
        float r;
    } ears[] = {{{-0.78f, 0.96f}, 0.2f}, {{0.6f, 1.0f}, 0.18f}};
    for (auto& e : ears) {
        p.Circle(e.c, e.r, k.outline, OUTLINE);
        p.Circle(e.c, e.r, Paint::Linear(e.c + Vec2{0, e.r}, Lighter(s.color, 0.15f), e.c - Vec2{0, e.r}, s.color));
        p.Circle(e.c + Vec2{0, 0.02f}, e.r * 0.52f, s.color2);
    }
}

void CatEars(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Ear {
        Vec2 a, tip, b;
    } ears[] = {{{-0.78f, 0.72f}, {-0.86f, 1.24f}, {-0.42f, 0.92f}}, {{0.36f, 0.9f}, {0.7f, 1.24f}, {0.66f, 0.7f}}};
    for (auto& e : ears) {
        p.Polygon({e.a, e.tip, e.b}, k.outline, OUTLINE);
        p.Polygon({e.a, e.tip, e.b}, s.color);
        Vec2 m = (e.a + e.b) * 0.5f;
        p.Polygon({Lerp(e.a, m, 0.35f), Lerp(m, e.tip, 0.8f), Lerp(e.b, m, 0.35f)}, s.color2);
    }
}

void Wings(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Wing {
        Vec2 c, r;
        float rot;
    } wings[] = {{{0.86f, 0.62f}, {0.34f, 0.2f}, 40}, {{1.0f, 0.3f}, {0.3f, 0.16f}, 15}};
    for (auto& w : wings) {
        p.Ellipse(w.c, w.r, k.outline.WithAlpha(0.85f), w.rot, LINE);
        p.Ellipse(w.c, w.r, Paint::Linear(w.c + Vec2{-0.2f, 0.1f}, s.color, w.c + Vec2{0.25f, -0.1f},
                                          Lighter(s.color, 0.5f)),
                  w.rot);
        p.Line(w.c - host::Rotate({w.r.x * 0.7f, 0}, w.rot), w.c + host::Rotate({w.r.x * 0.6f, 0}, w.rot), 0.02f,
               k.outline.WithAlpha(0.35f));
        Gloss(p, w.c + host::Rotate({0.05f, 0.07f}, w.rot), {w.r.x * 0.4f, 0.03f}, w.rot, 0.7f);
    }
}

void BatWings(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A bat wing off the back: an arm up to the tip, then the membrane hung
    // between finger bones in scallops.
    const Vec2 shoulder{0.5f, 0.34f}, elbow{0.92f, 0.9f};
    const Vec2 fingers[] = {{1.3f, 1.0f}, {1.32f, 0.6f}, {1.18f, 0.24f}, {0.86f, 0.02f}};
    std::vector<Vec2> wing{shoulder, elbow};
    Vec2 prev = fingers[0];
    wing.push_back(prev);
    for (int i = 1; i < 4; ++i) {
        Vec2 next = fingers[i], mid = (prev + next) * 0.5f;
        Vec2 sag = mid + (shoulder - mid) * 0.22f;  // the membrane sags towards the body
        for (int j = 1; j < 4; ++j) {
            float t = j / 4.0f;
            wing.push_back(prev * ((1 - t) * (1 - t)) + sag * (2 * (1 - t) * t) + next * (t * t));
        }
        wing.push_back(next);
        prev = next;
    }
    wing.push_back({0.55f, 0.02f});
    OutlinedPolygon(p, k, wing, Paint::Linear({0.7f, 0.9f}, Lighter(s.color, 0.15f), {1.2f, 0.2f}, Darker(s.color, 0.8f)));
    Color bone = Darker(s.color, 0.6f);
    p.Line(shoulder, elbow, 0.05f, bone);
    for (int i = 0; i < 3; ++i) p.Line(elbow, fingers[i], 0.03f, bone);
    p.OutlinedCircle(fingers[0], 0.045f, k.outline, LINE * 0.6f, s.color2);
    p.OutlinedCircle(elbow, 0.04f, k.outline, LINE * 0.6f, s.color2);
}

void Horns(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Horn {
        Vec2 base;
        float half;
        Vec2 bend, tip;
    } horns[] = {{{-0.3f, 0.84f}, 0.09f, {-0.28f, 1.08f}, {-0.14f, 1.22f}}, {{0.44f, 0.86f}, 0.08f, {0.5f, 1.06f}, {0.62f, 1.18f}}};
    for (auto& h : horns) {
        std::vector<Vec2> v;
        for (int i = 0; i <= 8; ++i) {  // the left edge up, then the right edge down: a curved cone
            float t = i / 8.0f;
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            v.push_back(c - Vec2{h.half * (1 - t), 0});
        }
        for (int i = 7; i >= 0; --i) {
            float t = i / 8.0f;
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            v.push_back(c + Vec2{h.half * (1 - t), 0});
        }
        OutlinedPolygon(p, k, v, Paint::Linear(h.base, s.color, h.tip, Lighter(s.color, 0.45f)));
        for (float t : {0.25f, 0.45f}) {
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            p.Line(c - Vec2{h.half * (1 - t) * 0.8f, 0.01f}, c + Vec2{h.half * (1 - t) * 0.8f, -0.01f}, 0.02f,
                   s.color2);
        }
    }
}

void Spikes(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // Along the back: each spike stands on the silhouette, pointing outwards.
    const Vec2 centre{0.0f, -0.1f};
    for (float a : {42.0f, 22.0f, 2.0f, -18.0f, -38.0f}) {
        Vec2 dir = host::Rotate({1, 0}, a);
        float t = 0.4f;
        while (BodySdf(centre + dir * t) < 0 && t < 1.5f) t += 0.01f;
        Vec2 edge = centre + dir * (t - 0.04f), side{-dir.y, dir.x};
        float len = a > 30 || a < -30 ? 0.2f : 0.26f;
        OutlinedPolygon(p, k, {edge + side * 0.11f, edge + dir * len + side * -0.03f, edge - side * 0.11f},
                        Paint::Linear(edge, s.color, edge + dir * len, Lighter(s.color, 0.35f)));
    }
}

void UnicornHorn(Canvas& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> horn{{HEAD_TOP.x - 0.12f, 0.8f}, {HEAD_TOP.x + 0.1f, 0.82f}, {HEAD_TOP.x + 0.06f, 1.35f}};
    OutlinedPolygon(p, k, horn, Paint::Linear({HEAD_TOP.x - 0.1f, 1.0f}, Lighter(s.color, 0.4f), {HEAD_TOP.x + 0.1f, 1.0f},
                                              s.color));
    for (int i = 0; i < 4; ++i) {
        float y = 0.9f + i * 0.11f, half = 0.1f * (1.35f - y) / 0.53f;
        Vec2 c{HEAD_TOP.x + (y - 0.8f) * 0.1f, y};
        p.Fill([&](Vec2 q) { return std::max(sdf::Segment(q, c - Vec2{half, 0.03f}, c + Vec2{half, 0.04f}, 0.013f),
                                             sdf::Polygon(q, horn)); },
               c - Vec2{0.15f, 0.1f}, c + Vec2{0.15f, 0.1f}, s.color2);
    }
}

void Mane(Canvas& p, const SkinLook& k, const SkinPart& s) {
    struct Tuft {
        Vec2 c;
        float r;
    } tufts[] = {{{-0.02f, 0.98f}, 0.15f}, {{0.3f, 1.02f}, 0.17f}, {{0.6f, 0.9f}, 0.18f},
                 {{0.84f, 0.66f}, 0.17f}, {{0.98f, 0.38f}, 0.15f}, {{1.04f, 0.12f}, 0.12f}};
    Color third = Color::Rgb8(0x9e, 0xe6, 0xff);
    Color cols[] = {s.color, s.color2, third, Mix(s.color, s.color2, 0.5f)};
    p.Fill([&](Vec2 q) {
        float d = 1e9f;
        for (auto& t : tufts) d = std::min(d, sdf::Circle(q, t.c, t.r));
        return d;
    }, {-0.2f, -0.05f}, {1.2f, 1.2f}, k.outline, OUTLINE);
    for (int i = 5; i >= 0; --i) {
        Color c = cols[i % 4];
        p.Circle(tufts[i].c, tufts[i].r, Paint::Linear(tufts[i].c + Vec2{0, tufts[i].r}, Lighter(c, 0.3f),
                                                       tufts[i].c - Vec2{0, tufts[i].r}, c));
        p.Curve(tufts[i].c + Vec2{-tufts[i].r * 0.4f, tufts[i].r * 0.3f}, tufts[i].c + Vec2{0, tufts[i].r * 0.55f},
                tufts[i].c + Vec2{tufts[i].r * 0.45f, tufts[i].r * 0.25f}, 0.025f, WHITE.WithAlpha(0.6f), 8);
    }
}

void Shell(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A scallop shell clipped over the far side of the head.
    Vec2 hinge{0.14f, 0.84f};
    const float tilt = -16, R = 0.3f;
    auto fan = [=](Vec2 q) {
        Vec2 d = host::Rotate(q - hinge, -tilt);
        float a = std::atan2(d.x, d.y);  // 0 straight up
        float len = d.Length();
        float scallop = R + 0.022f * std::cos(a * 9.0f);
        // The sides of the fan as straight lines out of the hinge.
        Vec2 n1 = host::Rotate({1, 0}, -50), n2 = host::Rotate({-1, 0}, 50);
        return std::max({len - scallop, Vec2::Dot(d, n1), Vec2::Dot(d, n2)});
    };
    Vec2 lo = hinge - Vec2{0.4f, 0.1f}, hi = hinge + Vec2{0.4f, 0.4f};
    p.Outlined(fan, lo, hi, k.outline, LINE, Paint::Radial(hinge, R, Lighter(s.color, 0.55f), s.color));
    for (int i = -3; i <= 3; ++i) {
        Vec2 dir = host::Rotate({0, 1}, tilt - i * 13.0f);
        p.Line(hinge + dir * 0.07f, hinge + dir * (R - 0.04f), 0.024f, Darker(s.color, 0.8f));
    }
    auto tab = [=](Vec2 q) { return sdf::RoundBox(q, hinge, {0.08f, 0.045f}, 0.03f, tilt); };
    Outlined(p, k, tab, hinge - Vec2{0.1f, 0.1f}, hinge + Vec2{0.1f, 0.1f}, Darker(s.color, 0.9f));
    Gloss(p, hinge + host::Rotate({-0.08f, 0.2f}, tilt), {0.06f, 0.025f}, 40, 0.6f);
    Vec2 pearl = hinge + Vec2{-0.22f, -0.02f};
    p.OutlinedCircle(pearl, 0.055f, k.outline, LINE * 0.6f, Paint::Radial(pearl + Vec2{-0.015f, 0.015f}, 0.065f, WHITE, s.color2));
}

void Pearls(Canvas& p, const SkinLook&, const SkinPart& s) {
    for (int i = 0; i < 9; ++i) {
        float t = i / 8.0f;
        Vec2 c = Vec2{-0.78f, 0.02f} * ((1 - t) * (1 - t)) + Vec2{-0.12f, -0.24f} * (2 * (1 - t) * t) +
                 Vec2{0.62f, 0.02f} * (t * t);
        p.Circle(c, 0.045f, Darker(s.color, 0.7f), 0.012f);
        p.Circle(c, 0.045f, Paint::Radial(c + Vec2{-0.015f, 0.015f}, 0.05f, WHITE, s.color));
    }
}

void KnightHelmet(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x, 0.76f};
    // The plume first, sweeping back from the crest.
    OutlinedCurve(p, k, c + Vec2{0.0f, 0.44f}, c + Vec2{0.3f, 0.6f}, c + Vec2{0.74f, 0.44f}, 0.15f, s.color2);
    p.Curve(c + Vec2{0.1f, 0.5f}, c + Vec2{0.3f, 0.57f}, c + Vec2{0.6f, 0.48f}, 0.035f, Lighter(s.color2, 0.35f));
    auto dome = [c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.5f), c.y + 0.06f - q.y); };
    Outlined(p, k, dome, c - Vec2{0.52f, 0.0f}, c + Vec2{0.52f, 0.52f},
             Paint::Linear(c + Vec2{-0.3f, 0.35f}, Lighter(s.color, 0.45f), c + Vec2{0.35f, 0}, Darker(s.color, 0.85f)));
    p.Fill([c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.5f), std::abs(q.x - c.x - 0.04f) - 0.04f); },
           c - Vec2{0.1f, 0}, c + Vec2{0.2f, 0.52f}, Darker(s.color, 0.8f));
    Outlined(p, k, [c](Vec2 q) { return sdf::RoundBox(q, c + Vec2{0, 0.08f}, {0.54f, 0.06f}, 0.05f); },
             c - Vec2{0.6f, 0.0f}, c + Vec2{0.6f, 0.16f}, Darker(s.color, 0.9f));
    for (float x : {-0.39f, -0.13f, 0.13f, 0.39f}) p.Circle(c + Vec2{x, 0.08f}, 0.026f, Lighter(s.color, 0.6f));
    Gloss(p, c + Vec2{-0.24f, 0.3f}, {0.1f, 0.04f}, 40, 0.6f);
}

void Scarf(Canvas& p, const SkinLook& k, const SkinPart& s) {
    auto along = [](Vec2 q) { return q.y - (-0.06f + 0.04f * q.x + 0.12f * q.x * q.x); };
    auto band = [along](Vec2 q) { return std::max(std::abs(along(q)) - 0.09f, BodySdf(q) - 0.05f); };
    auto striped = [&](Vec2 q) {
        float t = std::fmod(q.x + 0.4f * q.y + 4.0f, 0.24f);
        return t < 0.09f ? s.color2 : s.color;
    };
    Vec2 lo{-1.0f, -0.3f}, hi{1.0f, 0.3f};
    p.Fill(band, lo, hi, k.outline, LINE);
    // The loose end hangs over the front.
    Vec2 endC{-0.36f, -0.3f};
    auto end = [endC](Vec2 q) { return sdf::RoundBox(q, endC, {0.1f, 0.2f}, 0.04f, -10); };
    p.Fill(end, endC - Vec2{0.3f, 0.3f}, endC + Vec2{0.3f, 0.3f}, k.outline, LINE);
    p.Shade(band, lo, hi, striped);
    p.Shade(end, endC - Vec2{0.3f, 0.3f}, endC + Vec2{0.3f, 0.3f},
               [&](Vec2 q) { return std::fmod(q.y + 4.0f, 0.16f) < 0.06f ? s.color2 : Darker(s.color, 0.92f); });
    for (int i = 0; i < 4; ++i) {
        Vec2 f = endC + host::Rotate({-0.07f + i * 0.047f, -0.2f}, -10);
        p.Line(f, f + host::Rotate({0, -0.06f}, -10), 0.025f, Darker(s.color, 0.85f));
    }
}

void Neckerchief(Canvas& p, const SkinLook& k, const SkinPart& s) {
    auto along = [](Vec2 q) { return q.y - (-0.04f + 0.04f * q.x + 0.1f * q.x * q.x); };
    auto band = [along](Vec2 q) { return std::max(std::abs(along(q)) - 0.055f, BodySdf(q) - 0.03f); };
    std::vector<Vec2> tri{{-0.42f, -0.02f}, {0.12f, -0.04f}, {-0.2f, -0.42f}};
    auto shape = [&](Vec2 q) { return std::min(band(q), sdf::Polygon(q, tri) - 0.02f); };
    Vec2 lo{-1.0f, -0.5f}, hi{1.0f, 0.2f};
    p.Fill(shape, lo, hi, k.outline, LINE);
    p.Fill(shape, lo, hi, Paint::Linear({0, 0.0f}, Lighter(s.color, 0.1f), {0, -0.4f}, Darker(s.color, 0.85f)));
    for (Vec2 d : {Vec2{-0.26f, -0.1f}, Vec2{-0.06f, -0.12f}, Vec2{-0.18f, -0.26f}, Vec2{0.45f, 0.05f}, Vec2{-0.62f, 0.0f}})
        p.Fill([&, d](Vec2 q) { return std::max(sdf::Circle(q, d, 0.025f), shape(q)); }, d - Vec2{0.03f, 0.03f},
               d + Vec2{0.03f, 0.03f}, s.color2);
    p.Circle({-0.14f, -0.05f}, 0.05f, k.outline, LINE);
    p.Circle({-0.14f, -0.05f}, 0.05f, Darker(s.color, 0.8f));
}

void CarrotNose(Canvas& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> carrot{{-0.58f, 0.35f}, {-1.08f, 0.26f}, {-0.6f, 0.22f}};
    OutlinedPolygon(p, k, carrot, Paint::Linear({0, 0.35f}, Lighter(s.color, 0.25f), {0, 0.22f}, Darker(s.color, 0.85f)));
    Color groove = Darker(s.color, 0.7f);
    p.Line({-0.72f, 0.31f}, {-0.74f, 0.26f}, 0.018f, groove);
    p.Line({-0.86f, 0.29f}, {-0.87f, 0.25f}, 0.016f, groove);
}

void Mustache(Canvas& p, const SkinLook& k, const SkinPart& s) {
    auto shape = [](Vec2 q) {
        float l = sdf::Ellipse(q, {-0.38f, 0.265f}, {0.13f, 0.045f}, 16);
        float r = sdf::Ellipse(q, {-0.14f, 0.265f}, {0.13f, 0.045f}, -16);
        float cl = sdf::Circle(q, {-0.5f, 0.3f}, 0.032f), cr = sdf::Circle(q, {-0.02f, 0.3f}, 0.032f);
        return sdf::SmoothUnion(sdf::SmoothUnion(l, cl, 0.03f), sdf::SmoothUnion(r, cr, 0.03f), 0.04f);
    };
    Outlined(p, k, shape, {-0.56f, 0.2f}, {0.04f, 0.36f},
             Paint::Linear({0, 0.31f}, Lighter(s.color, 0.2f), {0, 0.22f}, s.color), LINE * 0.8f);
}

void Stem(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A pumpkin's stalk with a curl of vine and a leaf.
    OutlinedCurve(p, k, {0.02f, 0.92f}, {0.26f, 1.14f}, {0.38f, 0.98f}, 0.03f, s.color2);
    Vec2 lc{0.36f, 1.08f};
    p.Ellipse(lc, {0.15f, 0.075f}, k.outline, 30, LINE);
    p.Ellipse(lc, {0.15f, 0.075f}, Paint::Linear(lc + Vec2{0, 0.07f}, Lighter(s.color2, 0.25f), lc - Vec2{0, 0.07f}, s.color2), 30);
    p.Line(lc - host::Rotate({0.11f, 0}, 30), lc + host::Rotate({0.11f, 0}, 30), 0.018f, Darker(s.color2, 0.7f));
    auto stalk = [](Vec2 q) { return sdf::RoundBox(q, {HEAD_TOP.x + 0.02f, 0.94f}, {0.075f, 0.16f}, 0.04f, -12); };
    Outlined(p, k, stalk, {-0.2f, 0.72f}, {0.15f, 1.15f},
             Paint::Linear({-0.15f, 0}, Lighter(s.color, 0.25f), {0.1f, 0}, Darker(s.color, 0.85f)));
    p.Line({HEAD_TOP.x + 0.01f, 0.84f}, {HEAD_TOP.x + 0.06f, 1.04f}, 0.018f, Darker(s.color, 0.7f));
}

void Calyx(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A strawberry's green top: pointed leaves fanned round a short stalk.
    Vec2 c{HEAD_TOP.x, 0.84f};
    p.Line(c, c + Vec2{0.06f, 0.3f}, 0.05f + 2 * LINE, k.outline);
    p.Line(c, c + Vec2{0.06f, 0.3f}, 0.05f, Darker(s.color, 0.75f));
    for (float a : {160.0f, 20.0f, 128.0f, 52.0f, 90.0f}) {
        Vec2 dir = host::Rotate({1, 0}, a);
        Vec2 tip = c + dir * 0.38f, side{-dir.y * 0.09f, dir.x * 0.09f};
        std::vector<Vec2> leaf{c + side * 0.3f, c + dir * 0.18f + side, tip, c + dir * 0.18f - side, c - side * 0.3f};
        OutlinedPolygon(p, k, leaf, Paint::Linear(c, Darker(s.color, 0.85f), tip, Lighter(s.color, 0.2f)));
    }
}

void BigStar(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.02f, 1.06f};
    p.Line({HEAD_TOP.x, 0.8f}, c, 0.045f + 2 * LINE, k.outline);
    p.Line({HEAD_TOP.x, 0.8f}, c, 0.045f, s.color2);
    auto star = StarPoints(c, 0.26f, 0.13f, -10);
    auto shape = [&](Vec2 q) { return sdf::Polygon(q, star) - 0.025f; };
    p.Soft([&](Vec2 q) { return shape(q) - 0.01f; }, c - Vec2{0.35f, 0.35f}, c + Vec2{0.35f, 0.35f},
             s.color.WithAlpha(0.5f), 0.08f);
    p.Outlined(shape, c - Vec2{0.32f, 0.32f}, c + Vec2{0.32f, 0.32f}, k.outline, LINE,
               Paint::Radial(c + Vec2{-0.06f, 0.08f}, 0.32f, Lighter(s.color, 0.55f), s.color));
    Gloss(p, c + Vec2{-0.07f, 0.09f}, {0.06f, 0.03f}, 30, 0.8f);
}

// A flame along a curve: it swells from its root, then narrows to a point.
std::vector<Vec2> FlameShape(Vec2 a, Vec2 c, Vec2 b, float width, int n = 10) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        Vec2 pt = a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t);
        Vec2 tan = (c - a) * (2 * (1 - t)) + (b - c) * (2 * t);
        Vec2 nrm = Vec2{-tan.y, tan.x} * (1 / std::max(tan.Length(), 1e-5f));
        float w = width * 0.5f * std::pow(std::max(0.0f, std::sin(host::PI * (0.15f + 0.85f * t))), 0.7f);
        left.push_back(pt + nrm * w);
        right.push_back(pt - nrm * w);
    }
    left.insert(left.end(), right.rbegin() + 1, right.rend());
    return left;
}

void CometTail(Canvas& p, const SkinLook& k, const SkinPart& s) {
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
        Vec2 a = Lerp(f.a, f.c, 0.15f);
        p.Polygon(FlameShape(a, f.c, Lerp(f.c, f.b, 0.8f), f.w * 0.45f, 6),
                  Paint::Linear(a, s.color2, Lerp(f.c, f.b, 0.8f), s.color2.WithAlpha(0.0f)));
    }
    Twinkle(p, {1.1f, 1.02f}, 0.07f, s.color2);
    Twinkle(p, {1.22f, 0.42f}, 0.05f, s.color2);
}

void Planet(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.05f, 1.17f};
    const float tilt = -18;
    auto ring = [=](Vec2 q) { return std::abs(sdf::Ellipse(q, c, {0.32f, 0.085f}, tilt)) - 0.022f; };
    auto back = [=](Vec2 q) { return std::max(ring(q), -host::Rotate(q - c, -tilt).y); };
    auto front = [=](Vec2 q) { return std::max(ring(q), host::Rotate(q - c, -tilt).y); };
    Vec2 lo = c - Vec2{0.4f, 0.25f}, hi = c + Vec2{0.4f, 0.25f};
    p.Fill(back, lo, hi, k.outline, LINE);
    p.Fill(back, lo, hi, Darker(s.color2, 0.85f));
    p.Circle(c, 0.16f, k.outline, LINE);
    p.Circle(c, 0.16f, Paint::Radial(c + Vec2{-0.05f, 0.06f}, 0.2f, Lighter(s.color, 0.45f), s.color));
    p.Fill([=](Vec2 q) { return std::max(sdf::Circle(q, c, 0.16f), std::abs(q.y - c.y - 0.02f - 0.3f * (q.x - c.x)) - 0.02f); },
           lo, hi, Darker(s.color, 0.85f));
    p.Fill(front, lo, hi, k.outline, LINE);
    p.Fill(front, lo, hi, s.color2);
    Gloss(p, c + Vec2{-0.06f, 0.07f}, {0.04f, 0.02f}, 30, 0.8f);
}

void Crescent(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A moon tiara: a thin circlet and a crescent standing on it, horns up.
    OutlinedCurve(p, k, {-0.44f, 0.88f}, {HEAD_TOP.x, 0.98f}, {0.34f, 0.92f}, 0.045f, Darker(s.color, 0.9f));
    Vec2 c{HEAD_TOP.x, 1.13f};
    auto moon = [c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.25f), -sdf::Circle(q, c + Vec2{0.0f, 0.14f}, 0.21f)); };
    p.Soft([&](Vec2 q) { return moon(q) - 0.03f; }, c - Vec2{0.3f, 0.3f}, c + Vec2{0.3f, 0.3f},
             s.color.WithAlpha(0.45f), 0.1f);
    Outlined(p, k, moon, c - Vec2{0.25f, 0.25f}, c + Vec2{0.25f, 0.25f},
             Paint::Radial(c + Vec2{-0.08f, 0.0f}, 0.25f, Lighter(s.color, 0.6f), s.color));
    p.Circle({HEAD_TOP.x, 0.955f}, 0.05f, k.outline, LINE * 0.6f);
    p.Circle({HEAD_TOP.x, 0.955f}, 0.05f, Paint::Radial({HEAD_TOP.x - 0.015f, 0.97f}, 0.06f, WHITE, s.color2));
    Twinkle(p, c + Vec2{0.3f, 0.12f}, 0.07f, s.color);
}

void SunRays(Canvas& p, const SkinLook& k, const SkinPart& s) {
    const Vec2 c{-0.06f, 0.3f};
    p.Soft([c](Vec2 q) { return sdf::Circle(q, c, 0.9f); }, c - Vec2{1, 1}, c + Vec2{1, 1},
             s.color2.WithAlpha(0.45f), 0.16f);
    for (int i = 0; i < 14; ++i) {
        float a = i * 360.0f / 14 + 6;
        float outer = i % 2 ? 0.96f : 1.06f;
        Vec2 d = host::Rotate({0, 1}, a);
        Vec2 side = host::Rotate({0, 1}, a + 90);
        OutlinedPolygon(p, k, {c + d * 0.78f + side * 0.12f, c + d * outer, c + d * 0.78f - side * 0.12f},
                        Paint::Linear(c + d * 0.8f, s.color, c + d * outer, Lighter(s.color, 0.45f)));
    }
}

void Cape(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // A royal cape behind the frog: a high collar standing up behind the
    // head, and the hem flaring out on both sides below the shoulders.
    std::vector<Vec2> cape{{-0.62f, 0.3f},  {-0.98f, 0.64f}, {-0.92f, 0.1f},  {-1.2f, -0.96f}, {-0.9f, -0.88f},
                           {-0.6f, -0.98f}, {0.0f, -0.95f},  {0.6f, -0.98f},  {0.9f, -0.88f},  {1.22f, -0.96f},
                           {0.96f, 0.12f},  {1.06f, 0.66f},  {0.66f, 0.36f}};
    OutlinedPolygon(p, k, cape, Paint::Linear({0, 0.5f}, Lighter(s.color, 0.15f), {0, -0.95f}, Darker(s.color, 0.72f)));
    // The lining shows on the collar's inside.
    p.Polygon({{-0.66f, 0.3f}, {-0.93f, 0.58f}, {-0.86f, 0.16f}}, s.color2);
    p.Polygon({{0.7f, 0.36f}, {1.0f, 0.6f}, {0.91f, 0.16f}}, s.color2);
    Color fold = Darker(s.color, 0.62f);
    p.Line({-0.96f, -0.2f}, {-1.08f, -0.85f}, 0.028f, fold);
    p.Line({0.98f, -0.2f}, {1.1f, -0.85f}, 0.028f, fold);
}

void Halo(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x, 1.2f};
    auto ring = [c](Vec2 q) { return std::abs(sdf::Ellipse(q, c, {0.34f, 0.1f})) - 0.035f; };
    p.Soft([&](Vec2 q) { return ring(q) - 0.03f; }, c - Vec2{0.45f, 0.2f}, c + Vec2{0.45f, 0.2f},
             s.color.WithAlpha(0.5f), 0.1f);
    Outlined(p, k, ring, c - Vec2{0.4f, 0.15f}, c + Vec2{0.4f, 0.15f},
             Paint::Linear(c + Vec2{0, 0.1f}, Lighter(s.color, 0.5f), c - Vec2{0, 0.1f}, s.color));
}

void Flower(Canvas& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.16f, 0.98f};
    for (int i = 0; i < 5; ++i) p.Circle(c + host::Rotate({0, 0.1f}, i * 72.0f), 0.085f, k.outline, LINE);
    for (int i = 0; i < 5; ++i) {
        Vec2 pc = c + host::Rotate({0, 0.1f}, i * 72.0f);
        p.Circle(pc, 0.085f, Paint::Radial(pc, 0.1f, Lighter(s.color, 0.4f), s.color));
    }
    p.Circle(c, 0.055f, s.color2);
    p.Circle(c + Vec2{-0.015f, 0.015f}, 0.018f, WHITE.WithAlpha(0.8f));
}

void Wisps(Canvas& p, const SkinLook& k, const SkinPart& s) {
    // Two will-o'-the-wisps floating beside a ghost, flickering upwards.
    struct Wisp {
        Vec2 c;
        float size;
    } wisps[] = {{{-1.08f, 0.62f}, 0.22f}, {{1.1f, -0.12f}, 0.19f}};
    for (auto& w : wisps) {
        Vec2 root = w.c - Vec2{0, w.size}, tip = w.c + Vec2{w.size * 0.3f, w.size * 1.6f};
        auto flame = FlameShape(root, w.c + Vec2{-w.size * 0.5f, w.size * 0.6f}, tip, w.size * 1.5f);
        p.Soft([&](Vec2 q) { return sdf::Circle(q, w.c, w.size * 0.8f); }, w.c - Vec2{w.size, w.size},
                 w.c + Vec2{w.size, w.size}, s.color.WithAlpha(0.45f), w.size * 0.8f);
        OutlinedPolygon(p, k, flame, Paint::Linear(root, Lighter(s.color, 0.5f), tip, s.color));
        p.Circle(w.c - Vec2{0.0f, w.size * 0.25f}, w.size * 0.35f, Lighter(s.color, 0.8f));
        p.Circle(w.c + Vec2{-w.size * 0.14f, -w.size * 0.2f}, w.size * 0.08f, k.pupil);
        p.Circle(w.c + Vec2{w.size * 0.14f, -w.size * 0.2f}, w.size * 0.08f, k.pupil);
    }
}

struct AccessoryDef {
    const char* kind;
    Layer layer;
    PartFn draw;
};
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

const PatternDef* FindPattern(const std::string& kind) {
    for (auto& d : PATTERNS)
        if (kind == d.kind) return &d;
    return nullptr;
}
const AccessoryDef* FindAccessory(const std::string& kind) {
    for (auto& d : ACCESSORIES)
        if (kind == d.kind) return &d;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The body and face, as on every skin.

Color Limb(const SkinLook& k) { return k.limbs ? *k.limbs : k.body; }
Color LimbShade(const SkinLook& k) { return k.limbs ? Darker(*k.limbs, 0.8f) : k.bodyShade; }

void Feet(Canvas& p, const SkinLook& k) {
    struct Foot {
        Vec2 c, r;
        float rot;
    } feet[] = {{{-0.58f, -0.84f}, {0.3f, 0.13f}, 8}, {{0.6f, -0.82f}, {0.33f, 0.14f}, -6}};
    for (auto& f : feet) {
        p.OutlinedEllipse(f.c, f.r, f.rot, k.outline, OUTLINE,
                          Paint::Linear(f.c + Vec2{0, f.r.y}, Limb(k), f.c - Vec2{0, f.r.y}, LimbShade(k)));
        // Toes: three small bumps on the front edge.
        for (int t = 0; t < 3; ++t) {
            Vec2 toe = f.c + Vec2{(t - 1) * f.r.x * 0.55f, -f.r.y * 0.55f};
            p.Circle(toe, 0.05f, Darker(LimbShade(k), 0.85f));
        }
    }
}

void Hands(Canvas& p, const SkinLook& k) {
    // Little front hands resting on the belly.
    p.OutlinedEllipse({-0.5f, -0.6f}, {0.14f, 0.1f}, 20, k.outline, OUTLINE * 0.8f, Limb(k));
    p.OutlinedEllipse({0.22f, -0.62f}, {0.13f, 0.09f}, -20, k.outline, OUTLINE * 0.8f, Limb(k));
}

void Cheeks(Canvas& p, const SkinLook& k) {
    p.Ellipse({-0.74f, 0.12f}, {0.12f, 0.075f}, k.cheek);
    p.Ellipse({0.48f, 0.16f}, {0.11f, 0.07f}, k.cheek);
}

void OpenEye(Canvas& p, const SkinLook& k, Vec2 c, float r, float pupilR, Vec2 look) {
    p.OutlinedCircle(c, r, k.outline, OUTLINE * 0.7f, k.eyeWhite);
    Vec2 pc = c + look * (r - pupilR) * 0.7f;
    p.Circle(pc, pupilR, k.pupil);
    p.Circle(pc + Vec2{pupilR * 0.35f, pupilR * 0.4f}, pupilR * 0.35f, Color{1, 1, 1, 0.95f});
}

void Eyes(Canvas& p, const SkinLook& k, int face) {
    float rn = EYE_NEAR_R, rf = EYE_FAR_R;
    switch (face) {
        case 0:  // idle: round and friendly, looking ahead
            OpenEye(p, k, EYE_NEAR, rn, rn * 0.5f, {-0.6f, -0.2f});
            OpenEye(p, k, EYE_FAR, rf, rf * 0.5f, {-0.6f, -0.2f});
            break;
        case 1: {  // standby: focused, lids lowered at a slant, brows set
            auto lidded = [&](Vec2 c, float r, float tilt) {
                Vec2 n = host::Rotate({0, 1}, tilt);
                auto shape = [&](Vec2 q) { return std::max(sdf::Circle(q, c, r), Vec2::Dot(q - c, n) - r * 0.25f); };
                p.Fill(shape, c - Vec2{r, r}, c + Vec2{r, r}, k.outline, OUTLINE * 0.7f);
                p.Fill(shape, c - Vec2{r, r}, c + Vec2{r, r}, k.eyeWhite);
                Vec2 pc = c + Vec2{-r * 0.35f, -r * 0.2f};
                p.Fill([&](Vec2 q) { return std::max(sdf::Circle(q, pc, r * 0.55f), shape(q)); }, pc - Vec2{r, r},
                       pc + Vec2{r, r}, k.pupil);
                p.Circle(pc + Vec2{r * 0.2f, 0.02f}, r * 0.16f, Color{1, 1, 1, 0.95f});
                Vec2 b0 = c + host::Rotate({-r * 0.9f, r * 0.55f}, tilt);
                Vec2 b1 = c + host::Rotate({r * 0.9f, r * 0.55f}, tilt);
                p.Line(b0, b1, 0.075f, k.outline);
            };
            lidded(EYE_NEAR, rn, -14);
            lidded(EYE_FAR, rf, 14);
            break;
        }
        case 2: {  // jumping: happy closed eyes
            for (auto [c, r] : {std::pair{EYE_NEAR, rn}, std::pair{EYE_FAR, rf}}) {
                p.Circle(c, r, Lighter(k.body, 0.25f));
                p.Curve(c + Vec2{-r * 0.75f, -r * 0.2f}, c + Vec2{0, r * 0.9f}, c + Vec2{r * 0.75f, -r * 0.2f}, 0.085f,
                        k.outline);
            }
            break;
        }
        case 3:  // bounce: wide-eyed surprise
            OpenEye(p, k, EYE_NEAR, rn * 1.12f, rn * 0.28f, {0, 0});
            OpenEye(p, k, EYE_FAR, rf * 1.12f, rf * 0.28f, {0, 0});
            break;
        case 4:  // die: crosses
            for (auto [c, r] : {std::pair{EYE_NEAR, rn}, std::pair{EYE_FAR, rf}}) {
                p.Circle(c, r, Lighter(k.body, 0.2f));
                float d = r * 0.62f;
                p.Line(c + Vec2{-d, -d}, c + Vec2{d, d}, 0.085f, k.outline);
                p.Line(c + Vec2{-d, d}, c + Vec2{d, -d}, 0.085f, k.outline);
            }
            break;
    }
}

void Mouth(Canvas& p, const SkinLook& k, int face) {
    switch (face) {
        case 0:  // gentle smile
            p.Curve({-0.62f, 0.2f}, {-0.3f, 0.0f}, {0.12f, 0.22f}, 0.06f, k.mouth);
            break;
        case 1:  // pressed lips, a little determined
            p.Curve({-0.52f, 0.17f}, {-0.25f, 0.12f}, {0.02f, 0.18f}, 0.06f, k.mouth);
            break;
        case 2: {  // wide open "wheee"
            auto open = [](Vec2 q) {
                return std::max(sdf::Ellipse(q, {-0.26f, 0.12f}, {0.3f, 0.2f}), q.y - 0.2f);
            };
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, k.outline, 0.04f);
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, Darker(k.mouth, 1.4f));
            p.Fill([&](Vec2 q) { return std::max(sdf::Ellipse(q, {-0.24f, -0.02f}, {0.16f, 0.09f}), open(q)); },
                   {-0.45f, -0.12f}, {0, 0.1f}, k.tongue);
            break;
        }
        case 3:  // small "o"
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, k.outline, 0, 0.035f);
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, Darker(k.mouth, 1.4f));
            break;
        case 4:  // wavy mouth, tongue hanging out
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.outline, 8, 0.035f);
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.tongue, 8);
            p.Curve({-0.58f, 0.16f}, {-0.42f, 0.26f}, {-0.3f, 0.16f}, 0.055f, k.mouth);
            p.Curve({-0.3f, 0.16f}, {-0.16f, 0.06f}, {0.0f, 0.16f}, 0.055f, k.mouth);
            break;
    }
}

void Accessories(Canvas& p, const SkinLook& k, Layer layer) {
    for (const SkinPart& a : k.accessories) {
        const AccessoryDef* d = FindAccessory(a.kind);
        if (d && d->layer == layer) d->draw(p, k, a);
    }
}

void Patterns(Canvas& p, const SkinLook& k, Stage stage) {
    for (const SkinPart& m : k.patterns) {
        const PatternDef* d = FindPattern(m.kind);
        if (d && d->stage == stage) d->draw(p, k, m);
    }
}

void Glow(Canvas& p, const SkinLook& k) {
    if (!k.glow) return;
    // Only round the body: what lies under it would be hidden anyway, so the
    // inside counts as far outside the glow (the body's outline covers the
    // seam).
    p.Soft([](Vec2 q) { float b = BodySdf(q); return b < -0.04f ? 1e3f : b - 0.16f; }, BODY_LO - Vec2{0.2f, 0.2f},
             BODY_HI + Vec2{0.2f, 0.2f}, *k.glow, 0.3f);
}

void Sparkles(Canvas& p, const SkinLook& k) {
    if (!k.sparkle) return;
    struct Spark {
        Vec2 c;
        float r;
    } sparks[] = {{{-1.16f, 0.98f}, 0.13f}, {{1.16f, 1.16f}, 0.09f}, {{1.22f, -0.28f}, 0.11f},
                  {{-1.24f, -0.5f}, 0.08f}, {{0.96f, -1.12f}, 0.07f}, {{-0.7f, 1.3f}, 0.06f}};
    for (auto& s : sparks) Twinkle(p, s.c, s.r, *k.sparkle);
}

// ---------------------------------------------------------------------------
// Reading a look.

bool ReadColour(const nlohmann::json& v, const std::string& file, const std::string& field, Color& out,
                std::string& error) {
    if (!v.is_string() || !Color::Parse(v.get<std::string>().c_str(), out)) {
        error = file + ": " + field + ": expected a colour such as \"#6cc24a\"";
        return false;
    }
    return true;
}

constexpr size_t MAX_PARTS = 12;  // in one list (the shipped skins wear up to 3)

// A part is a kind's name, or {"kind", "color", "color2"}; a field may hold
// one part or a list of them.
bool ReadParts(const nlohmann::json& v, const std::string& file, const std::string& field, const char* what,
               bool (*known)(const std::string&), Color color, Color color2, std::vector<SkinPart>& out,
               std::string& error) {
    auto one = [&](const nlohmann::json& e, const std::string& where, bool inList) {
        SkinPart part{"", color, color2};
        if (e.is_string()) {
            part.kind = e.get<std::string>();
        } else if (e.is_object()) {
            for (auto it = e.begin(); it != e.end(); ++it) {
                const std::string& key = it.key();
                if (key == "kind") {
                    if (!it->is_string()) {
                        error = file + ": " + where + ".kind: expected a name";
                        return false;
                    }
                    part.kind = it->get<std::string>();
                } else if (key == "color" || key == "color2") {
                    if (!ReadColour(*it, file, where + "." + key, key == "color" ? part.color : part.color2, error))
                        return false;
                } else {
                    error = file + ": " + where + "." + key + ": unknown field";
                    return false;
                }
            }
            if (part.kind.empty()) {
                error = file + ": " + where + ".kind: missing";
                return false;
            }
        } else {
            error = file + ": " + where + ": expected a " + what + " name, an object or a list";
            return false;
        }
        if (part.kind == "none" && !inList) return true;
        if (!known(part.kind)) {
            error = file + ": " + where + ": unknown " + what + " '" + part.kind + "'";
            return false;
        }
        out.push_back(part);
        return true;
    };
    if (!v.is_array()) return one(v, field, false);
    // Each part is drawn over the whole picture: a runaway list would hold up
    // the first wearing of the skin for as long as it is long.
    if (v.size() > MAX_PARTS) {
        error = file + ": " + field + ": more than " + std::to_string(MAX_PARTS) + " parts";
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (!one(v[i], field + "[" + std::to_string(i) + "]", true)) return false;
    return true;
}

bool IsPattern(const std::string& k) { return FindPattern(k) != nullptr; }
bool IsAccessory(const std::string& k) { return FindAccessory(k) != nullptr; }

}  // namespace

const std::vector<std::string>& SkinLook::PatternKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (auto& d : PATTERNS) v.push_back(d.kind);
        return v;
    }();
    return kinds;
}

const std::vector<std::string>& SkinLook::AccessoryKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (auto& d : ACCESSORIES) v.push_back(d.kind);
        return v;
    }();
    return kinds;
}

const std::vector<std::string>& SkinLook::BellyShapes() {
    static const std::vector<std::string> shapes{"oval", "round", "heart", "plates", "citrus", "panel", "none"};
    return shapes;
}

bool SkinLook::Parse(const std::string& text, const std::string& file, SkinLook& out, std::string& error) {
    nlohmann::json j;
    std::string why;
    if (!host::ParseContent(text, j, why)) {
        error = file + ": " + why;
        return false;
    }
    if (!j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    SkinLook look;
    struct Field {
        const char* key;
        Color* dst;
    } colours[] = {{"body", &look.body},
                   {"bodyShade", &look.bodyShade},
                   {"belly", &look.belly},
                   {"outline", &look.outline},
                   {"cheek", &look.cheek},
                   {"eyeWhite", &look.eyeWhite},
                   {"pupil", &look.pupil},
                   {"mouth", &look.mouth},
                   {"tongue", &look.tongue},
                   {"patternColor", &look.patternColor},
                   {"patternColor2", &look.patternColor2},
                   {"accessoryColor", &look.accessoryColor},
                   {"accessoryColor2", &look.accessoryColor2}};
    struct Optional {
        const char* key;
        std::optional<Color>* dst;
    } optionals[] = {{"limbs", &look.limbs}, {"glow", &look.glow}, {"sparkle", &look.sparkle}};
    // Every key must be known, so that a misspelt field is an error rather
    // than a look that silently ignores it.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = key == "name" || key == "pattern" || key == "accessory" || key == "bellyShape";
        for (auto& f : colours) known = known || key == f.key;
        for (auto& f : optionals) known = known || key == f.key;
        if (!known) {
            error = file + ": " + key + ": unknown field";
            return false;
        }
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().size() > 64) {
        error = file + ": name: expected the skin's name";
        return false;
    }
    look.name = j["name"].get<std::string>();
    for (auto& f : colours)
        if (j.contains(f.key) && !ReadColour(j[f.key], file, f.key, *f.dst, error)) return false;
    for (auto& f : optionals) {
        if (!j.contains(f.key)) continue;
        Color c;
        if (!ReadColour(j[f.key], file, f.key, c, error)) return false;
        *f.dst = c;
    }
    if (j.contains("bellyShape")) {
        const auto& v = j["bellyShape"];
        const auto& shapes = BellyShapes();
        if (!v.is_string() || std::find(shapes.begin(), shapes.end(), v.get<std::string>()) == shapes.end()) {
            error = file + ": bellyShape: unknown belly shape " + v.dump();
            return false;
        }
        look.bellyShape = v.get<std::string>();
    }
    if (j.contains("pattern") && !ReadParts(j["pattern"], file, "pattern", "pattern", IsPattern, look.patternColor,
                                            look.patternColor2, look.patterns, error))
        return false;
    if (j.contains("accessory") &&
        !ReadParts(j["accessory"], file, "accessory", "accessory", IsAccessory, look.accessoryColor,
                   look.accessoryColor2, look.accessories, error))
        return false;
    out = look;
    return true;
}

namespace {

// What every face of a skin shares is drawn once: the body with its markings
// and what is worn behind and on it (the base), and what is worn in front of
// the face (a layer of its own, laid over each face).
struct Layers {
    host::Image base, front;
    int fx0, fy0, fx1, fy1;  // the front layer's drawn pixels
};

Layers DrawLayers(const SkinLook& look, int size) {
    Layers l{host::Image(size, size), host::Image(size, size), 0, 0, -1, -1};
    Canvas p(l.base, FrogArt::DRAWING_UNITS);
    Glow(p, look);
    p.behindBody = true;
    Accessories(p, look, Layer::BACK);
    p.behindBody = false;
    Feet(p, look);
    p.Outlined(BodySdf, BODY_LO, BODY_HI, look.outline, OUTLINE,
               Paint::Linear({0, 0.9f}, Lighter(look.body, 0.12f), {0, -0.9f}, look.bodyShade));
    Patterns(p, look, Stage::UNDER_BELLY);
    // A soft highlight on the crown, over the markings: the glossy look.
    p.Ellipse({-0.25f, 0.42f}, {0.38f, 0.12f}, Lighter(look.body, 0.45f).WithAlpha(0.35f), -8);
    Belly(p, look);
    Patterns(p, look, Stage::OVER_BELLY);
    Hands(p, look);
    Accessories(p, look, Layer::BODY);
    Cheeks(p, look);
    Patterns(p, look, Stage::FINISH);
    Canvas f(l.front, FrogArt::DRAWING_UNITS);
    Accessories(f, look, Layer::FRONT);
    Sparkles(f, look);
    l.fx0 = f.x0, l.fy0 = f.y0, l.fx1 = f.x1, l.fy1 = f.y1;
    return l;
}

host::Image Compose(const SkinLook& look, const Layers& l, int face) {
    host::Image img = l.base;
    Canvas p(img, FrogArt::DRAWING_UNITS);
    Eyes(p, look, face);
    Mouth(p, look, face);
    // The front layer "over" the face, as if it had been drawn there.
    for (int y = std::max(0, l.fy0); y <= l.fy1; ++y)
        for (int x = std::max(0, l.fx0); x <= l.fx1; ++x) {
            const uint8_t* s = l.front.At(x, y);
            if (s[3] == 0) continue;
            uint8_t* d = img.At(x, y);
            if (s[3] == 255) {
                std::copy(s, s + 4, d);
                continue;
            }
            float sa = s[3] / 255.0f, da = d[3] / 255.0f, oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f);
            d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
        }
    return img;
}

}  // namespace

host::Image FrogArt::Draw(const SkinLook& look, int face, int size) {
    return Compose(look, DrawLayers(look, size), face);
}

std::array<host::Image, FACE_COUNT> FrogArt::DrawFaces(const SkinLook& look, int size) {
    Layers l = DrawLayers(look, size);
    std::array<host::Image, FACE_COUNT> faces;
    for (int i = 0; i < FACE_COUNT; ++i) faces[i] = Compose(look, l, i);
    return faces;
}

bool FrogArt::Has(const std::string& name) const {
    std::string text;
    return host::ReadFile(dir_ + "/" + name + ".json", text);
}

const SkinLook& FrogArt::Look(const std::string& name) {
    auto it = looks_.find(name);
    if (it != looks_.end()) return it->second;
    SkinLook look;
    std::string text, error;
    std::string path = dir_ + "/" + name + ".json";
    if (!host::ReadContentFile(path, text, error)) {
        if (name != "frog_00") host::Log("Skin '", name, "' has no look (", path, ": ", error, "); wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, look).first->second : (looks_[name] = Look("frog_00"));
    }
    if (!SkinLook::Parse(text, path, look, error)) {
        host::Log("Skin '", name, "' cannot be read: ", error, "; wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, SkinLook{}).first->second : (looks_[name] = Look("frog_00"));
    }
    return looks_.emplace(name, look).first->second;
}

const FrogArt::Faces& FrogArt::Get(const std::string& name) {
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second;
    Faces f{};
    const SkinLook& look = Look(name);
    if (renderer_) {
        auto pictures = DrawFaces(look, pictureSize_);
        for (int i = 0; i < FACE_COUNT; ++i) f[i] = renderer_->MakeTexture(pictures[i]);
    }
    return faces_.emplace(name, f).first->second;
}

}  // namespace plimo
