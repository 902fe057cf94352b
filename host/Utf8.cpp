/*
 * Decodes UTF-8 strictly and builds measuring, counting and cutting on that decoder; both walks
 * step over an undecodable byte as one character, so they always advance and their results can be
 * added.
 */
#include "host/Utf8.h"

namespace host {

size_t Utf8CharAt(std::string_view s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // After E0 a lower second byte would be overlong; after ED a higher one would encode a
        // surrogate.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so no byte past the end is read.
    if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    // Keeps the lead byte's payload: for n = 3 the mask is 0x0F, so E2 gives 2.
    char32_t v = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (byte(i + k) & 0x3F);
    }
    cp = v;
    return n;
}

size_t Utf8Prefix(std::string_view s, size_t chars) {
    size_t i = 0;
    for (; chars > 0 && i < s.size(); --chars) {
        char32_t cp;
        size_t n = Utf8CharAt(s, i, cp);
        i += n ? n : 1;
    }
    return i;
}

size_t Utf8Count(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        char32_t cp;
        size_t n = Utf8CharAt(s, i, cp);
        i += n ? n : 1;
    }
    return count;
}

size_t CapShownText(std::string& text, size_t maxChars) {
    // Most texts are far shorter than the bound in bytes already.
    if (text.size() <= maxChars) return 0;
    size_t keep = Utf8Prefix(text, maxChars);
    if (keep == text.size()) return 0;
    // Bytes remain, so the prefix holds exactly maxChars characters; the rest must be counted
    // before resize drops it. Capping "abcde" at 3 returns 3 + 2 = 5.
    size_t had = maxChars + Utf8Count(std::string_view(text).substr(keep));
    text.resize(keep);
    text += "\xE2\x80\xA6";  // …
    return had;
}

}  // namespace host
