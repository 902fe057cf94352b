#include "host/LineBreaks.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

namespace host {

namespace {

// libunibreak's language codes for its few language-specific tweaks
// (quotation marks, mostly); the rest of its rules are the same for all.
const char* UnibreakLanguage(std::string_view language) {
    struct Code {
        std::string_view name;
        const char* code;
    };
    static constexpr Code codes[] = {{"ENGLISH", "en"}, {"KOREAN", "ko"},     {"JAPANESE", "ja"},   {"S_CHINESE", "zh"},
                                     {"T_CHINESE", "zh"}, {"FRENCH", "fr"},   {"SPANISH", "es"},    {"PORTUGUESE", "pt"},
                                     {"GERMAN", "de"},  {"ITALIAN", "it"},    {"RUSSIAN", "ru"}};
    for (const Code& c : codes)
        if (c.name == language) return c.code;
    return nullptr;
}

bool IsHangul(char32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
}

// The walk FormatText and FormatWithBreaks share, so both read a pattern
// exactly alike.
BreakableText Format(std::string_view pattern, const BreakOffsets* patternBreaks, const std::vector<std::string>& args,
                     std::string_view language) {
    BreakableText out;
    out.text.reserve(pattern.size());
    size_t nextBreak = 0;
    auto breakAt = [&](size_t i) {
        if (!patternBreaks) return;
        while (nextBreak < patternBreaks->size() && (*patternBreaks)[nextBreak] < i) ++nextBreak;
        if (nextBreak < patternBreaks->size() && (*patternBreaks)[nextBreak] == i && !out.text.empty() &&
            (out.breaks.empty() || out.breaks.back() < out.text.size()))
            out.breaks.push_back(static_cast<uint32_t>(out.text.size()));
    };
    size_t i = 0;
    while (i < pattern.size()) {
        breakAt(i);
        char c = pattern[i];
        bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out.text.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{') {
            // Only {digits} is a placeholder; the digit count is capped so a
            // stray long number cannot overflow the index.
            size_t j = i + 1;
            size_t index = 0;
            while (j < pattern.size() && j - i <= 6 && pattern[j] >= '0' && pattern[j] <= '9')
                index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                const std::string& arg = args[index];
                if (patternBreaks)
                    for (uint32_t b : RuntimeBreaks(arg, language))
                        out.breaks.push_back(static_cast<uint32_t>(out.text.size() + b));
                out.text += arg;
                i = j + 1;
                continue;
            }
        }
        out.text.push_back(c);
        ++i;
    }
    // A break where the text ends is none, and an empty argument can leave
    // one doubled or, in a damaged text, in front of half a character.
    BreakOffsets kept;
    for (uint32_t b : out.breaks)
        if (b > 0 && b < out.text.size() && (kept.empty() || b > kept.back()) &&
            (static_cast<unsigned char>(out.text[b]) & 0xC0) != 0x80)
            kept.push_back(b);
    out.breaks = std::move(kept);
    return out;
}

}  // namespace

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    return Format(pattern, nullptr, args, {}).text;
}

BreakableText FormatWithBreaks(std::string_view pattern, const BreakOffsets& patternBreaks,
                               const std::vector<std::string>& args, std::string_view language) {
    return Format(pattern, &patternBreaks, args, language);
}

BreakOffsets RuntimeBreaks(std::string_view text, std::string_view language) {
    BreakOffsets out;
    if (text.size() < 2) return out;
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    // Decoded here rather than by libunibreak: its UTF-8 reader stops the
    // process (an assertion) on some damaged sequences, and a text from the
    // network may be damaged. A byte that starts no valid sequence counts as
    // one replacement character.
    std::vector<utf32_t> cps;
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned c = b(i);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k) {
            ok = (b(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= least[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        starts.push_back(i);
        cps.push_back(ok ? cp : 0xFFFD);
        i += ok ? n : 1;
    }
    starts.push_back(text.size());
    std::vector<char> brks(cps.size());
    set_linebreaks_utf32(cps.data(), cps.size(), UnibreakLanguage(language), brks.data());
    bool keepWords = language == "KOREAN";
    // brks[k] tells of the gap after character k; the last one is the text's end.
    for (size_t k = 0; k + 1 < cps.size(); ++k) {
        if (brks[k] != LINEBREAK_ALLOWBREAK) continue;
        size_t at = starts[k + 1];
        // Never inside a damaged sequence: a line must not start with half a character.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (keepWords && IsHangul(cps[k]) && IsHangul(cps[k + 1])) continue;
        out.push_back(static_cast<uint32_t>(at));
    }
    return out;
}

uint32_t TextChecksum(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool BreaksFit(std::string_view text, const BreakOffsets& breaks) {
    uint32_t last = 0;
    for (uint32_t b : breaks) {
        if (b <= last || b >= text.size()) return false;
        if ((static_cast<unsigned char>(text[b]) & 0xC0) == 0x80) return false;
        last = b;
    }
    return true;
}

}  // namespace host
