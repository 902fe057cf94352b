/*
 * Keeps the loaded languages' texts in memory and answers for a term with its text and, for
 * layout, the offsets where a line may break. Load fills the tables that Lookup searches;
 * LoadBreaks stores raw archive entries, which BreaksOf parses when a language's breaks are first
 * wanted. Translate joins the two: Lookup picks the text and its language, PackedBreaks checks the
 * packed offsets against that text, and the run-time rule takes over when none apply. Const calls
 * update the mutable caches and report sets without a lock, so concurrent callers must
 * synchronise.
 */
#include "host/Localization.h"

#include <nlohmann/json.hpp>

#include "host/Archive.h"
#include "host/FieldReader.h"
#include "host/Log.h"

namespace host {

const std::vector<std::string> Localization::LANGUAGES = {
    "ENGLISH", "KOREAN", "JAPANESE", "S_CHINESE", "T_CHINESE", "FRENCH",
    "SPANISH", "PORTUGUESE", "GERMAN", "ITALIAN", "RUSSIAN"};

namespace {

// A text is one line or a few on a button or panel; the longest shipped one
// is under 200 bytes. A runaway one would be drawn into an enormous picture.
constexpr size_t MAX_TEXT_BYTES = 2000;

// One language file into `texts`; false with the reason in `why`.
bool ReadTexts(const std::string& path, Localization::Texts& texts, std::string& why) {
    std::string data;
    nlohmann::json doc;
    if (!ReadContentFile(path, data, why) || !ParseContent(data, doc, why)) return false;
    // An array would also pass through items(), with its indexes as terms, so any other shape is
    // refused here.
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
        // Counted in bytes, not characters: 2000 bytes hold 666 three-byte ideographs.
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
    // Cleared before anything is read, so a failed load leaves no language at all, and pointers
    // from TextsOf or Lookup do not outlive this call.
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
            // Reaches the caller only when all languages fail, and is then the reason for ENGLISH,
            // the first in LANGUAGES.
            if (firstWhy.empty()) firstWhy = path + ": " + why;
            continue;
        }
        tables_[name] = std::move(texts);
    }
    // Past this check at least one language is loaded, which Languages().front() below relies on
    // when English is missing.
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

// The pointers lead into tables_ and language_, so use them before the next Load or language
// change. With GERMAN current and a term found only in English, the result names ENGLISH, and the
// breaks then come from the English table too.
Localization::Found Localization::Lookup(const std::string& term) const {
    const std::string& current = CurrentLanguage();
    if (auto t = tables_.find(current); t != tables_.end())
        if (auto it = t->second.find(term); it != t->second.end()) return {&it->second, &current};
    if (current != DEFAULT_LANGUAGE) {
        ReportMissing(current, term);
        // Points at the map's own key, since DEFAULT_LANGUAGE is a char pointer and offers no
        // std::string to point to.
        if (auto t = tables_.find(DEFAULT_LANGUAGE); t != tables_.end())
            if (auto it = t->second.find(term); it != t->second.end()) return {&it->second, &t->first};
    }
    ReportMissing(DEFAULT_LANGUAGE, term);
    return {nullptr, &current};
}

std::string Localization::Get(const std::string& term) const {
    Found f = Lookup(term);
    return f.text ? *f.text : term;
}

const BreakOffsets* Localization::PackedBreaks(const std::string& language, const std::string& term,
                                               const std::string& text) const {
    const BreakTable* t = BreaksOf(language);
    if (!t) return nullptr;
    auto it = t->find(term);
    if (it == t->end()) return nullptr;
    // The checksum ties the entry to this wording; BreaksFit still has to pass, because the
    // offsets come from a file and were not checked against any text when parsed.
    if (it->second.checksum != TextChecksum(text) || !BreaksFit(text, it->second.offsets)) {
        // Worked out for another wording (texts edited since the last build,
        // or another content folder): the run-time rule is the safe choice.
        if (staleReported_.emplace(language, term).second)
            Log("Localization: the packed line breaks of '", term, "' in ", language,
                " are for another text; breaking it by the general rules.");
        return nullptr;
    }
    return &it->second.offsets;
}

BreakableText Localization::Translate(const std::string& term, const std::vector<std::string>& args) const {
    Found f = Lookup(term);
    const std::string& pattern = f.text ? *f.text : term;
    // Packed offsets count bytes of the unformatted pattern, so they must move with the arguments:
    // in "{0} left" the break at 4 becomes 3 once "12" is filled in.
    if (const BreakOffsets* packed = f.text ? PackedBreaks(*f.language, term, pattern) : nullptr)
        return FormatWithBreaks(pattern, *packed, args, *f.language);
    BreakableText out;
    out.text = FormatText(pattern, args);
    // Runs after formatting, because these offsets must index the finished text.
    out.breaks = RuntimeBreaks(out.text, *f.language);
    return out;
}

bool Localization::LoadBreaks(const std::string& archivePath, std::string& error) {
    breaks_.clear();
    unreadBreaks_.clear();
    staleReported_.clear();
    Archive archive;
    if (!Archive::Load(archivePath, archive, error)) return false;
    breaksPath_ = archivePath;
    for (ArchiveEntry& entry : archive.entries) unreadBreaks_[entry.name] = std::move(entry.data);
    return true;
}

const Localization::BreakTable* Localization::BreaksOf(const std::string& language) const {
    if (auto t = breaks_.find(language); t != breaks_.end()) return &t->second;
    auto raw = unreadBreaks_.find(language);
    if (raw == unreadBreaks_.end()) return nullptr;
    // Taken out of the unread map before parsing, so a malformed entry is logged once and later
    // calls simply find no table.
    std::string data = std::move(raw->second);
    unreadBreaks_.erase(raw);
    // With exceptions off, bad JSON yields a discarded value, which fails the object check below.
    nlohmann::json doc = nlohmann::json::parse(data, nullptr, false);
    if (!doc.is_object()) {
        Log("Localization: ", breaksPath_, ": ", language, ": must hold one object of term -> breaks; ignored.");
        return nullptr;
    }
    BreakTable& table = breaks_[language];
    for (const auto& item : doc.items()) {
        const nlohmann::json& v = item.value();
        // [checksum, offset, offset ...]
        bool ok = v.is_array() && !v.empty() && v.size() <= MAX_TEXT_BYTES;
        // The range check comes before the narrowing below, where 4294967296 would turn into 0;
        // negative and fractional numbers fail the unsigned test.
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number_unsigned() && v[i].get<uint64_t>() <= UINT32_MAX;
        if (!ok) {
            Log("Localization: ", breaksPath_, ": ", language, ": ", item.key(), ": not a list of numbers; ignored.");
            continue;
        }
        PackedEntry e;
        e.checksum = v[0].get<uint32_t>();
        // Starts at 1 to skip the checksum: [c, 5, 9] gives offsets 5 and 9.
        for (size_t i = 1; i < v.size(); ++i) e.offsets.push_back(v[i].get<uint32_t>());
        table[item.key()] = std::move(e);
    }
    return &table;
}

bool Localization::HasPackedBreaks(const std::string& language, const std::string& term) const {
    const Texts* t = TextsOf(language);
    // The empty iterator is a placeholder for an unloaded language; the test of t below keeps it
    // from being compared.
    auto it = t ? t->find(term) : Texts::const_iterator{};
    return t && it != t->end() && PackedBreaks(language, term, it->second);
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
