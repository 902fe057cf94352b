// The debug console: how a log line is cut into rows, the F12 key, the
// newest line at the bottom and rows left alone while nothing is logged, and
// touches passing through it to the game's buttons.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "flow/DebugConsole.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using Rows = std::vector<std::string>;

// Continuation rows start with two spaces that count towards the width, so at 20 columns they hold
// 18 columns of text.
TEST(DebugConsoleTest, ALongLineContinuesOnIndentedRowsBetweenWordsWhereItCan) {
    struct Case {
        const char* what;
        std::string line;
        int columns;
        Rows rows;
    };
    const std::string cjk = "\xE5\x8A\xA0\xE8\xBD\xBD";  // two characters, two columns each
    // The 45 x's split as 20, 18 and 7. With the wide characters, 15 c's and two of them fill 19
    // columns; a third would need 21, so it moves down whole. After "ab " the row is filled with
    // 17 y's, because breaking at that space would leave it nearly empty.
    const std::vector<Case> cases = {
        {"fits", "Sounds: 23 clips", 20, {"Sounds: 23 clips"}},
        {"exactly fits", std::string(20, 'a'), 20, {std::string(20, 'a')}},
        {"between words", "Sounds: synthesised 23 clips in 22 ms", 20, {"Sounds: synthesised", "  23 clips in 22 ms"}},
        {"at a space just past the row", "Remote configuration fetch", 20, {"Remote configuration", "  fetch"}},
        {"a word longer than a row", std::string(45, 'x'), 20,
         {std::string(20, 'x'), "  " + std::string(18, 'x'), "  " + std::string(7, 'x')}},
        {"a space too early to break at", "ab " + std::string(30, 'y'), 20,
         {"ab " + std::string(17, 'y'), "  " + std::string(13, 'y')}},
        {"wide characters take two columns and are never split", std::string(15, 'c') + cjk + cjk, 20,
         {std::string(15, 'c') + cjk, "  " + cjk}},
        {"control characters show as spaces", "a\tb\nc\x7F" "d", 20, {"a b c d"}},
        {"a broken sequence shows as '?' and hides no newline", "ok \xE5\n\x41 \x80 \xE5\x8A", 20,
         {"ok ? A ? ??"}},
        {"empty", "", 20, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugConsole::Wrap(c.line, c.columns), c.rows) << c.what;
}

// The console reference is bound from the game, so game must stay declared before it: members are
// initialised in declaration order.
struct DebugConsoleGame : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    DebugConsole& console = game->console();
    void SetUp() override { test::Frames(*game, 2); }
    // The key is only queued here; the frame that follows is what handles it.
    void F12() {
        game->engine().input.QueueConsoleKey();
        test::Frames(*game, 1);
    }
};

TEST_F(DebugConsoleGame, F12ShowsTheNewestLinesAtTheBottomAndHidesThem) {
    EXPECT_FALSE(console.Shown());
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(game->Dump()["console"], (nlohmann::json{{"shown", false}, {"lines", 0}}));
    F12();
    ASSERT_TRUE(console.Shown());
    ASSERT_TRUE(console.panel->ActiveInHierarchy());
    host::Log("console test: first");
    host::Log("console test: second");
    // The rows take up logged lines during a frame, so one must pass before they are read.
    test::Frames(*game, 1);
    ASSERT_GE(console.rows.size(), 2u);
    // Rows run from top to bottom, so the last holds the newest line and the one before it the
    // line logged just earlier.
    EXPECT_EQ(console.rows[console.rows.size() - 2]->text, "console test: first");
    EXPECT_EQ(console.rows.back()->text, "console test: second");
    EXPECT_EQ(console.rows.back()->color, DebugConsole::NEWEST);
    EXPECT_EQ(console.rows[console.rows.size() - 2]->color, DebugConsole::OLDER);
    nlohmann::json d = game->Dump()["console"];
    EXPECT_EQ(d["shown"], true);
    EXPECT_EQ(d["lines"].get<int>(), console.LinesShown());
    // Only a lower bound, as lines logged before the two test lines may be shown too.
    EXPECT_GE(console.LinesShown(), 2);
    F12();
    EXPECT_FALSE(console.Shown());
    EXPECT_FALSE(console.panel->ActiveInHierarchy());
    // A hidden console reports no lines, although it had at least two while shown.
    EXPECT_EQ(game->Dump()["console"]["lines"], 0);
}

TEST_F(DebugConsoleGame, QuietFramesLeaveTheRowsAsTheyAre) {
    console.SetShown(true);
    // A mark only a refill would replace: the frames at the menu log nothing.
    console.rows.front()->text = "(mark)";
    test::Frames(*game, 30);
    EXPECT_EQ(console.rows.front()->text, "(mark)");
    // One line more than there are rows: with N rows, fillers 0 to N are logged, filler 0 is
    // pushed out and filler 1 ends at the top. This needs each filler to fit on a single row.
    for (size_t i = 0; i < console.rows.size() + 1; ++i) host::Log("console test: filler ", i);
    test::Frames(*game, 1);
    EXPECT_NE(console.rows.front()->text, "(mark)");
    EXPECT_EQ(console.rows.front()->text, "console test: filler 1");
    EXPECT_EQ(console.LinesShown(), static_cast<int>(console.rows.size()));
}

TEST_F(DebugConsoleGame, ATapOnAButtonUnderTheConsoleReachesTheButton) {
    console.SetShown(true);
    host::ui::Button* options = game->FindClickableButton("options");
    ASSERT_NE(options, nullptr);
    host::Vec2 at = options->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
    // The tap point must lie under the console, or the test would pass without showing that
    // touches go through the panel.
    ASSERT_TRUE(console.panel->GetComponent<host::ui::RectTransform>()->ScreenRect().Contains(at))
        << "the options button is no longer under the console; pick another";
    test::Press(*game, at);
    test::Release(*game);
    test::Frames(*game, 2);
    // The options screen opening shows that the button itself got the tap, with the console still
    // up.
    EXPECT_EQ(game->gm().CurrUIState(), UIState::OPTION);
}

}  // namespace
}  // namespace plimo
