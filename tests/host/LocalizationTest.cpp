// The shipped texts agree with English term for term and placeholder for
// placeholder, every character they use is in the game's font, and the
// fallbacks keep a gap in a translation (or a broken file) from emptying a
// button.

#include <gtest/gtest.h>

#include "support/TestWorld.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

#include "host/Fonts.h"
#include "host/Localization.h"
#include "host/Log.h"

using namespace host;

namespace {

const int SKIN_COUNT = 28;  // content/skins frog_00 ... frog_27

std::string ShippedDir() { return std::string(PLIMO_CONTENT_DIR) + "/texts"; }

// A fresh folder of language files for one test.
std::string WriteTexts(const char* name, const std::map<std::string, std::string>& files) {
    auto dir = plimo::test::Scratch(std::string("texts-") + name);
    for (auto& [language, body] : files) std::ofstream(dir / (language + ".json")) << body;
    return dir.string();
}

// The placeholder indices a text uses, found by formatting it with markers, so
// they are read exactly as the game will read them. A brace left over
// afterwards (a typo such as "{0" or "{O}") is reported as index -1; no text
// of ours means to show one.
std::set<int> Placeholders(const std::string& text) {
    std::vector<std::string> markers;
    for (int i = 0; i < 10; ++i) markers.push_back("\x01" + std::to_string(i) + "\x02");
    std::string out = FormatText(text, markers);
    std::set<int> found;
    for (int i = 0; i < 10; ++i)
        if (out.find(markers[i]) != std::string::npos) found.insert(i);
    std::string rest = out;
    for (auto& m : markers)
        for (size_t p; (p = rest.find(m)) != std::string::npos;) rest.erase(p, m.size());
    if (rest.find_first_of("{}") != std::string::npos) found.insert(-1);
    return found;
}

// Code points of a UTF-8 string; false at the first malformed sequence.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return false;
        char32_t cp = extra == 0 ? b : b & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(LocalizationTest, ShippedTextsMatchEnglishTermForTerm) {
    Localization loc;
    std::string error;
    ASSERT_TRUE(loc.Load(ShippedDir(), error)) << error;
    ASSERT_EQ(loc.Languages(), Localization::LANGUAGES);
    const Localization::Texts& english = *loc.TextsOf("ENGLISH");

    // What the language screen and the skin list ask for.
    for (const std::string& language : Localization::LANGUAGES)
        EXPECT_TRUE(english.contains("LANG_" + language)) << language;
    for (int i = 0; i < SKIN_COUNT; ++i) EXPECT_TRUE(english.contains("Skin_name_" + std::to_string(i))) << i;

    // Words a language really spells as English does. Terms allowed in every
    // language: OK, and each language's own name (LANG_*), which is the same
    // in every file so the player can find theirs whatever is showing.
    const std::map<std::string, std::set<std::string>> sameAsEnglish = {
        {"NO", {"SPANISH", "ITALIAN"}},
        {"SHOP", {"GERMAN"}},       // German games say "Shop"
        {"VIBRATION", {"GERMAN"}},  // the German word, as in phone settings
        {"Skin_name_3", {"FRENCH", "SPANISH", "PORTUGUESE", "GERMAN", "ITALIAN"}},  // Ninja
        {"Skin_name_5", {"FRENCH"}},                                                // Pirate
        {"Skin_name_7", {"FRENCH", "SPANISH", "PORTUGUESE", "GERMAN", "ITALIAN"}},  // Panda
        {"Skin_name_10", {"FRENCH"}},                                               // Robot
        {"Skin_name_13", {"GERMAN", "ITALIAN"}},                                    // Cowboy
        {"Skin_name_19", {"GERMAN"}},                                               // Tiger
        // Games in these languages write "MAX" for a maxed-out price.
        {"SKIN_RANDOM_MAX", {"FRENCH", "GERMAN", "ITALIAN", "JAPANESE", "KOREAN"}},
    };

    for (const std::string& language : Localization::LANGUAGES) {
        const Localization::Texts& texts = *loc.TextsOf(language);
        for (auto& [term, text] : english)
            if (!texts.contains(term)) ADD_FAILURE() << language << " lacks " << term;
        for (auto& [term, text] : texts) {
            auto en = english.find(term);
            if (en == english.end()) {
                ADD_FAILURE() << language << " has " << term << ", which English has not";
                continue;
            }
            EXPECT_FALSE(text.empty()) << language << " " << term;
            EXPECT_EQ(Placeholders(text), Placeholders(en->second)) << language << " " << term << ": " << text;
            if (term.starts_with("LANG_")) {
                EXPECT_EQ(text, en->second) << language << " " << term;
                continue;
            }
            if (language == "ENGLISH" || term == "OK") continue;
            auto allowed = sameAsEnglish.find(term);
            bool mayMatch = allowed != sameAsEnglish.end() && allowed->second.contains(language);
            if (!mayMatch) {
                EXPECT_NE(text, en->second) << language << " " << term << " is still English";
            }
        }
    }
}

TEST(LocalizationTest, EveryCharacterIsInTheGameFont) {
    Localization loc;
    std::string error;
    ASSERT_TRUE(loc.Load(ShippedDir(), error)) << error;
    // The font the game finds from its setting, as it starts.
    FontSetting setting = LoadFontSetting(std::string(PLIMO_CONTENT_DIR) + "/fonts.json");
    FoundFont found = FindFont(setting);
    ASSERT_EQ(found.family, setting.family) << found.message << " (scripts/setup.sh installs " << setting.package << ")";
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFontIndex(found.path.c_str(), 24, found.face);
    ASSERT_NE(font, nullptr) << found.path << ": " << TTF_GetError();
    for (const std::string& language : loc.Languages()) {
        for (auto& [term, text] : *loc.TextsOf(language)) {
            std::vector<char32_t> cps;
            if (!DecodeUtf8(text, cps)) {
                ADD_FAILURE() << language << " " << term << " is not valid UTF-8";
                continue;
            }
            // The font is a CJK one: it draws typographic punctuation (’ … —)
            // a full em wide, which opens a gap in the middle of a Latin or
            // Cyrillic sentence ("jusqu’ à"). Those languages use the plain marks.
            bool spacedScript = language != "JAPANESE" && language != "KOREAN" && language != "S_CHINESE" &&
                                language != "T_CHINESE";
            for (char32_t cp : cps) {
                if (cp == '\n') continue;  // a line break, not a glyph
                if (!TTF_GlyphIsProvided32(font, cp)) {
                    ADD_FAILURE() << language << " " << term << ": " << Hex(cp) << " is not in the font";
                    continue;
                }
                int advance = 0;
                if (spacedScript && cp >= 0x2000 && cp <= 0x206F &&
                    TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) == 0 && advance >= 20)
                    ADD_FAILURE() << language << " " << term << ": " << Hex(cp) << " is drawn a full em wide";
            }
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(LocalizationTest, MissingTextsFallBackToEnglishThenToTheTerm) {
    std::string dir = WriteTexts("fallback", {
        {"ENGLISH", R"({"PLAY": "Play", "SHOP": "Shop", "LIVES_LEFT": "{0} lives left"})"},
        {"FRENCH", R"({"PLAY": "Jouer", "LIVES_LEFT": "Encore {0} vies", "FR_ONLY": "Seulement ici"})"},
    });
    Localization loc;
    std::string error;
    ASSERT_TRUE(loc.Load(dir, error)) << error;
    LogCapture cap;

    struct Row {
        const char* language;
        const char* term;
        const char* expected;
    };
    const Row rows[] = {
        {"ENGLISH", "PLAY", "Play"},
        {"FRENCH", "PLAY", "Jouer"},
        {"FRENCH", "SHOP", "Shop"},              // not translated yet: English
        {"FRENCH", "COINS", "COINS"},            // nowhere: the term itself
        {"FRENCH", "FR_ONLY", "Seulement ici"},  // a term only French has still shows
        {"ENGLISH", "FR_ONLY", "FR_ONLY"},       // but is no fallback for English
        {"ENGLISH", "", ""},
    };
    for (const Row& r : rows) {
        loc.SetCurrentLanguage(r.language);
        EXPECT_EQ(loc.Get(r.term), r.expected) << r.language << " " << r.term;
    }

    loc.SetCurrentLanguage("FRENCH");
    EXPECT_EQ(loc.Format("LIVES_LEFT", 3), "Encore 3 vies");

    // A gap is drawn every frame; the log hears about it once.
    for (int i = 0; i < 3; ++i) loc.Get("SHOP");
    EXPECT_TRUE(cap.Contains("'SHOP' in FRENCH"));
    EXPECT_TRUE(cap.Contains("'COINS' in ENGLISH"));
    EXPECT_EQ(cap.Text().find("SHOP"), cap.Text().rfind("SHOP")) << cap.Text();
}

TEST(LocalizationTest, AnUnknownLanguageKeepsTheCurrentOne) {
    std::string dir = WriteTexts("unknown", {
        {"ENGLISH", R"({"PLAY": "Play"})"},
        {"FRENCH", R"({"PLAY": "Jouer"})"},
    });
    Localization loc;
    std::string error;
    ASSERT_TRUE(loc.Load(dir, error)) << error;
    std::vector<std::string> seen;
    loc.Language().Subscribe([&](const std::string& l) { seen.push_back(l); });

    loc.SetCurrentLanguage("FRENCH");
    LogCapture cap;
    loc.SetCurrentLanguage("KLINGON");
    loc.SetCurrentLanguage("GERMAN");  // a language the game has, but whose file is not here
    loc.SetCurrentLanguage("FRENCH");  // no change: nobody is told
    EXPECT_EQ(loc.CurrentLanguage(), "FRENCH");
    EXPECT_EQ(loc.Get("PLAY"), "Jouer");
    EXPECT_TRUE(cap.Contains("KLINGON"));
    EXPECT_TRUE(cap.Contains("GERMAN"));
    EXPECT_EQ(seen, (std::vector<std::string>{"ENGLISH", "FRENCH"}));
}

TEST(LocalizationTest, FormatFillsPlaceholdersTheWayTheTextsAreWritten) {
    struct Row {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    const Row rows[] = {
        {"{0} lives left", {"3"}, "3 lives left"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{0}층", {"12"}, "12층"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"{1} left", {"a"}, "{1} left"},  // no such argument: stays as written
        {"{0}", {}, "{0}"},
        {"{{0}}", {"a"}, "{0}"},  // doubled braces are literal
        {"{{{0}}}", {"a"}, "{a}"},
        {"a } b { c", {"x"}, "a } b { c"},
        {"{x} {0", {"a"}, "{x} {0"},
        {"{-1}", {"a"}, "{-1}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"{0}", {"{1}"}, "{1}"},  // an argument is not expanded again
        {"", {"a"}, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(FormatText(r.pattern, r.args), r.expected) << r.pattern;
}

TEST(LocalizationTest, ABrokenFileLeavesOutOnlyItsLanguage) {
    std::string dir = WriteTexts("broken", {
        {"ENGLISH", R"({"PLAY": "Play", "COINS": "Coins"})"},
        {"KOREAN", R"({"PLAY": "플레이", )"},
        {"JAPANESE", R"(["プレイ"])"},
        {"FRENCH", R"({"PLAY": "Jouer", "COINS": 5})"},
        {"SPANISH", R"({"PLAY": "Jugar"})"},
    });
    Localization loc;
    std::string error;
    LogCapture cap;
    ASSERT_TRUE(loc.Load(dir, error)) << error;
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"ENGLISH", "FRENCH", "SPANISH"}));
    EXPECT_TRUE(cap.Contains("KOREAN.json: not valid JSON (at line 1")) << cap.Text();
    EXPECT_TRUE(cap.Contains("JAPANESE.json: must hold one object")) << cap.Text();
    EXPECT_TRUE(cap.Contains("GERMAN.json: cannot be read")) << cap.Text();
    // A bad entry costs only that term.
    EXPECT_TRUE(cap.Contains("FRENCH.json: COINS: must be a string, not number")) << cap.Text();
    loc.SetCurrentLanguage("FRENCH");
    EXPECT_EQ(loc.Get("PLAY"), "Jouer");
    EXPECT_EQ(loc.Get("COINS"), "Coins");

    // A language that failed to load cannot stay current.
    Localization reloaded;
    ASSERT_TRUE(reloaded.Load(dir, error));
    reloaded.SetCurrentLanguage("FRENCH");
    std::string noFrench = WriteTexts("nofrench", {{"ENGLISH", R"({"PLAY": "Play"})"}});
    ASSERT_TRUE(reloaded.Load(noFrench, error));
    EXPECT_EQ(reloaded.CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(reloaded.Get("PLAY"), "Play");
}

// A damaged English file used to drop every language. Now the others load,
// and a term missing from one of them (or of the wrong type in it) shows as
// the term, as it would with English missing it too.
TEST(LocalizationTest, ADamagedEnglishFileLeavesEveryOtherLanguage) {
    for (const char* english : std::initializer_list<const char*>{"{\"PLAY\": ", "[\"Play\"]", nullptr}) {
        SCOPED_TRACE(english ? english : "no English file");
        std::map<std::string, std::string> files = {
            {"FRENCH", R"({"PLAY": "Jouer", "COINS": 5})"},
            {"SPANISH", R"({"PLAY": "Jugar", "COINS": "Monedas"})"},
        };
        if (english) files["ENGLISH"] = english;
        Localization loc;
        std::string error;
        LogCapture cap;
        ASSERT_TRUE(loc.Load(WriteTexts("badenglish", files), error)) << error;
        EXPECT_TRUE(cap.Contains("ENGLISH.json: ")) << cap.Text();
        EXPECT_TRUE(cap.Contains("; ENGLISH is left out.")) << cap.Text();
        EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"FRENCH", "SPANISH"}));
        EXPECT_EQ(loc.CurrentLanguage(), "FRENCH");  // English cannot be current
        EXPECT_EQ(loc.Get("PLAY"), "Jouer");
        EXPECT_EQ(loc.Get("COINS"), "COINS");
        loc.SetCurrentLanguage("SPANISH");
        EXPECT_EQ(loc.Get("COINS"), "Monedas");
        loc.SetCurrentLanguage("ENGLISH");
        EXPECT_EQ(loc.CurrentLanguage(), "SPANISH");
    }
}

TEST(LocalizationTest, WithoutAnyLanguageTheLoadFails) {
    Localization loc;
    std::string error;
    EXPECT_FALSE(loc.Load(WriteTexts("nolanguage", {{"FRENCH", "{\"PLAY\": }"}}), error));
    EXPECT_NE(error.find("no language could be read"), std::string::npos) << error;
    EXPECT_NE(error.find("ENGLISH.json: cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(loc.Languages().empty());
    EXPECT_EQ(loc.Get("PLAY"), "PLAY");
}

}  // namespace
