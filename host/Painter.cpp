/*
 * Draws polygons, curves and stacks of rounded boxes into the image. Polygon and Curve work out
 * bounds and a distance function and hand both to Fill, whose tile walk gets its pixel range from
 * PixelsOf, which also records the area touched. Boxes bypasses that path: it works in pixel
 * units, mixes a pixel's layers in floats and overwrites the pixel, so what the image held before
 * is not blended in.
 */
#include "host/Painter.h"

#include <cstring>

namespace host {

// The y axis flips, so the top row comes from hi.y: with origin (50, 50), scale 10 and no pad, lo
// (-1, -1) and hi (2, 3) give columns 40 to 70 and rows 20 to 60, both ends included.
Painter::Span Painter::PixelsOf(Vec2 lo, Vec2 hi, float pad) {
    // Callers divide by the scale to get pad, so at zero it is infinite and the integer casts
    // below could not take it; the negated test also refuses NaN.
    if (!(scale_ > 0)) return {0, 0, -1, -1};  // a part with no room in a tiny picture
    Span s{std::max(0, static_cast<int>(std::floor(origin_.x + (lo.x - pad) * scale_))),
           std::max(0, static_cast<int>(std::floor(origin_.y - (hi.y + pad) * scale_))),
           std::min(img_.width - 1, static_cast<int>(std::ceil(origin_.x + (hi.x + pad) * scale_))),
           std::min(img_.height - 1, static_cast<int>(std::ceil(origin_.y - (lo.y - pad) * scale_)))};
    // Bounds wholly off the image must not widen the touched area.
    if (s.x0 > s.x1 || s.y0 > s.y1) return s;
    touched_.x0 = std::min(touched_.x0, s.x0), touched_.y0 = std::min(touched_.y0, s.y0);
    touched_.x1 = std::max(touched_.x1, s.x1), touched_.y1 = std::max(touched_.y1, s.y1);
    return s;
}

void Painter::Polygon(const std::vector<Vec2>& v, const Paint& p, float grow) {
    if (v.empty()) return;
    Vec2 lo = v[0], hi = v[0];
    for (Vec2 q : v) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    Fill(PolygonShape(v), lo, hi, p, grow);
}

void Painter::Curve(Vec2 a, Vec2 c, Vec2 b, float width, const Paint& p, int segments) {
    // One pass over the union of the segments, so overlapping caps do not darken.
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        // The weights sum to 1 (a quarter, a half and a quarter at t = 0.5), so the curve leans
        // towards c. segments must be at least 1.
        pts.push_back(a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t));
    }
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    float h = width / 2;
    std::vector<SegmentShape> pieces;
    for (size_t i = 1; i < pts.size(); ++i) pieces.emplace_back(pts[i - 1], pts[i], h);
    Fill(
        [&](Vec2 q) {
            // The nearest piece decides, which makes a union; a minimum changes no faster than its
            // parts, so Fill's tile skipping still holds.
            float d = 1e9f;
            for (const SegmentShape& s : pieces) d = std::min(d, s(q));
            return d;
        },
        lo - Vec2{h, h}, hi + Vec2{h, h}, p);
}

namespace {

// A colour being composited in floats, stored once.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    // Straight-alpha over: covering a stored alpha of 0.5 with another 0.5 gives 0.75, the new
    // colour weighing two thirds and the old one third. When both are clear it returns early, as
    // inv would divide by zero.
    void Over(Color c, float cov) {
        float sa = Clamp01(c.a * cov);
        float oa = sa + a * (1 - sa);
        if (oa <= 0) return;
        float k = a * (1 - sa), inv = 1 / oa;
        r = (c.r * sa + r * k) * inv, g = (c.g * sa + g * k) * inv, b = (c.b * sa + b * k) * inv, a = oa;
    }
    static uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f); }
    void Store(uint8_t* px) const { px[0] = Byte(r), px[1] = Byte(g), px[2] = Byte(b), px[3] = Byte(a); }
};

bool HasRoom(const BoxLayer& b) { return b.hx > 0 && b.hy > 0; }

}  // namespace

