// The whole game over damaged content: each file kind, damaged the way a
// play-tester found, leaves out only what it must and the game plays on.

#include <gtest/gtest.h>

#include <fstream>

#include "flow/GameManager.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A truncated ENGLISH.json used to leave the game with no language at all.
TEST(ContentDamageTest, ADamagedEnglishFileKeepsTheOtherTenLanguages) {
    std::string dir = test::CopyContent("damaged-english");
    std::string english = Read(dir + "/texts/ENGLISH.json");
    Write(dir + "/texts/ENGLISH.json", english.substr(0, english.size() / 2));
    host::LogCapture cap;
    auto game = test::MakeGame({.contentDir = dir});
    test::Frames(*game, 2);
    const host::Localization& loc = *game->gm().localization;
    EXPECT_TRUE(cap.Contains("ENGLISH.json: not valid JSON")) << cap.Text();
    EXPECT_EQ(loc.Languages().size(), host::Localization::LANGUAGES.size() - 1);
    EXPECT_FALSE(loc.HasLanguage("ENGLISH"));
    EXPECT_EQ(loc.CurrentLanguage(), "S_CHINESE");  // as every start opens
    EXPECT_NE(loc.Get("STAGE"), "STAGE");
}

}  // namespace
}  // namespace plimo
