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

// The code point ending just before byte `end` and the one starting at
// `at`; 0 for a broken sequence. Only Hangul is asked about, so a broken
// sequence simply is not Hangul.
char32_t DecodeAt(std::string_view s, size_t at) {
    auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned c = b(at);
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0) return ((c & 0x1F) << 6) | (b(at + 1) & 0x3F);
    if ((c & 0xF0) == 0xE0) return ((c & 0x0F) << 12) | ((b(at + 1) & 0x3F) << 6) | (b(at + 2) & 0x3F);
    if ((c & 0xF8) == 0xF0)
        return ((c & 0x07) << 18) | ((b(at + 1) & 0x3F) << 12) | ((b(at + 2) & 0x3F) << 6) | (b(at + 3) & 0x3F);
    return 0;
}
char32_t DecodeBefore(std::string_view s, size_t end) {
    size_t at = end;
    while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80) --at;
    return at > 0 ? DecodeAt(s, at - 1) : 0;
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
    // A break where the text ends, or one an empty argument left doubled, is none.
    while (!out.breaks.empty() && out.breaks.back() >= out.text.size()) out.breaks.pop_back();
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
    std::vector<char> brks(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), UnibreakLanguage(language),
                        brks.data());
    bool keepWords = language == "KOREAN";
    // brks[k] tells of the gap after byte k; the last one is the text's end.
    for (size_t k = 0; k + 1 < text.size(); ++k) {
        if (brks[k] != LINEBREAK_ALLOWBREAK) continue;
        size_t at = k + 1;
        if (keepWords && IsHangul(DecodeBefore(text, at)) && IsHangul(DecodeAt(text, at))) continue;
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