void Painter::Boxes(const std::vector<BoxLayer>& boxes) {
    Image& img = img_;
    size_t n = boxes.size();
    if (!shortcuts_) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Rgba c;
                for (const BoxLayer& b : boxes)
                    if (HasRoom(b)) c.Over(b.At(y + 0.5f), b.Coverage(x + 0.5f, y + 0.5f));
                if (c.a > 0) c.Store(img.At(x, y));
            }
        return;
    }
    std::vector<int> anyLo(n), anyHi(n), fullLo(n), fullHi(n), cuts;
    std::vector<Color> rowColor(n);
    enum State { NONE, FULL, PART };
    std::vector<State> state(n);
    std::vector<float> cov(n);
    // Boxes centred across the picture shade the same on both sides, so the
    // right half of every edge is a copy of the left.
    bool mirrored = std::all_of(boxes.begin(), boxes.end(),
                                [&](const BoxLayer& b) { return std::fabs(b.cx - img.width / 2.0f) < 1e-4f; });
    for (int y = 0; y < img.height; ++y) {
        float yc = y + 0.5f;
        cuts.assign({0, img.width});
        for (size_t i = 0; i < n; ++i) {
            const BoxLayer& b = boxes[i];
            float w = b.Ramp();
            if (!HasRoom(b)) {  // a picture too small for this layer
                // Empty ranges make the layer NONE in every run, so its unset rowColor is not
                // read.
                anyLo[i] = anyHi[i] = fullLo[i] = fullHi[i] = 0;
                continue;
            }
            // A pixel's spans are widened (any) and narrowed (full) by one
            // pixel, so rounding can only send a pixel to the exact path.
            float ea = b.Extent(yc, w), ef = b.Extent(yc, -w);
            // With width 100, cx 50, hx 20 and a crisp edge, a middle row has ea 20.5 and ef 19.5:
            // any is 28 up to 72 and full is 31 up to 69, ends excluded, leaving columns 28 to 30
            // and 69 to 71 as edge.
            anyLo[i] = ea < 0 ? 0 : std::clamp(static_cast<int>(std::floor(b.cx - ea - 0.5f)) - 1, 0, img.width);
            anyHi[i] = ea < 0 ? 0 : std::clamp(static_cast<int>(std::ceil(b.cx + ea - 0.5f)) + 2, 0, img.width);
            fullLo[i] = ef < 0 ? 0 : std::clamp(static_cast<int>(std::ceil(b.cx - ef - 0.5f)) + 1, 0, img.width);
            fullHi[i] = ef < 0 ? 0 : std::clamp(static_cast<int>(std::floor(b.cx + ef - 0.5f)), 0, img.width);
            if (fullHi[i] < fullLo[i]) fullHi[i] = fullLo[i];
            cuts.insert(cuts.end(), {anyLo[i], anyHi[i], fullLo[i], fullHi[i]});
            rowColor[i] = b.At(yc);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            int s = cuts[k], e = cuts[k + 1];
            // From the top layer down: an opaque full layer hides the rest.
            bool exact = false, hidden = false;
            size_t bottom = 0;
            for (size_t i = n; i-- > 0;) {
                state[i] = s >= fullLo[i] && e <= fullHi[i] ? FULL : (e <= anyLo[i] || s >= anyHi[i] ? NONE : PART);
                // Layers under an opaque full one cannot show, so their edges need not force the
                // exact path.
                if (hidden) continue;
                if (state[i] == PART) exact = true;
                if (state[i] == FULL && rowColor[i].a >= 1) {
                    bottom = i;
                    hidden = true;
                }
            }
            if (!exact) {
                Rgba c;
                for (size_t i = bottom; i < n; ++i)
                    if (state[i] == FULL) c.Over(rowColor[i], 1);
                if (c.a <= 0) continue;
                uint8_t px[4];
                c.Store(px);
                // Copying the bytes through a word keeps them in r, g, b, a order whatever the
                // machine's byte order.
                uint32_t word;
                std::memcpy(&word, px, 4);
                std::fill_n(reinterpret_cast<uint32_t*>(img.At(s, y)), e - s, word);
                continue;
            }
            for (int x = s; x < e; ++x) {
                // At width 100, column 50 copies 49; at 101, the middle column 50 is shaded
                // itself. Runs go left to right, so the source is already final.
                if (mirrored && 2 * x > img.width - 1) {
                    std::memcpy(img.At(x, y), img.At(img.width - 1 - x, y), 4);
                    continue;
                }
                // Top down to the first layer that hides what is below, then
                // composite back up from there.
                size_t from = 0;
                // Stopping early leaves old values in cov below from; the compositing loop starts
                // at from and does not read them.
                for (size_t i = n; i-- > 0;) {
                    cov[i] = state[i] == FULL ? 1 : state[i] == NONE ? 0 : boxes[i].Coverage(x + 0.5f, yc);
                    if (cov[i] >= 1 && rowColor[i].a >= 1) {
                        from = i;
                        break;
                    }
                }
                Rgba c;
                for (size_t i = from; i < n; ++i)
                    if (cov[i] > 0) c.Over(rowColor[i], cov[i]);
                if (c.a > 0) c.Store(img.At(x, y));
            }
        }
    }
}

}  // namespace host
