/*
 * Finds layout faults in the dumped rectangles of a screen's texts and returns them as messages,
 * an empty list meaning none. Texts are picked by path, then checked for shrinking, for bad line
 * breaks and, if they are ribbon titles, for room on the band. The line check glues the lines
 * together again and compares each break the layout chose with the word edges ICU finds in the
 * whole text.
 */
#include "support/TextChecks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>
#include <set>

#include "flow/UiArt.h"

namespace plimo::test {

namespace {

const char* LocaleOf(const std::string& language) {
    static const std::pair<const char*, const char*> locales[] = {
        {"ENGLISH", "en"}, {"KOREAN", "ko"}, {"JAPANESE", "ja"}, {"S_CHINESE", "zh_Hans"}, {"T_CHINESE", "zh_Hant"},
        {"FRENCH", "fr"},  {"SPANISH", "es"}, {"PORTUGUESE", "pt"}, {"GERMAN", "de"}, {"ITALIAN", "it"}, {"RUSSIAN", "ru"}};
    for (auto& [name, locale] : locales)
        if (language == name) return locale;
    // A language missing from the table is judged by English rules.
    return "en";
}

// The byte offsets of `text` that ICU's word iterator takes for a word's edge.
std::set<size_t> WordEdges(const std::string& text, const std::string& language) {
    std::set<size_t> out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale(LocaleOf(language)), status));
    // With no edges to match, the caller reports each wrapped line as broken inside a word, so an
    // ICU failure shows up as faults instead of passing.
    if (U_FAILURE(status) || !words) return out;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    words->setText(u);
    for (int32_t p = words->first(); p != icu::BreakIterator::DONE; p = words->next()) {
        // ICU counts UTF-16 units while the caller counts bytes, so the text before the edge is
        // turned back into UTF-8 and measured: in "né a" the edge after "né" is index 2 but byte
        // 3.
        std::string head;
        u.tempSubString(0, p).toUTF8String(head);
        out.insert(head.size());
    }
    return out;
}

bool StartsWith(const std::string& s, const char* m) { return s.rfind(m, 0) == 0; }
bool EndsWith(const std::string& s, const char* m) {
    size_t n = std::strlen(m);
    return s.size() >= n && s.compare(s.size() - n, n, m) == 0;
}

// The kinsoku rule and its Western kin: what may not begin a line, and what
// may not end one.
const char* const NO_LINE_START[] = {"。", "、", "，", "．", "」", "』", "）", "］", "！", "？", "：", "；", "ー", "ぁ", "ぃ", "ぅ", "ぇ",
                                     "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "”", "’", "…",
                                     "!", "?", ".", ",", ":", ";", ")", "%"};
const char* const NO_LINE_END[] = {"「", "『", "（", "［", "“", "‘", "("};

}  // namespace

std::vector<std::string> LineFaults(const std::vector<std::string>& lines, const std::string& language) {
    std::vector<std::string> faults;
    if (lines.size() < 2) return faults;
    std::string joined;
    std::vector<size_t> breaks;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line ending in a newline was broken by the text itself, so that break is not judged.
        // For "Hello " and "world" the offset kept is 6, an edge of "Hello world"; this relies on
        // the lines keeping their trailing spaces.
        if (i > 0 && !EndsWith(joined, "\n")) breaks.push_back(joined.size());
        joined += lines[i];
    }
    std::set<size_t> edges = WordEdges(joined, language);
    for (size_t i = 0, k = 0; i + 1 < lines.size(); ++i) {
        if (EndsWith(lines[i], "\n")) continue;
        size_t at = breaks[k++];
        // Trailing spaces are dropped so that an opening mark in front of them is still seen at
        // the line's end. For a line of spaces only, npos + 1 wraps to 0 and `before` is empty.
        std::string before = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1), after = lines[i + 1];
        if (!edges.count(at)) faults.push_back("breaks inside a word: \"" + lines[i] + "|" + after + "\"");
        for (const char* m : NO_LINE_START)
            if (StartsWith(after, m)) faults.push_back("a line begins with " + std::string(m) + ": \"" + after + "\"");
        for (const char* m : NO_LINE_END)
            if (EndsWith(before, m)) faults.push_back("a line ends with " + std::string(m) + ": \"" + before + "\"");
    }
    return faults;
}

std::vector<std::string> TextFaults(const nlohmann::json& rects, const std::vector<std::string>& prefixes,
                                    const std::string& language, float minFit) {
    std::vector<std::string> faults;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
        const std::string& key = it.key();
        bool ours = false;
        // Matches whole path parts: the prefix "Menu" takes "Menu" and "Menu/Title" but not
        // "MenuBar/Title".
        for (const std::string& p : prefixes) ours = ours || key.rfind(p + "/", 0) == 0 || key == p;
        if (!ours) continue;
        const nlohmann::json& r = it.value();
        if (r.contains("fit") && r["fit"].get<float>() < minFit) faults.push_back(key + " shrunk to " + r["fit"].dump());
        if (r.contains("lines"))
            for (const std::string& f : LineFaults(r["lines"].get<std::vector<std::string>>(), language))
                faults.push_back(key + " " + f);
        // A ribbon's title stands on its front band, a margin clear of the
        // band's ends and edges: letters that touch them look squeezed in.
        std::string base = key.substr(0, key.find('#'));
        if (!EndsWith(base, "Ribbon/Title")) continue;
        // "A/Ribbon/Title#2" has lost its "#2" by now, and cutting "/Title" leaves "A/Ribbon", the
        // key of the ribbon's own rectangle.
        std::string ribbonKey = base.substr(0, base.size() - std::strlen("/Title"));
        if (!rects.contains(ribbonKey)) continue;
        const nlohmann::json& rib = rects[ribbonKey];
        float rx = rib["x"].get<float>(), ry = rib["y"].get<float>(), rw = rib["w"].get<float>(), rh = rib["h"].get<float>();
        // The band comes in whole pixels relative to the ribbon's corner, hence the rounding here
        // and the added `rx` and `ry` below.
        uiart::PixelRect band = uiart::RibbonBand(static_cast<int>(rw + 0.5f), static_cast<int>(rh + 0.5f));
        // The margin narrows the room only sideways. With `rx` 100 and a band at x 20, 200 wide
        // and 50 high, it is 6, so letters may span 126 to 314.
        float margin = 0.12f * band.h;
        float x = r["x"].get<float>(), y = r["y"].get<float>(), w = r["w"].get<float>(), h = r["h"].get<float>();
        float left = rx + band.x + margin, right = rx + band.x + band.w - margin;
        float top = ry + band.y, bottom = ry + band.y + band.h;
        // Letters that just reach a limit pass. The message subtracts the ribbon's corner, so its
        // numbers can be compared with the band directly.
        if (x < left || x + w > right || y < top || y + h > bottom)
            faults.push_back(key + " crowds its ribbon: letters " + std::to_string(x - rx) + ".." + std::to_string(x + w - rx) +
                             " x " + std::to_string(y - ry) + ".." + std::to_string(y + h - ry) + ", room " +
                             std::to_string(left - rx) + ".." + std::to_string(right - rx) + " x " +
                             std::to_string(top - ry) + ".." + std::to_string(bottom - ry));
    }
    return faults;
}

}  // namespace plimo::test
