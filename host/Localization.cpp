#include "host/Localization.h"

#include <nlohmann/json.hpp>

#include "host/FieldReader.h"
#include "host/Log.h"

namespace host {

const std::vector<std::string> Localization::LANGUAGES = {
    "ENGLISH", "KOREAN", "JAPANESE", "S_CHINESE", "T_CHINESE", "FRENCH",
    "SPANISH", "PORTUGUESE", "GERMAN", "ITALIAN", "RUSSIAN"};

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out.push_back(c);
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
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

namespace {

// A text is one line or a few on a button or panel; the longest shipped one
// is under 200 bytes. A runaway one would be drawn into an enormous picture.
constexpr size_t MAX_TEXT_BYTES = 2000;

// One language file into `texts`; false with the reason in `why`.
bool ReadTexts(const std::string& path, Localization::Texts& texts, std::string& why) {
    std::string data;
    nlohmann::json doc;
    if (!ReadContentFile(path, data, why) || !ParseContent(data, doc, why)) return false;
    if (!doc.is_object()) {
        why = "must hold one object of term -> text";
        return false;
    }
    for (auto& [term, text] : doc.items()) {
        // One bad entry costs that term only: it falls back to English.
        if (!text.is_string()) {
            Log("Localization: ", path, ": ", term, ": must be a string, not ", text.type_name(), "; ignored.");
            continue;
        }
        if (text.get_ref<const std::string&>().size() > MAX_TEXT_BYTES) {
            Log("Localization: ", path, ": ", term, ": is longer than ", MAX_TEXT_BYTES, " bytes; ignored.");
            continue;
        }
        texts[term] = text.get<std::string>();
    }
    return true;
}

}  // namespace

bool Localization::Load(const std::string& dir, std::string& error) {
    tables_.clear();
    reported_.clear();
    std::string firstWhy;
    for (const std::string& name : LANGUAGES) {
        std::string path = dir + "/" + name + ".json";
        Texts texts;
        std::string why;
        if (!ReadTexts(path, texts, why)) {
            // Every other language still loads; without English a term
            // missing from one shows as the term itself.
            Log("Localization: ", path, ": ", why, "; ", name, " is left out.");
            if (firstWhy.empty()) firstWhy = path + ": " + why;
            continue;
        }
        tables_[name] = std::move(texts);
    }
    if (tables_.empty()) {
        error = "no language could be read (" + firstWhy + ")";
        return false;
    }
    // A language chosen before the load may be one that failed to load.
    if (!HasLanguage(CurrentLanguage())) language_.Set(HasLanguage(DEFAULT_LANGUAGE) ? DEFAULT_LANGUAGE : Languages().front());
    return true;
}

void Localization::SetCurrentLanguage(const std::string& name) {
    if (!HasLanguage(name)) {
        Log("Localization: no language '", name, "'; keeping ", CurrentLanguage(), ".");
        return;
    }
    language_.Set(name);
}

std::string Localization::Get(const std::string& term) const {
    const std::string& current = CurrentLanguage();
    if (auto t = tables_.find(current); t != tables_.end())
        if (auto it = t->second.find(term); it != t->second.end()) return it->second;
    if (current != DEFAULT_LANGUAGE) {
        ReportMissing(current, term);
        if (auto t = tables_.find(DEFAULT_LANGUAGE); t != tables_.end())
            if (auto it = t->second.find(term); it != t->second.end()) return it->second;
    }
    ReportMissing(DEFAULT_LANGUAGE, term);
    return term;
}

void Localization::ReportMissing(const std::string& language, const std::string& term) const {
    if (reported_.emplace(language, term).second)
        Log("Localization: no text for '", term, "' in ", language, ".");
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (const std::string& name : LANGUAGES)
        if (HasLanguage(name)) out.push_back(name);
    return out;
}

const Localization::Texts* Localization::TextsOf(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

}  // namespace host
