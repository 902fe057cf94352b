#pragma once
// The anti-aliased rasteriser for the game's drawn art. Shapes are signed
// distance functions: a pixel's coverage is how far inside the edge it lies,
// which gives clean edges at any size without supersampling. Coordinates are
// drawing units with y up, mapped onto the image by an origin and a scale.
//
// All art is drawn on the main thread (skins when first worn, the interface
// at start-up, pieces when a stage is built), so the painter asks a shape
// about as few pixels as it can. The picture is walked in small tiles, and a
// tile whose centre is far enough outside or inside a shape is skipped or
// covered without asking about each pixel; a tile far outside also skips the
// tiles after it along the row that it proves empty, and one deep inside
// covers the ones it proves full. That holds because every shape here is a
// distance, or close to one: it changes by no more than SHAPE_SLOPE units
// per unit moved. A shape that changes faster (a steep height field) says
// how fast with SetShapeSlope; one that jumps is drawn with the shortcuts off.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Shapes.h"

namespace host {

// One layer of Painter::Boxes: an upright rounded box in pixel units (y
// down) with a top-to-bottom gradient, crisp or with a soft (blurred) edge.
struct BoxLayer {
    float cx, cy, hx, hy, r;
    Color top, bottom;
    float y0, y1;    // rows the gradient runs between
    float soft = 0;  // blur half-width in pixels (shadows); 0 is a crisp edge
    static BoxLayer Span(float x0, float y0, float x1, float y1, float r, Color top, Color bottom) {
        return {(x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r, top, bottom, y0, y1};
    }
    Color At(float y) const { return Lerp(top, bottom, y1 > y0 ? Clamp01((y - y0) / (y1 - y0)) : 0); }
    float Ramp() const { return std::max(soft, 0.5f); }
    float Coverage(float x, float y) const {
        // sdf::RoundBox, repeated here so that it inlines.
        float rr = std::min(r, std::min(hx, hy));
        float dx = std::fabs(x - cx) - hx + rr, dy = std::fabs(y - cy) - hy + rr;
        float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
        float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - rr;
        float t = Clamp01(0.5f - d * (0.5f / Ramp()));
        return soft > 0 ? t * t * (3 - 2 * t) : t;
    }
    // Half width, about cx, of where the distance is at most t on row y; <0 if none.
    float Extent(float y, float t) const {
        float rr = std::min(r, std::min(hx, hy));
        float qy = std::fabs(y - cy) - hy + rr, reach = t + rr;
        if (qy > reach) return -1;
        return qy <= 0 ? hx + t : hx - rr + std::sqrt(reach * reach - qy * qy);
    }
};

class Painter {
public:
    // How fast a shape may change, in units per unit moved, unless told
    // otherwise: 1 for an exact distance, a little more for smooth unions and
    // the ellipse's estimate.
    static constexpr float SHAPE_SLOPE = 1.4f;
    static constexpr int TILE = 4;  // pixels a side

    // origin: image pixel of drawing point (0, 0); scale: pixels per drawing unit.
    Painter(Image& img, Vec2 origin, float scale) : img_(img), origin_(origin), scale_(scale) {}
    // Drawing units centred in the image, `unitsHigh` units from bottom to
    // top, less `clearPixels` at each end (pictures sampled with filtering
    // keep a clear pixel round their edge).
    static Painter Centered(Image& img, float unitsHigh, int clearPixels = 0) {
        return Painter(img, {img.width / 2.0f, img.height / 2.0f},
                       std::max(1, img.height - 2 * clearPixels) / unitsHigh);
    }

    // Off: every pixel in the bounds asks the shape, and nothing is skipped.
    // The reference the shortcuts are held to, and the way to draw a shape
    // that jumps (one that is only steep says how steep instead).
    void SetShortcuts(bool on) { shortcuts_ = on; }
    // For the fills that follow: how fast their shapes may change (see SHAPE_SLOPE).
    void SetShapeSlope(float slope) { slope_ = std::max(slope, 1.0f); }
    // While set, tiles deeper inside `cover` than a tile is wide (plus
    // `margin` drawing units for the cover's own edge) are left alone: for
    // drawing what something opaque is drawn over later. Empty to clear.
    void HideUnder(std::function<float(Vec2)> cover, float margin = 0) {
        hidden_ = std::move(cover);
        hiddenMargin_ = margin;
    }

