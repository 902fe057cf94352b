#include "flow/RateDocument.h"

#include <algorithm>
#include <charconv>

namespace plimo {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Only a backslash directly followed by an n is replaced; any other backslash, also one at the
// very end, stays as written.
std::string LineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

bool RateDocument::ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both checks are needed: "12x" reads 12 without an error but stops before the end, and a
    // number too large for an int reports an error. The caller's value is written only after both
    // pass.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

void RateDocument::SplitLabels(const std::string& labels, RatePrompt& p) {
    size_t hyphen = labels.find('-');
    p.btn0 = labels.substr(0, hyphen);
    size_t next = labels.find('-', hyphen + 1);
    p.btn1 = labels.substr(hyphen + 1, next == std::string::npos ? std::string::npos : next - hyphen - 1);
}

bool RateDocument::Parse(std::string_view rrr, RateDocument& out, std::string& why) {
    std::vector<std::string_view> lines;
    for (size_t at = 0;;) {
        size_t nl = rrr.find('\n', at);
        std::string_view line = rrr.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();

    RateDocument doc;
    bool sawLanguage = false;
    // From the last line to the first: the last line of a tag is its element 0.
    for (size_t n = lines.size(); n-- > 0;) {
        std::string_view line = lines[n];
        const std::string where = "line " + std::to_string(n + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            why = where + (line.empty() ? " is empty" : " has no colon");
            return false;
        }
        std::string_view tag = line.substr(0, colon), value = line.substr(colon + 1);
        // "text@GERMAN": the German line of a prompt.
        std::string_view language;
        if (size_t at = tag.find('@'); at != std::string_view::npos) {
            language = Trim(tag.substr(at + 1));
            tag = tag.substr(0, at);
            if (language.empty() || (tag != "text" && tag != "btn_text")) continue;
        }
        if (tag == "text") {
            if (language.empty()) doc.textList.push_back(LineBreaks(value));
        } else if (tag == "btn_text") {
            if (value.find('-') == std::string_view::npos) {
                why = where + ": the button labels are not joined by a hyphen";
                return false;
            }
            if (language.empty()) doc.btnTextList.emplace_back(value);
        } else if (tag == "lang") {
            // The last line of the document names it; the walk meets that one first.
            if (!sawLanguage && !Trim(value).empty()) doc.language = std::string(Trim(value));
            sawLanguage = true;
        } else if (tag == "reward") {
            // A reward that does not read as a number pays nothing, and so does one below 0.
            int coins = 0;
            if (!ParseInt(value, coins)) coins = 0;
            doc.rewardList.push_back(std::max(0, coins));
        } else if (tag == "single_btn") {
            int marker = 0;
            if (!ParseInt(value, marker)) {
                why = where + ": single_btn '" + std::string(value) + "' is not a whole number";
                return false;
            }
            doc.singleBtnList.push_back(marker);
        }
    }
    // A language's line belongs to the prompt it is written in: the one of
    // the nearest "text" line above it (the first prompt's, above them all).
    // Prompts count from the end, so the k-th text line's prompt is number
    // (texts - k).
    const int texts = static_cast<int>(doc.textList.size());
    int textsSeen = 0;
    for (std::string_view line : lines) {
        size_t colon = line.find(':');
        std::string_view tag = line.substr(0, colon), value = line.substr(colon + 1);
        size_t at = tag.find('@');
        if (at == std::string_view::npos) {
            if (tag == "text") ++textsSeen;
            continue;
        }
        std::string language(Trim(tag.substr(at + 1)));
        tag = tag.substr(0, at);
        const int prompt = std::max(0, texts - std::max(1, textsSeen));
        if (language.empty()) continue;
        if (tag == "text") doc.textsIn[language][prompt] = LineBreaks(value);
        else if (tag == "btn_text") doc.btnTextsIn[language][prompt] = std::string(value);
    }
    out = std::move(doc);
    return true;
}

bool RateDocument::Prompt(int index, RatePrompt& out, std::string& why) const {
    if (textList.empty()) {
        why = "it has no text line";
        return false;
    }
    if (index < 0) index = 0;
    if (index >= static_cast<int>(textList.size())) index = static_cast<int>(textList.size()) - 1;
    const size_t need = static_cast<size_t>(index) + 1;
    struct Count {
        const char* tag;
        size_t have;
    } counts[] = {{"btn_text", btnTextList.size()}, {"reward", rewardList.size()}, {"single_btn", singleBtnList.size()}};
    for (const Count& c : counts)
        if (c.have < need) {
            why = "prompt " + std::to_string(index) + " needs " + std::to_string(need) + " " + c.tag + " line(s), it has " +
                  std::to_string(c.have);
            return false;
        }
    RatePrompt p;
    p.text = textList[index];
    SplitLabels(btnTextList[index], p);
    p.reward = rewardList[index];
    if (singleBtnList[index] == 1) p.btn0.clear();
    if (singleBtnList[index] == 2) p.btn1.clear();
    out = std::move(p);
    return true;
}

bool RateDocument::Prompt(int index, const std::string& lang, RatePrompt& out, std::string& why) const {
    RatePrompt p;
    if (!Prompt(index, p, why)) return false;
    // The index the document's own lines used, so both are the same prompt.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(textList.size())) index = static_cast<int>(textList.size()) - 1;
    const bool own = lang == language;
    p.textInLanguage = own;
    p.labelsInLanguage = own;
    auto line = [index](const std::map<std::string, std::map<int, std::string>>& byLanguage, const std::string& name) {
        auto l = byLanguage.find(name);
        if (l == byLanguage.end()) return static_cast<const std::string*>(nullptr);
        auto p = l->second.find(index);
        return p == l->second.end() ? nullptr : &p->second;
    };
    if (const std::string* t = line(textsIn, lang)) {
        p.text = *t;
        p.textInLanguage = true;
    }
    if (const std::string* b = line(btnTextsIn, lang)) {
        RatePrompt labels;
        SplitLabels(*b, labels);
        // The buttons are the prompt's in every language: one it hides stays
        // hidden, and a line that leaves a shown one without a label gives
        // no labels at all.
        if ((p.btn0.empty() || !labels.btn0.empty()) && (p.btn1.empty() || !labels.btn1.empty())) {
            if (!p.btn0.empty()) p.btn0 = labels.btn0;
            if (!p.btn1.empty()) p.btn1 = labels.btn1;
            p.labelsInLanguage = true;
        }
    }
    out = std::move(p);
    return true;
}

}  // namespace plimo
