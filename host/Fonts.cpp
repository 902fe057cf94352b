#include "host/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <memory>

#include "host/Log.h"
#include "host/Paths.h"

namespace host {

const char* const TEXT_LANGUAGES[] = {"en", "fr", "es", "pt", "de", "it", "ru", "zh-cn", "zh-tw", "ja", "ko", nullptr};

FontSetting LoadFontSetting(const std::string& file) {
    FontSetting s;
    std::string text;
    if (!ReadFile(file, text)) {
        Log("Fonts: '", file, "' cannot be read; looking for '", s.family, "'.");
        return s;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // turns into the built-in setting.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log("Fonts: '", file, "' is not a JSON object; looking for '", s.family, "'.");
        return s;
    }
    // Named, not a structured binding: the lambda below uses them, and clang 14
    // cannot capture a binding.
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        auto nonEmptyString = [&](std::string& dst) {
            if (value.is_string() && !value.get<std::string>().empty()) dst = value.get<std::string>();
            else Log("Fonts: '", file, "': ", key, " must be a non-empty string; keeping '", dst, "'.");
        };
        if (key == "family") nonEmptyString(s.family);
        else if (key == "package") nonEmptyString(s.package);
        else if (key == "path") {
            if (value.is_string()) s.path = value.get<std::string>();
            else Log("Fonts: '", file, "': path must be a string; ignoring it.");
        } else if (key == "face") {
            // 3.0 is refused, because it is stored as a floating-point number. An integer too
            // large for int64_t turns negative in the conversion and fails the first comparison.
            if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < 1000)
                s.face = value.get<int>();
            else Log("Fonts: '", file, "': face must be a whole number from 0; using 0.");
        } else {
            Log("Fonts: '", file, "': unknown field '", key, "' ignored.");
        }
    }
    return s;
}

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which the bytes of a UTF-8 name can
    // be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A font may carry several family names, for instance one per language, so each is compared,
// ignoring case.
bool HasFamily(FcPattern* p, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return true;
    return false;
}

std::string FirstFamily(FcPattern* p) {
    FcChar8* name = nullptr;
    return FcPatternGetString(p, FC_FAMILY, 0, &name) == FcResultMatch ? reinterpret_cast<const char*>(name) : "";
}

// Only FcLangEqual counts. A font that has zh-cn but not zh-tw matches the latter in language but
// not in territory, and is turned down.
bool CoversTexts(FcPattern* p) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) != FcResultMatch) return false;
    for (int i = 0; TEXT_LANGUAGES[i]; ++i)
        if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(TEXT_LANGUAGES[i])) != FcLangEqual) return false;
    return true;
}

// A pattern that does not say whether it has outlines counts as a bitmap font and is passed over.
bool Scalable(FcPattern* p) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

bool FileOf(FcPattern* p, FoundFont& out) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return false;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.path = reinterpret_cast<const char*>(file);
    out.face = index;
    out.family = FirstFamily(p);
    return true;
}

// What fontconfig itself makes of the file at `path` (is it a font at all,
// which family, does that face exist).
bool QueryFile(const std::string& path, int face, FoundFont& out) {
    int count = 0;
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), face, nullptr, &count);
    if (!p) return false;
    out.path = path;
    out.face = face;
    out.family = FirstFamily(p);
    FcPatternDestroy(p);
    return true;
}

}  // namespace

FoundFont FindFont(const FontSetting& s, const std::string& fontconfigFile) {
    FoundFont found;
    std::string notes;
    if (!s.path.empty()) {
        // The configured file is taken as it is, without checking its family or languages. If it
        // fails, `found` is still empty and the search goes on, with the reason kept in notes.
        if (QueryFile(s.path, s.face, found)) return found;
        notes = "the font file '" + s.path + "' (face " + std::to_string(s.face) + ") does not open; ";
    }

    FcConfig* config = nullptr;
    if (!fontconfigFile.empty()) {
        config = FcConfigCreate();
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontconfigFile.c_str()), FcTrue) ||
            !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            found.message = notes + "the font configuration '" + fontconfigFile + "' does not load";
            return found;
        }
    } else if (!(config = FcInitLoadConfigAndFonts())) {
        // A configuration of our own, destroyed below: fontconfig's default one
        // (FcInit) lives until FcFini and shows as a leak under the sanitizers.
        found.message = notes + "fontconfig does not start, so the font '" + s.family + "' cannot be found";
        return found;
    }

    Pattern want(FcPatternCreate());
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(s.family.c_str()));
    FcPatternAddBool(want.get(), FC_OUTLINE, FcTrue);
    // Ask with the game's first language, so a stand-in prefers fonts that have its script.
    FcPatternAddString(want.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Matching expects both substitutions to have run: the first applies the configuration's
    // rules, such as family aliases, and the second fills in properties still unset.
    FcConfigSubstitute(config, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());

    FcResult result;
    Pattern match(FcFontMatch(config, want.get(), &result));
    // FcFontMatch returns the nearest font even when the family is not installed, so the family
    // must be checked. FileOf comes last because it writes to `found`.
    if (match && HasFamily(match.get(), s.family) && Scalable(match.get()) && FileOf(match.get(), found)) {
        if (!notes.empty()) found.message = notes + "using '" + s.family + "' from " + found.path;
        if (config) FcConfigDestroy(config);
        return found;
    }

    std::string missing = notes + "the font '" + s.family + "' is not installed (Debian package " + s.package + ")";
    FcFontSet* sorted = FcFontSort(config, want.get(), FcFalse, nullptr, &result);
    bool standIn = false;
    for (int i = 0; sorted && i < sorted->nfont && !standIn; ++i) {
        // The prepared pattern is new and owned by p, while sorted->fonts stays with the set
        // destroyed below.
        Pattern p(FcFontRenderPrepare(config, want.get(), sorted->fonts[i]));
        standIn = p && Scalable(p.get()) && CoversTexts(p.get()) && FileOf(p.get(), found);
    }
    if (sorted) FcFontSetDestroy(sorted);
    if (config) FcConfigDestroy(config);
    if (standIn) {
        found.message = missing + "; drawing the texts in '" + found.family + "' (" + found.path + ") instead";
    } else {
        found = {};
        found.message = missing + ", and no installed font covers the game's languages";
    }
    return found;
}

}  // namespace host
