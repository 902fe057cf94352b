#include "tools/TextBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include <nlohmann/json.hpp>
#include <set>

#include "host/Localization.h"
#include "host/Paths.h"

namespace tools {

namespace {

struct Locales {
    const char* line;  // for the line iterator
    const char* word;  // for the word iterator (its dictionary)
};

bool LocalesOf(const std::string& language, Locales& out) {
    struct Entry {
        const char* name;
        Locales locales;
    };
    static const Entry entries[] = {
        {"ENGLISH", {"en", "en"}},          {"KOREAN", {"ko", "ko"}},   {"JAPANESE", {"ja@lw=phrase", "ja"}},
        {"S_CHINESE", {"zh_Hans", "zh_Hans"}}, {"T_CHINESE", {"zh_Hant", "zh_Hant"}}, {"FRENCH", {"fr", "fr"}},
        {"SPANISH", {"es", "es"}},          {"PORTUGUESE", {"pt", "pt"}}, {"GERMAN", {"de", "de"}},
        {"ITALIAN", {"it", "it"}},          {"RUSSIAN", {"ru", "ru"}}};
    for (const Entry& e : entries)
        if (language == e.name) {
            out = e.locales;
            return true;
        }
    return false;
}

// The text ICU reads: each placeholder replaced by one digit (what the
// game puts there is a number) and each doubled brace by one. `origin[k]`
// is the pattern's byte offset for the stand-in's byte k (one past the end
// included).
std::string StandIn(const std::string& pattern, std::vector<size_t>& origin) {
    std::string out;
    origin.clear();
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            origin.push_back(i);
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            while (j < pattern.size() && j - i <= 6 && pattern[j] >= '0' && pattern[j] <= '9') ++j;
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
                origin.push_back(i);
                out.push_back('0');
                i = j + 1;
                continue;
            }
        }
        origin.push_back(i);
        out.push_back(c);
        ++i;
    }
    origin.push_back(pattern.size());
    return out;
}

}  // namespace

bool TextBreaks(const std::string& text, const std::string& language, host::BreakOffsets& out, std::string& error) {
    out.clear();
    Locales locales;
    if (!LocalesOf(language, locales)) {
        error = "no line-breaking rules for the language " + language;
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> lines(icu::BreakIterator::createLineInstance(icu::Locale(locales.line), status));
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale(locales.word), status));
    if (U_FAILURE(status) || !lines || !words) {
        error = std::string("ICU has no break iterators: ") + u_errorName(status);
        return false;
    }
    std::vector<size_t> origin;
    std::string plain = StandIn(text, origin);
    // Line by line: the layout breaks at '\n' itself, and ICU's phrase
    // breaking reports the breaks before a hard one as hard too.
    for (size_t from = 0; from <= plain.size();) {
        size_t nl = plain.find('\n', from);
        size_t to = nl == std::string::npos ? plain.size() : nl;
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(plain.data() + from, static_cast<int32_t>(to - from)));
        // UTF-16 index -> byte offset in `plain`, and the code points.
        std::vector<size_t> byteAt(static_cast<size_t>(u.length()) + 1, to);
        std::vector<UChar32> cpAt(static_cast<size_t>(u.length()) + 1, 0);
        for (int32_t k = 0, b = 0; k < u.length();) {
            UChar32 cp = u.char32At(k);
            byteAt[static_cast<size_t>(k)] = from + static_cast<size_t>(b);
            cpAt[static_cast<size_t>(k)] = cp;
            k += U16_LENGTH(cp);
            b += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        }
        lines->setText(u);
        words->setText(u);
        std::set<int32_t> wordEnds;
        for (int32_t p = words->first(); p != icu::BreakIterator::DONE; p = words->next()) wordEnds.insert(p);
        int32_t last = 0;  // the start of the character before a break
        for (int32_t p = lines->next(); p != icu::BreakIterator::DONE && p < u.length(); p = lines->next()) {
            last = u.moveIndex32(p, -1);
            if (!wordEnds.count(p)) continue;
            if (language == "KOREAN") {
                // Korean is set with its words whole, breaking at the spaces
                // between them (and at punctuation), not between syllables.
                UChar32 before = cpAt[static_cast<size_t>(last)], after = cpAt[static_cast<size_t>(p)];
                if (!u_isUWhiteSpace(before) && u_isalnum(before) && u_isalnum(after)) continue;
            }
            size_t at = origin[byteAt[static_cast<size_t>(p)]];
            if (at == 0 || at >= text.size()) continue;
            if (!out.empty() && out.back() >= at) continue;
            out.push_back(static_cast<uint32_t>(at));
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return true;
}

bool PackTextBreaks(const std::string& dir, std::vector<host::ArchiveEntry>& out, std::string& error) {
    out.clear();
    for (const std::string& language : host::Localization::LANGUAGES) {
        std::string path = dir + "/" + language + ".json", data;
        if (!host::ReadFile(path, data)) {
            error = "cannot read " + path;
            return false;
        }
        nlohmann::json doc = nlohmann::json::parse(data, nullptr, false);
        if (!doc.is_object()) {
            error = path + ": must hold one object of term -> text";
            return false;
        }
        nlohmann::json table = nlohmann::json::object();
        for (const auto& item : doc.items()) {
            if (!item.value().is_string()) continue;  // the game leaves such an entry out too
            const std::string& text = item.value().get_ref<const std::string&>();
            host::BreakOffsets breaks;
            std::string why;
            if (!TextBreaks(text, language, breaks, why)) {
                error = path + ": " + item.key() + ": " + why;
                return false;
            }
            nlohmann::json row = nlohmann::json::array({host::TextChecksum(text)});
            for (uint32_t b : breaks) row.push_back(b);
            table[item.key()] = std::move(row);
        }
        out.push_back({language, table.dump()});
    }
    return true;
}

}  // namespace tools
