#include "host/GifFrame.h"

#include <zlib.h>

namespace host {

PackedFrame PackFrame(const QuantizedFrame& q, int width, int height) {
    PackedFrame f;
    f.width = width;
    f.height = height;
    f.palette = q.palette;
    f.counts = q.counts;
    uLongf len = compressBound(static_cast<uLong>(q.indices.size()));
    static thread_local std::vector<uint8_t> scratch;
    scratch.resize(len);
    // The fastest level: the worker packs 30 frames a second, and the game's
    // flat art compresses nearly as well at level 1 as at 9.
    if (compress2(scratch.data(), &len, q.indices.data(), static_cast<uLong>(q.indices.size()), 1) != Z_OK) len = 0;
    f.deflated.assign(scratch.begin(), scratch.begin() + static_cast<long>(len));
    return f;
}

bool UnpackIndices(const PackedFrame& f, std::vector<uint8_t>& indices) {
    size_t n = static_cast<size_t>(f.width) * f.height;
    indices.resize(n);
    if (n == 0 || f.deflated.empty()) return false;
    uLongf len = static_cast<uLongf>(n);
    // An index past the palette is not checked for here: the users' tables
    // have 256 entries, the unused ones black.
    return uncompress(indices.data(), &len, f.deflated.data(), static_cast<uLong>(f.deflated.size())) == Z_OK && len == n &&
           !f.palette.empty() && f.palette.size() <= 256;
}

bool UnpackArgb(const PackedFrame& f, std::vector<uint32_t>& argb) {
    std::vector<uint8_t> idx;
    if (!UnpackIndices(f, idx)) return false;
    uint32_t pal[256] = {};
    for (size_t i = 0; i < f.palette.size() && i < 256; ++i) pal[i] = 0xff000000u | f.palette[i];
    argb.resize(idx.size());
    for (size_t i = 0; i < idx.size(); ++i) argb[i] = pal[idx[i]];
    return true;
}

}  // namespace host
