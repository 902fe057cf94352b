// The start opens in the language the player last chose, or in Simplified
// Chinese when none was chosen or the stored choice names no language.

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "flow/GameManager.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

TEST(StartLanguageTest, TheStoredChoiceOpensTheGameAndAnythingElseOpensSimplifiedChinese) {
    struct Row {
        const char* what;
        std::variant<std::monostate, int, std::string> stored;
        const char* opens;
        bool logged;  // a line says the stored value was left alone
    } rows[] = {
        {"nothing stored", std::monostate{}, "S_CHINESE", false},
        {"English", 0, "ENGLISH", false},
        {"Korean", 1, "KOREAN", false},
        {"Russian, the last", 10, "RUSSIAN", false},
        {"NONE, which names no language", 11, "S_CHINESE", true},
        {"a negative number", -1, "S_CHINESE", true},
        {"a language's name instead of its number", std::string("ENGLISH"), "S_CHINESE", true},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::filesystem::path dir = test::Scratch("language" + std::to_string(n++));
        {
            host::Prefs prefs((dir / "prefs.sqlite").string());
            if (const int* i = std::get_if<int>(&r.stored)) prefs.SetInt(GameManager::USER_LANGUAGE, *i);
            if (const std::string* s = std::get_if<std::string>(&r.stored))
                prefs.SetString(GameManager::USER_LANGUAGE, *s);
            prefs.Flush();
        }
        uint64_t linesBefore = host::LogLineCount();
        auto game = test::MakeGame({.dataDir = dir.string()});
        GameManager& gm = game->gm();
        EXPECT_EQ(gm.localization->CurrentLanguage(), r.opens);
        bool said = false;
        for (const std::string& line : host::RecentLogLines(host::LogLineCount() - linesBefore))
            said = said || line.find("UserLanguage") != std::string::npos;
        EXPECT_EQ(said, r.logged);
        // The language list marks the language the game opened in.
        gm.ShowUI(UIState::LANGUAGE);
        const auto& langs = host::Localization::LANGUAGES;
        for (size_t i = 0; i < gm.languageButtons.size(); ++i)
            EXPECT_EQ(gm.languageButtons[i]->interactable, langs[i] != r.opens) << langs[i];
        // What the player stored is theirs: the start leaves it as it was.
        if (const int* i = std::get_if<int>(&r.stored)) {
            EXPECT_EQ(game->prefs().GetInt(GameManager::USER_LANGUAGE, -99), *i);
        }
        if (const std::string* s = std::get_if<std::string>(&r.stored)) {
            EXPECT_EQ(game->prefs().GetString(GameManager::USER_LANGUAGE), *s);
        }
    }
}

}  // namespace
}  // namespace plimo
