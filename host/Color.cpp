/*
 * Reads '#' and six or eight hex digits into a Color; `out` stays untouched on failure.
 */
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "host/Math.h"

namespace host {

bool Color::Parse(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#') return false;
    const size_t n = text.size() - 1;
    if (n != 6 && n != 8) return false;
    // strtoul would accept a sign or a space, so digits are checked first.
    for (size_t i = 1; i <= n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // Pair i: in "#FF8000", pair 1 is "80", giving 128.
    auto byte = [&](size_t i) {
        char b[3] = {text[1 + i * 2], text[2 + i * 2], 0};
        return static_cast<uint8_t>(std::strtoul(b, nullptr, 16));
    };
    out = Rgb8(byte(0), byte(1), byte(2), n == 8 ? byte(3) : 255);
    return true;
}

// A string_view must not be built from null.
bool Color::Parse(const char* text, Color& out) { return text && Parse(std::string_view(text), out); }

}  // namespace host
