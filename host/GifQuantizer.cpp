#include "host/GifQuantizer.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace host {
namespace {

inline int R(uint32_t c) { return (c >> 16) & 0xff; }
inline int G(uint32_t c) { return (c >> 8) & 0xff; }
inline int B(uint32_t c) { return c & 0xff; }

struct Box {
    int begin, end;  // a range of the sorted point order
    uint64_t weight;
    int lo[3], hi[3];
};

void Bound(Box& b, const std::vector<ColorPoint>& pts, const std::vector<int>& order) {
    b.weight = 0;
    for (int k = 0; k < 3; ++k) {
        b.lo[k] = 255;
        b.hi[k] = 0;
    }
    for (int i = b.begin; i < b.end; ++i) {
        const ColorPoint& p = pts[order[i]];
        int c[3] = {R(p.rgb), G(p.rgb), B(p.rgb)};
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], c[k]);
            b.hi[k] = std::max(b.hi[k], c[k]);
        }
        b.weight += p.weight;
    }
}

int LongestAxis(const Box& b) {
    // Green weighs most to the eye, blue least: a spread of green is cut first.
    const int w[3] = {3, 4, 2};
    int best = 0, bestLen = -1;
    for (int k = 0; k < 3; ++k) {
        int len = (b.hi[k] - b.lo[k]) * w[k];
        if (len > bestLen) bestLen = len, best = k;
    }
    return best;
}

}  // namespace

std::vector<uint32_t> MedianCut(const std::vector<ColorPoint>& points, int maxColors, std::vector<uint8_t>* assignment) {
    maxColors = std::clamp(maxColors, 1, 256);
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<Box> boxes;
    if (!points.empty()) {
        Box all{0, static_cast<int>(points.size()), 0, {}, {}};
        Bound(all, points, order);
        boxes.push_back(all);
    }
    while (static_cast<int>(boxes.size()) < maxColors) {
        // The box whose spread, weighted by the pixels in it, is largest: big
        // flat areas keep their shades, a few stray pixels do not take colours.
        int pick = -1;
        double pickScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.end - b.begin < 2) continue;
            int axis = LongestAxis(b);
            int len = b.hi[axis] - b.lo[axis];
            if (len == 0) continue;
            double score = static_cast<double>(len) * static_cast<double>(b.weight);
            if (score > pickScore) pickScore = score, pick = static_cast<int>(i);
        }
        if (pick < 0) break;
        Box b = boxes[pick];
        int axis = LongestAxis(b);
        int shift = axis == 0 ? 16 : axis == 1 ? 8 : 0;
        std::sort(order.begin() + b.begin, order.begin() + b.end,
                  [&](int x, int y) { return ((points[x].rgb >> shift) & 0xff) < ((points[y].rgb >> shift) & 0xff); });
        // Cut at the weighted median, keeping at least one point each side.
        uint64_t half = b.weight / 2, run = 0;
        int cut = b.begin + 1;
        for (int i = b.begin; i < b.end - 1; ++i) {
            run += points[order[i]].weight;
            cut = i + 1;
            if (run >= half) break;
        }
        Box lo{b.begin, cut, 0, {}, {}}, hi{cut, b.end, 0, {}, {}};
        Bound(lo, points, order);
        Bound(hi, points, order);
        boxes[pick] = lo;
        boxes.push_back(hi);
    }
    std::vector<uint32_t> palette;
    palette.reserve(boxes.size());
    if (assignment) assignment->assign(points.size(), 0);
    for (size_t bi = 0; bi < boxes.size(); ++bi) {
        const Box& b = boxes[bi];
        uint64_t s[3] = {0, 0, 0}, w = 0;
        for (int i = b.begin; i < b.end; ++i) {
            const ColorPoint& p = points[order[i]];
            uint64_t pw = std::max<uint32_t>(p.weight, 1);
            s[0] += R(p.rgb) * pw;
            s[1] += G(p.rgb) * pw;
            s[2] += B(p.rgb) * pw;
            w += pw;
            if (assignment) (*assignment)[order[i]] = static_cast<uint8_t>(bi);
        }
        uint32_t c = 0;
        for (int k = 0; k < 3; ++k) c = (c << 8) | static_cast<uint32_t>((s[k] + w / 2) / w);
        palette.push_back(c);
    }
    return palette;
}

