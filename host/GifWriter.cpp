#include "host/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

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
    std::vector<uint32_t> palette = MedianCut(points, 256);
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

    std::vector<uint8_t> prev, cur, idx;
    std::vector<uint8_t> remap(256);
    for (size_t fi = 0; ok && fi < frames.size(); ++fi) {
        const PackedFrame& f = *frames[fi];
        if (!UnpackIndices(f, idx)) {
            ok = false;
            break;
        }
        for (size_t i = 0; i < f.palette.size(); ++i) remap[i] = static_cast<uint8_t>(NearestColor(palette, f.palette[i]));
        cur.resize(idx.size());
        for (size_t i = 0; i < idx.size(); ++i) cur[i] = remap[idx[i]];
        // Only what changed since the frame before is written; the rest stays
        // on the screen (disposal 1).
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        if (!prev.empty()) {
            x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y) {
                const uint8_t* a = &cur[static_cast<size_t>(y) * w];
                const uint8_t* b = &prev[static_cast<size_t>(y) * w];
                if (std::memcmp(a, b, w) == 0) continue;
                y0 = std::min(y0, y);
                y1 = y;
                int l = 0, r = w - 1;
                while (a[l] == b[l]) ++l;
                while (a[r] == b[r]) --r;
                x0 = std::min(x0, l);
                x1 = std::max(x1, r);
            }
            if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // unchanged: one pixel keeps the frame's delay
        }
        int delay = (static_cast<int>(fi) + 1) * 100 / fps - static_cast<int>(fi) * 100 / fps;
        const GifByteType gce[4] = {static_cast<GifByteType>(1 << 2), static_cast<GifByteType>(delay & 0xff),
                                    static_cast<GifByteType>(delay >> 8), 0};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK &&
             EGifPutImageDesc(gif, x0, y0, x1 - x0 + 1, y1 - y0 + 1, false, nullptr) == GIF_OK;
        for (int y = y0; ok && y <= y1; ++y)
            ok = EGifPutLine(gif, &cur[static_cast<size_t>(y) * w + x0], x1 - x0 + 1) == GIF_OK;
        prev.swap(cur);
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