    // Fills where sdf(p) < grow, within the bounds (drawing units).
    template <class F>
    void Fill(F&& sdfFn, Vec2 lo, Vec2 hi, const Paint& paint, float grow = 0);
    // The same with a colour chosen per point; `soft` drawing units fade the
    // edge instead of one pixel.
    template <class F, class C>
    void Shade(F&& sdfFn, Vec2 lo, Vec2 hi, C&& colourAt, float grow = 0, float soft = 0);
    // A fill whose edge fades over `soft` drawing units: glows and gloss. A
    // soft edge changes slowly across a tile, so where it is wide the shape is
    // asked at the tile's corners only and blended between them.
    template <class F>
    void Soft(F&& sdfFn, Vec2 lo, Vec2 hi, Color c, float soft) {
        Shade(sdfFn, lo - Vec2{soft, soft}, hi + Vec2{soft, soft}, [c](Vec2) { return c; }, 0, soft);
    }
    // The outline (the shape grown by `width`) and the fill in one pass: the
    // same pixels as Fill(shape, outline, width) then Fill(shape, paint), with
    // the shape asked once.
    template <class F>
    void Outlined(F&& sdfFn, Vec2 lo, Vec2 hi, Color outline, float width, const Paint& paint);

    void Circle(Vec2 c, float r, const Paint& p, float grow = 0) {
        Fill([&](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, p, grow);
    }
    void Ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotDeg = 0, float grow = 0) {
        float m = std::max(radii.x, radii.y);
        SlopeAtLeast s(*this, sdf::EllipseShape::Slope(radii));
        Fill(sdf::EllipseShape(c, radii, rotDeg), c - Vec2{m, m}, c + Vec2{m, m}, p, grow);
    }
    void RoundRect(Vec2 c, Vec2 half, float radius, const Paint& p, float rotDeg = 0, float grow = 0) {
        float m = std::hypot(half.x, half.y);
        Fill([&](Vec2 q) { return sdf::RoundBox(q, c, half, radius, rotDeg); }, c - Vec2{m, m}, c + Vec2{m, m}, p,
             grow);
    }
    void Line(Vec2 a, Vec2 b, float width, const Paint& p) {
        float h = width / 2;
        Fill(SegmentShape(a, b, h), {std::min(a.x, b.x) - h, std::min(a.y, b.y) - h},
             {std::max(a.x, b.x) + h, std::max(a.y, b.y) + h}, p);
    }
    void Polygon(const std::vector<Vec2>& v, const Paint& p, float grow = 0);
    // Quadratic curve from a to b bent towards c, drawn as a round-capped stroke.
    void Curve(Vec2 a, Vec2 c, Vec2 b, float width, const Paint& p, int segments = 16);
    void OutlinedCircle(Vec2 c, float r, Color outline, float width, const Paint& paint) {
        Outlined([&](Vec2 q) { return sdf::Circle(q, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, outline, width, paint);
    }
    void OutlinedEllipse(Vec2 c, Vec2 radii, float rotDeg, Color outline, float width, const Paint& paint) {
        float m = std::max(radii.x, radii.y);
        SlopeAtLeast s(*this, sdf::EllipseShape::Slope(radii));
        Outlined(sdf::EllipseShape(c, radii, rotDeg), c - Vec2{m, m}, c + Vec2{m, m}, outline, width, paint);
    }

    // Upright rounded boxes, bottom first, onto a clear image, in pixel units
    // with y down (the painter's origin and scale do not apply). Big boxes
    // without touching every pixel many times: each row is split where any
    // layer's edge begins or ends; between those points every layer covers
    // fully or not at all, so the composite is one colour for the run, and
    // only the pixels on edges are shaded one by one.
    void Boxes(const std::vector<BoxLayer>& boxes);

    float Scale() const { return scale_; }
    Image& image() { return img_; }
    // The pixels the fills so far may have touched (x1 < x0 when none).
    struct PixelBounds {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    const PixelBounds& Touched() const { return touched_; }

    // While it lives, the painter's shapes may change up to `slope` (at
    // least what was set before); then the slope goes back.
    struct SlopeAtLeast {
        Painter& p;
        float was;
        SlopeAtLeast(Painter& painter, float slope) : p(painter), was(painter.slope_) {
            p.slope_ = std::max(was, slope);
        }
        ~SlopeAtLeast() { p.slope_ = was; }
        SlopeAtLeast(const SlopeAtLeast&) = delete;
        SlopeAtLeast& operator=(const SlopeAtLeast&) = delete;
    };

private:
    struct Span {
        int x0, y0, x1, y1;
    };
    // The pixels of the bounds grown by `pad` drawing units; empty: x0 > x1.
    Span PixelsOf(Vec2 lo, Vec2 hi, float pad);
    Vec2 At(float px, float py) const { return {(px - origin_.x) * inv_, (origin_.y - py) * inv_}; }
    bool Hidden(Vec2 centre) const {
        return hidden_ && hidden_(centre) < -TILE * 0.7071f * SHAPE_SLOPE * inv_ - hiddenMargin_;
    }
    // Pixels from a tile's centre at which the shape decides the whole tile,
    // less the edge's blending.
    float Reach() const { return TILE * 0.7071f * slope_; }
    // How many tiles along a row, from one `beyond` pixels past deciding, the
    // shape's slope proves the same.
    int TilesDecided(float beyond) const { return 1 + static_cast<int>(beyond / (TILE * slope_)); }
    // Called for every pixel drawn: kept inline whatever the compiler thinks.
    [[gnu::always_inline]] void Blend(int x, int y, Color c, float coverage) { Blend(img_.At(x, y), c, coverage); }
    [[gnu::always_inline]] static uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f); }
    // Straight-alpha "over".
    [[gnu::always_inline]] static void Blend(uint8_t* px, Color c, float coverage) {
        float sa = Clamp01(c.a * coverage);
        if (sa <= 0) return;
        if (sa >= 0.999f) {  // the inside of opaque shapes: no mixing to do
            px[0] = Byte(c.r), px[1] = Byte(c.g), px[2] = Byte(c.b), px[3] = 255;
            return;
        }
        if (px[3] == 0) {  // nothing to mix with
            px[0] = Byte(c.r), px[1] = Byte(c.g), px[2] = Byte(c.b), px[3] = Byte(sa);
            return;
        }
        float da = px[3] * (1 / 255.0f);
        float oa = sa + da * (1 - sa);
        float inv = 1 / oa, keep = da * (1 - sa) * (1 / 255.0f);
        px[0] = Byte((c.r * sa + px[0] * keep) * inv);
        px[1] = Byte((c.g * sa + px[1] * keep) * inv);
        px[2] = Byte((c.b * sa + px[2] * keep) * inv);
        px[3] = Byte(oa);
    }

    Image& img_;
    Vec2 origin_;
    float scale_;
    float inv_ = scale_ > 0 ? 1 / scale_ : 0;
    bool shortcuts_ = true;
    float slope_ = SHAPE_SLOPE;
    std::function<float(Vec2)> hidden_;
    float hiddenMargin_ = 0;
    PixelBounds touched_;
};

template <class F>
void Painter::Fill(F&& sdfFn, Vec2 lo, Vec2 hi, const Paint& paint, float grow) {
    if (paint.kind == Paint::Kind::SOLID) {
        Color c = paint.c0;
        Shade(sdfFn, lo, hi, [c](Vec2) { return c; }, grow);
    } else if (paint.FlatAlongRows()) {
        // A vertical gradient is one colour along a row: worked out once a row.
        PaintShader shader(paint);
        float row = NAN;
        Color rowColour;
        Shade(sdfFn, lo, hi,
              [&](Vec2 q) {
                  if (!(q.y == row)) row = q.y, rowColour = shader({paint.p0.x, q.y});
                  return rowColour;
              },
              grow);
    } else {
        Shade(sdfFn, lo, hi, PaintShader(paint), grow);
    }
}

template <class F, class C>
void Painter::Shade(F&& sdfFn, Vec2 lo, Vec2 hi, C&& colourAt, float grow, float soft) {
    Span b = PixelsOf(lo, hi, grow + 2.0f / scale_);
    if (b.x0 > b.x1 || b.y0 > b.y1) return;
    // Coverage runs from 1 to 0 across `ramp` pixels about the edge.
    const float ramp = std::max(1.0f, soft * scale_), invRamp = 1 / ramp;
    auto coverage = [&](float d) { return Clamp01(0.5f - (d - grow) * scale_ * invRamp); };
    if (!shortcuts_) {
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                Vec2 q = At(x + 0.5f, y + 0.5f);
                float cov = coverage(sdfFn(q));
                if (cov > 0) Blend(x, y, colourAt(q), cov);
            }
        return;
    }
    // A tile is decided from its centre when the shape is this many pixels
    // away: half its diagonal at the shape's slope, and the edge's blending.
    const float decided = Reach() + ramp * 0.5f + 0.5f;
    for (int ty = b.y0; ty <= b.y1; ty += TILE) {
        const int ey = std::min(ty + TILE, b.y1 + 1);
        for (int tx = b.x0; tx <= b.x1;) {
            int ex = std::min(tx + TILE, b.x1 + 1);
            Vec2 centre = At((tx + ex) * 0.5f, (ty + ey) * 0.5f);
            if (Hidden(centre)) {
                tx += TILE;
                continue;
            }
            float d = (sdfFn(centre) - grow) * scale_;
            if (d > decided) {
                tx += TILE * TilesDecided(d - decided);
                continue;
            }
            if (d < -decided) {
                for (int n = TilesDecided(-d - decided); n > 0 && tx <= b.x1; --n, tx += TILE) {
                    ex = std::min(tx + TILE, b.x1 + 1);
                    if (Hidden(At((tx + ex) * 0.5f, (ty + ey) * 0.5f))) continue;
                    for (int y = ty; y < ey; ++y)
                        for (int x = tx; x < ex; ++x) Blend(x, y, colourAt(At(x + 0.5f, y + 0.5f)), 1);
                }
                continue;
            }
            if (ramp >= 2 * TILE) {
                // A soft edge: ask the shape at the tile's corners and blend between them.
                float c00 = sdfFn(At(tx, ty)), c10 = sdfFn(At(ex, ty)), c01 = sdfFn(At(tx, ey)), c11 = sdfFn(At(ex, ey));
                for (int y = ty; y < ey; ++y) {
                    float v = (y + 0.5f - ty) / (ey - ty);
                    float l = Lerp(c00, c01, v), r = Lerp(c10, c11, v);
                    for (int x = tx; x < ex; ++x) {
                        float cov = coverage(Lerp(l, r, (x + 0.5f - tx) / (ex - tx)));
                        if (cov > 0) Blend(x, y, colourAt(At(x + 0.5f, y + 0.5f)), cov);
                    }
                }
            } else {
                for (int y = ty; y < ey; ++y)
                    for (int x = tx; x < ex; ++x) {
                        Vec2 q = At(x + 0.5f, y + 0.5f);
                        float cov = coverage(sdfFn(q));
                        if (cov > 0) Blend(x, y, colourAt(q), cov);
                    }
            }
            tx += TILE;
        }
    }
}

template <class F>
void Painter::Outlined(F&& sdfFn, Vec2 lo, Vec2 hi, Color outline, float width, const Paint& paint) {
    Span b = PixelsOf(lo, hi, width + 2.0f / scale_);
    if (b.x0 > b.x1 || b.y0 > b.y1) return;
    const bool solid = paint.kind == Paint::Kind::SOLID;
    const PaintShader shader(paint);
    const float w = width * scale_;
    auto pixel = [&](int x, int y, Vec2 q) {
        float dp = sdfFn(q) * scale_;
        float co = Clamp01(0.5f - (dp - w)), cf = Clamp01(0.5f - dp);
        Color c = cf > 0 ? (solid ? paint.c0 : shader(q)) : outline;
        if (co > 0 && !(cf >= 1 && c.a >= 0.999f)) Blend(x, y, outline, co);
        if (cf > 0) Blend(x, y, c, cf);
    };
    if (!shortcuts_) {
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) pixel(x, y, At(x + 0.5f, y + 0.5f));
        return;
    }
    auto inside = [&](int x, int y, Vec2 q) {
        Color c = solid ? paint.c0 : shader(q);
        if (c.a < 0.999f) Blend(x, y, outline, 1);
        Blend(x, y, c, 1);
    };
    const float decided = Reach() + 1.0f;
    for (int ty = b.y0; ty <= b.y1; ty += TILE) {
        const int ey = std::min(ty + TILE, b.y1 + 1);
        for (int tx = b.x0; tx <= b.x1;) {
            int ex = std::min(tx + TILE, b.x1 + 1);
            Vec2 centre = At((tx + ex) * 0.5f, (ty + ey) * 0.5f);
            if (Hidden(centre)) {
                tx += TILE;
                continue;
            }
            float d = sdfFn(centre) * scale_;
            if (d - w > decided) {
                tx += TILE * TilesDecided(d - w - decided);
                continue;
            }
            if (d < -decided) {
                for (int n = TilesDecided(-d - decided); n > 0 && tx <= b.x1; --n, tx += TILE) {
                    ex = std::min(tx + TILE, b.x1 + 1);
                    if (Hidden(At((tx + ex) * 0.5f, (ty + ey) * 0.5f))) continue;
                    for (int y = ty; y < ey; ++y)
                        for (int x = tx; x < ex; ++x) inside(x, y, At(x + 0.5f, y + 0.5f));
                }
                continue;
            }
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) pixel(x, y, At(x + 0.5f, y + 0.5f));
            tx += TILE;
        }
    }
}

}  // namespace host
