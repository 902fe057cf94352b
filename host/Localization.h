#pragma once
// Localized texts: one JSON file per language in content/texts, each an object
// of term -> text, named after the language's code name (ENGLISH.json,
// S_CHINESE.json ...). Code asks for a term, never for a sentence, so a
// translator can change any text without touching the game.
//
// English is the reference: a term missing from the current language falls
// back to English, and a term missing there too shows as the term itself, so a
// gap in a translation is visible on screen rather than an empty button.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/LineBreaks.h"
#include "host/Observable.h"

namespace host {

// Replaces {0}, {1} ... with args, the way the texts were written (C#-style
// composite format). A placeholder with no argument stays as written, so a
// short argument list shows up on screen instead of eating text; {{ and }} are
// literal braces. Arguments are inserted as they are, never expanded again.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

class Localization {
public:
    using Texts = std::map<std::string, std::string>;

    // Every language the game offers, in the order of the language screen.
    // The names are also what the preference store keeps.
    static const std::vector<std::string> LANGUAGES;
    static constexpr const char* DEFAULT_LANGUAGE = "ENGLISH";

    // Reads <dir>/<NAME>.json for every language. A missing or malformed file
    // is logged and that language left out; the others load whatever happened
    // to English, whose terms are then missing too. An entry that is not a
    // string costs only its term. The load fails only when no language loads.
    bool Load(const std::string& dir, std::string& error);

    // An unknown or unloaded name is logged and the current language kept: a
    // stale preference must not leave the player without texts.
    void SetCurrentLanguage(const std::string& name);
    const std::string& CurrentLanguage() const { return language_.Value(); }

    // Subscribe to refresh a text on screen: the handler runs at once with the
    // current language and again after every change. Subscribe after Load.
    Observable<std::string>& Language() { return language_; }

    std::string Get(const std::string& term) const;

    // The packed line breaks of the game's texts (tools/pack): an archive
    // with one entry per language, term -> [checksum of the text, offsets
    // ...]. Without it, or for a text it does not know as it reads now, the
    // text breaks by the run-time rule; false (with why) when it cannot be read.
    bool LoadBreaks(const std::string& archivePath, std::string& error);
    // The term's text, formatted, with the offsets it may break at: the
    // packed ones where they fit the text, else the run-time rule's.
    BreakableText Translate(const std::string& term, const std::vector<std::string>& args = {}) const;
    // Whether that language's text of the term breaks at packed offsets.
    bool HasPackedBreaks(const std::string& language, const std::string& term) const;

    // Format("LIVES_LEFT", 3): the term's text with its placeholders filled.
    template <class... Args>
    std::string Format(const std::string& term, const Args&... args) const {
        return FormatText(Get(term), {ToText(args)...});
    }

    // The loaded languages, in the order of LANGUAGES.
    std::vector<std::string> Languages() const;
    bool HasLanguage(const std::string& name) const { return tables_.contains(name); }
    // One language's whole table (nullptr if not loaded); tests check the files with it.
    const Texts* TextsOf(const std::string& name) const;

private:
    template <class T>
    static std::string ToText(const T& v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    void ReportMissing(const std::string& language, const std::string& term) const;
    // The text a term reads as now and the language it came from (English
    // for a gap); text null when neither has it.
    struct Found {
        const std::string* text;
        const std::string* language;
    };
    Found Lookup(const std::string& term) const;
    const BreakOffsets* PackedBreaks(const std::string& language, const std::string& term, const std::string& text) const;
    struct PackedEntry {
        uint32_t checksum = 0;
        BreakOffsets offsets;
    };
    using BreakTable = std::map<std::string, PackedEntry>;
    // A language's table is read from its archive entry the first time one
    // of its texts is laid out: a session shows one language, and reading
    // all eleven cost the start about 2 ms.
    const BreakTable* BreaksOf(const std::string& language) const;
    std::string breaksPath_;
    mutable std::map<std::string, std::string> unreadBreaks_;  // language -> the entry, until read
    mutable std::map<std::string, BreakTable> breaks_;
    mutable std::set<std::pair<std::string, std::string>> staleReported_;

    std::map<std::string, Texts> tables_;
    Observable<std::string> language_{DEFAULT_LANGUAGE};
    // A missing term is asked for every time its text is drawn; say so once.
    mutable std::set<std::pair<std::string, std::string>> reported_;
};

}  // namespace host
