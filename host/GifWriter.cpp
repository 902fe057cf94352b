#include "host/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace host {
namespace {

// The palette's last entry means "as the frame before".
constexpr int TRANSPARENT_INDEX = 255;
// (squared RGB distance) Shades this close count as unchanged.
constexpr int SAME_SHADE = 3 * 5 * 5;

bool Fail(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

struct Closer {
    GifFileType* gif;
    ~Closer() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

}  // namespace

bool WriteGif(const std::string& path, const std::vector<std::shared_ptr<const PackedFrame>>& frames,
              const GifWriteOptions& options, std::string* why) {
    if (frames.empty() || !frames[0]) return Fail(why, "no frames recorded");
    const int w = frames[0]->width, h = frames[0]->height;
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return Fail(why, "a frame of no size");
    const int fps = std::clamp(options.framesPerSecond, 1, 100);

    // The file's palette: every frame's colours, weighted by their pixels.
    std::vector<ColorPoint> points;
    for (const auto& f : frames) {
        if (!f || f->width != w || f->height != h) return Fail(why, "frames of different sizes");
        for (size_t i = 0; i < f->palette.size(); ++i)
            if (i < f->counts.size() && f->counts[i]) points.push_back({f->palette[i], f->counts[i]});
    }
    // The last entry is kept for "as before": a pixel that has not changed
    // visibly since the frame before is not written again.
    std::vector<uint32_t> palette = MedianCut(points, TRANSPARENT_INDEX);
    if (palette.empty()) palette.push_back(0);
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return Fail(why, "out of memory");
    for (int i = 0; i < 256; ++i) {
        uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
    }

    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return Fail(why, std::string("cannot open the file: ") + GifErrorString(err));
    }
    Closer closer{gif};
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // NETSCAPE2.0: how many times the animation repeats (0: for ever).
    const GifByteType loop[3] = {1, static_cast<GifByteType>(options.repeat & 0xff),
                                 static_cast<GifByteType>((options.repeat >> 8) & 0xff)};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    // Whether two palette entries are near enough to leave the one shown: a
    // frame's own palette moves a little from frame to frame, and without
    // this every frame would rewrite the whole picture for shades no eye sees.
    const size_t n = palette.size();
    std::vector<uint8_t> near(n * n);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            int dr = static_cast<int>((palette[a] >> 16) & 0xff) - static_cast<int>((palette[b] >> 16) & 0xff);
            int dg = static_cast<int>((palette[a] >> 8) & 0xff) - static_cast<int>((palette[b] >> 8) & 0xff);
            int db = static_cast<int>(palette[a] & 0xff) - static_cast<int>(palette[b] & 0xff);
            near[a * n + b] = dr * dr + dg * dg + db * db <= SAME_SHADE;
        }

    std::vector<uint8_t> shown, out(static_cast<size_t>(w) * h), idx;
    std::vector<uint8_t> remap(256);
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (size_t fi = 0; ok && fi < frames.size(); ++fi) {
        const PackedFrame& f = *frames[fi];
        if (!UnpackIndices(f, idx)) {
            ok = false;
            break;
        }
        std::fill(remap.begin(), remap.end(), 0);
        for (size_t i = 0; i < f.palette.size(); ++i) {
            // Frames of one replay share most of their colours: each is looked up once.
            auto [it, fresh] = nearest.try_emplace(f.palette[i], 0);
            if (fresh) it->second = static_cast<uint8_t>(NearestColor(palette, f.palette[i]));
            remap[i] = it->second;
        }
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        bool first = shown.empty();
        if (first) {
            shown.resize(idx.size());
            for (size_t i = 0; i < idx.size(); ++i) shown[i] = out[i] = remap[idx[i]];
        } else {
            // Only the rectangle around what changed is written, and inside it
            // what did not change is transparent over the frame before.
            x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y) {
                size_t row = static_cast<size_t>(y) * w;
                int l = w, r = -1;
                for (int x = 0; x < w; ++x) {
                    uint8_t c = remap[idx[row + x]];
                    uint8_t& s = shown[row + x];
                    if (near[c * n + s]) {
                        out[row + x] = TRANSPARENT_INDEX;
                    } else {
                        out[row + x] = s = c;
                        if (l == w) l = x;
                        r = x;
                    }
                }
                if (r < 0) continue;
                y0 = std::min(y0, y);
                y1 = y;
                x0 = std::min(x0, l);
                x1 = std::max(x1, r);
            }
            if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // unchanged: one clear pixel keeps the frame's delay
        }
        int delay = (static_cast<int>(fi) + 1) * 100 / fps - static_cast<int>(fi) * 100 / fps;
        // Disposal 1 (leave the frame in place), and the transparent entry
        // after the first frame.
        const GifByteType gce[4] = {static_cast<GifByteType>(1 << 2 | (first ? 0 : 1)), static_cast<GifByteType>(delay & 0xff),
                                    static_cast<GifByteType>(delay >> 8), static_cast<GifByteType>(TRANSPARENT_INDEX)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK &&
             EGifPutImageDesc(gif, x0, y0, x1 - x0 + 1, y1 - y0 + 1, false, nullptr) == GIF_OK;
        for (int y = y0; ok && y <= y1; ++y)
            ok = EGifPutLine(gif, &out[static_cast<size_t>(y) * w + x0], x1 - x0 + 1) == GIF_OK;
    }
    int writeErr = gif->Error, closeErr = 0;
    closer.gif = nullptr;
    bool closed = EGifCloseFile(gif, &closeErr) == GIF_OK;
    if (!ok || !closed) {
        std::remove(path.c_str());
        return Fail(why, std::string("writing failed: ") + GifErrorString(ok ? closeErr : writeErr));
    }
    return true;
}

}  // namespace host