int NearestColor(const std::vector<uint32_t>& palette, uint32_t rgb) {
    int best = 0, bestD = 1 << 30;
    int r = R(rgb), g = G(rgb), b = B(rgb);
    for (size_t i = 0; i < palette.size(); ++i) {
        int dr = R(palette[i]) - r, dg = G(palette[i]) - g, db = B(palette[i]) - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

QuantizedFrame QuantizeFrame(const uint32_t* pixels, int width, int height, int quality) {
    QuantizedFrame out;
    if (width <= 0 || height <= 0) return out;
    quality = std::clamp(quality, GIF_QUALITY_MIN, GIF_QUALITY_MAX);
    // A histogram of 5 bits a channel, each bin keeping the sum of the exact
    // colours that fell in it, so a palette entry is a true mean.
    constexpr int BINS = 1 << 15;
    struct Bin {
        uint32_t n = 0, r = 0, g = 0, b = 0;
    };
    // Reused from frame to frame on the worker: fresh half-megabyte tables
    // each frame cost more in page faults than the counting itself.
    static thread_local std::vector<Bin> bins;
    bins.assign(BINS, Bin{});
    auto key = [](uint32_t c) { return ((c >> 9) & 0x7c00) | ((c >> 6) & 0x03e0) | ((c >> 3) & 0x001f); };
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * width;
        // Each row starts at another column, so the samples do not line up in
        // columns when the width is a multiple of the step.
        for (int x = (y * 7) % quality; x < width; x += quality) {
            uint32_t c = row[x];
            Bin& bin = bins[key(c)];
            ++bin.n;
            bin.r += R(c);
            bin.g += G(c);
            bin.b += B(c);
        }
    }
    static thread_local std::vector<ColorPoint> points;
    static thread_local std::vector<int> pointBin;
    points.clear();
    pointBin.clear();
    for (int k = 0; k < BINS; ++k) {
        const Bin& bin = bins[k];
        if (!bin.n) continue;
        uint32_t c = ((bin.r + bin.n / 2) / bin.n) << 16 | ((bin.g + bin.n / 2) / bin.n) << 8 | ((bin.b + bin.n / 2) / bin.n);
        points.push_back({c, bin.n});
        pointBin.push_back(k);
    }
    std::vector<uint8_t> assignment;
    out.palette = MedianCut(points, 256, &assignment);
    if (out.palette.empty()) out.palette.push_back(0);
    // Sampled bins map to their box; a bin no sample fell in takes the nearest
    // colour the first time a pixel needs it.
    static thread_local std::vector<int16_t> lut;
    lut.assign(BINS, -1);
    for (size_t i = 0; i < points.size(); ++i) lut[pointBin[i]] = assignment[i];
    out.counts.assign(out.palette.size(), 0);
    out.indices.resize(static_cast<size_t>(width) * height);
    uint8_t* dst = out.indices.data();
    for (size_t i = 0, n = out.indices.size(); i < n; ++i) {
        uint32_t c = pixels[i];
        int k = key(c);
        int idx = lut[k];
        if (idx < 0) {
            // The bin's middle stands for the colours in it.
            uint32_t mid = ((k >> 10) & 31) << 19 | ((k >> 5) & 31) << 11 | (k & 31) << 3 | 0x040404;
            idx = lut[k] = static_cast<int16_t>(NearestColor(out.palette, mid));
        }
        dst[i] = static_cast<uint8_t>(idx);
        ++out.counts[idx];
    }
    return out;
}

}  // namespace host
