// The rating prompt: the configuration's wording read whole or refused whole,
// and in a whole game when the prompt shows (the interval of stage starts,
// endless starts not counted, the day's allowance, a rating done), which of
// a document's prompts a day shows, a damaged document costing nothing, and
// a rating paid once however often the store reports it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "flow/RateDocument.h"
#include "flow/RateModify.h"
#include "flow/TimeController.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Utf8.h"
#include "services/NativePopupManager.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

// Two prompts, in document order "first" then "second".
const char* TWO_PROMPTS =
    "text:first\\nprompt\n"
    "btn_text:Rate-Later\n"
    "reward:50\n"
    "single_btn:0\n"
    "text:second\n"
    "btn_text:Go-No\n"
    "reward:20\n"
    "single_btn:2\n";

// Each row runs Parse and then Prompt on the same document, so a refusal can come from a bad line
// anywhere or from the index asked for. The index counts prompts from the end: of two, index 0 is
// the second and index 1 the first. An index past the start settles on the first prompt written,
// as 5 does with three texts, giving "t0" and its reward of 1.
TEST(RateDocumentTest, ReadsAPromptOrRefusesTheWholeDocument) {
    // `want` is compared when `ok` is true. Otherwise `why` has to be a piece of the reason given,
    // so it needs some text: an empty one would be found in whatever came back.
    struct Case {
        const char* what;
        const char* doc;
        int index;
        bool ok;
        RatePrompt want;     // when ok
        const char* why;     // when not: part of the reason
    } cases[] = {
        {"one prompt", "text:Rate us?\nbtn_text:Yes-No\nreward:30\nsingle_btn:0", 0, true, {"Rate us?", "Yes", "No", 30}, ""},
        {"a final line feed is the file's ending", "text:a\nbtn_text:x-y\nreward:1\nsingle_btn:0\n", 0, true, {"a", "x", "y", 1}, ""},
        {"lines saved with carriage returns", "text:a\r\nbtn_text:x-y\r\nreward:1\r\nsingle_btn:0\r\n", 0, true, {"a", "x", "y", 1}, ""},
        {"backslash n breaks the line", "text:one\\ntwo\\n\nbtn_text:x-y\nreward:0\nsingle_btn:0", 0, true, {"one\ntwo\n", "x", "y", 0}, ""},
        {"the value keeps its later colons", "text:Time: now\nbtn_text:x-y\nreward:0\nsingle_btn:0", 0, true, {"Time: now", "x", "y", 0}, ""},
        {"index 1 is the first prompt in the document", TWO_PROMPTS, 1, true, {"first\nprompt", "Rate", "Later", 50}, ""},
        {"index 0 is the last one, single_btn 2 hides btn1", TWO_PROMPTS, 0, true, {"second", "Go", "", 20}, ""},
        {"single_btn 1 hides btn0", "text:a\nbtn_text:x-y\nreward:5\nsingle_btn:1", 0, true, {"a", "", "y", 5}, ""},
        {"a third label is not read", "text:a\nbtn_text:x-y-z\nreward:5\nsingle_btn:0", 0, true, {"a", "x", "y", 5}, ""},
        {"a negative reward pays nothing", "text:a\nbtn_text:x-y\nreward:-40\nsingle_btn:0", 0, true, {"a", "x", "y", 0}, ""},
        {"a reward that is no number pays nothing", "text:a\nbtn_text:x-y\nreward:lots\nsingle_btn:0", 0, true, {"a", "x", "y", 0}, ""},
        {"other tags are ignored", "title:x\ntext:a\nbtn_text:x-y\nreward:1\nsingle_btn:0", 0, true, {"a", "x", "y", 1}, ""},
        {"an index beyond the texts takes the last",
         "text:t0\ntext:t1\ntext:t2\nbtn_text:a-b\nbtn_text:a-b\nbtn_text:a-b\nreward:1\nreward:2\nreward:3\n"
         "single_btn:0\nsingle_btn:0\nsingle_btn:0",
         5, true, {"t0", "a", "b", 1}, ""},
        {"a line without a colon", "text:a\nbtn_text:x-y\nreward 1\nsingle_btn:0", 0, false, {}, "line 3 has no colon"},
        {"an empty line inside", "text:a\n\nbtn_text:x-y\nreward:1\nsingle_btn:0", 0, false, {}, "line 2 is empty"},
        {"two final line feeds leave an empty line", "text:a\nbtn_text:x-y\nreward:1\nsingle_btn:0\n\n", 0, false, {}, "line 5 is empty"},
        {"no document (\"0\")", "0", 0, false, {}, "line 1 has no colon"},
        {"labels without a hyphen", "text:a\nbtn_text:Rate\nreward:1\nsingle_btn:0", 0, false, {}, "hyphen"},
        {"a bad label line of another prompt", "text:a\nbtn_text:x-y\nbtn_text:xy\nreward:1\nsingle_btn:0", 0, false, {}, "line 3"},
        {"single_btn not a number", "text:a\nbtn_text:x-y\nreward:1\nsingle_btn:two", 0, false, {}, "not a whole number"},
        {"single_btn half a number", "text:a\nbtn_text:x-y\nreward:1\nsingle_btn:1x", 0, false, {}, "not a whole number"},
        {"too few labels for the index", "text:a\ntext:b\nbtn_text:x-y\nreward:1\nreward:2\nsingle_btn:0\nsingle_btn:0", 1,
         false, {}, "btn_text"},
        {"too few rewards", "text:a\nbtn_text:x-y\nsingle_btn:0", 0, false, {}, "reward"},
        {"too few markers", "text:a\nbtn_text:x-y\nreward:1", 0, false, {}, "single_btn"},
        {"no text", "btn_text:x-y\nreward:1\nsingle_btn:0", 0, false, {}, "no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateDocument doc;
        RatePrompt p;
        std::string why;
        // The && keeps Prompt from running on a document that Parse refused. `why` then holds the
        // reason of whichever step failed, and one check below serves both.
        bool ok = RateDocument::Parse(c.doc, doc, why) && doc.Prompt(c.index, p, why);
        ASSERT_EQ(ok, c.ok) << why;
        if (ok) {
            EXPECT_EQ(p.text, c.want.text);
            EXPECT_EQ(p.btn0, c.want.btn0);
            EXPECT_EQ(p.btn1, c.want.btn1);
            EXPECT_EQ(p.reward, c.want.reward);
        } else {
            // Only a piece of the reason is matched, which lets the wording change as long as the
            // line number or the tag's name stays in it.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// A missing language is no failure here: Prompt still succeeds, hands back the document's own
// words and reports through two flags whether the text and the labels are in the language asked
// for. Without a `lang:` line the document counts as S_CHINESE.
TEST(RateDocumentTest, APromptInTheReadersLanguageTakesThatLanguagesLinesOrSaysItHasNone) {
    // Two prompts in Chinese; German for both, English for the first only.
    const char* doc =
        "text:喜欢吗\n"
        "text@GERMAN:Gefällt's dir?\n"
        "text@ENGLISH:Like it?\n"
        "btn_text:好评-再说\n"
        "btn_text@GERMAN:Ja-Später\n"
        "btn_text@ENGLISH:Yes-Later\n"
        "reward:50\n"
        "single_btn:0\n"
        "text:再来\n"
        "text@GERMAN:Nochmal?\n"
        "btn_text:好评-再说\n"
        "btn_text@GERMAN:Gern-Nein\n"
        "reward:20\n"
        "single_btn:2\n";
    // `want` ends with textInLanguage and labelsInLanguage. The two are separate because a prompt
    // may have only its labels translated, as in "labels only", which expects false and then true.
    struct Case {
        const char* what;
        const char* doc;
        int index;
        const char* language;
        RatePrompt want;
    } cases[] = {
        {"the document's own language", doc, 1, "S_CHINESE", {"喜欢吗", "好评", "再说", 50, true, true}},
        {"a language it carries", doc, 1, "GERMAN", {"Gefällt's dir?", "Ja", "Später", 50, true, true}},
        {"counted from the end like the others, single_btn kept", doc, 0, "GERMAN", {"Nochmal?", "Gern", "", 20, true, true}},
        {"a prompt the language has no line for", doc, 0, "ENGLISH", {"再来", "好评", "", 20, false, false}},
        {"a language it does not carry", doc, 1, "RUSSIAN", {"喜欢吗", "好评", "再说", 50, false, false}},
        {"another Chinese is another language", doc, 1, "T_CHINESE", {"喜欢吗", "好评", "再说", 50, false, false}},
        {"a document written in English says so", "lang:ENGLISH\ntext:Like it?\nbtn_text:Yes-No\nreward:5\nsingle_btn:0", 0,
         "ENGLISH", {"Like it?", "Yes", "No", 5, true, true}},
        {"and is not Chinese then", "lang:ENGLISH\ntext:Like it?\nbtn_text:Yes-No\nreward:5\nsingle_btn:0", 0, "S_CHINESE",
         {"Like it?", "Yes", "No", 5, false, false}},
        {"labels only", "text:a\nbtn_text:x-y\nbtn_text@ENGLISH:Rate-Later\nreward:1\nsingle_btn:1", 0, "ENGLISH",
         {"a", "", "Later", 1, false, true}},
        {"a language's empty label hides nothing: no labels from it",
         "text:a\nbtn_text:x-y\nbtn_text@ENGLISH:Rate-\nreward:1\nsingle_btn:0", 0, "ENGLISH", {"a", "x", "y", 1, false, false}},
        {"unless the prompt hides that button", "text:a\nbtn_text:x-y\nbtn_text@ENGLISH:Rate-\nreward:1\nsingle_btn:2", 0,
         "ENGLISH", {"a", "Rate", "", 1, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateDocument d;
        RatePrompt p;
        std::string why;
        // Asserted for every row, since falling back to the document's own words must not be
        // reported as a refusal. `why` is printed if it is.
        ASSERT_TRUE(RateDocument::Parse(c.doc, d, why) && d.Prompt(c.index, c.language, p, why)) << why;
        EXPECT_EQ(p.text, c.want.text);
        EXPECT_EQ(p.btn0, c.want.btn0);
        EXPECT_EQ(p.btn1, c.want.btn1);
        EXPECT_EQ(p.reward, c.want.reward);
        EXPECT_EQ(p.textInLanguage, c.want.textInLanguage);
        // Labels are taken from a language as a pair or not at all. `Rate-` with single_btn 0
        // would leave btn1 blank, so both come from the document as x and y; with single_btn 2
        // that button is hidden anyway, and "Rate" is accepted.
        EXPECT_EQ(p.labelsInLanguage, c.want.labelsInLanguage);
    }
    // A language's labels are checked like the document's own.
    RateDocument d;
    std::string why;
    // No Prompt call is needed for this refusal: Parse turns the document down for a German label
    // line without a hyphen, whatever language the reader uses.
    EXPECT_FALSE(RateDocument::Parse("text:a\nbtn_text:x-y\nbtn_text@GERMAN:Ja\nreward:1\nsingle_btn:0", d, why));
    EXPECT_NE(why.find("hyphen"), std::string::npos) << why;
}

// A whole game with a configuration of its own and a way to start stages.
struct RatePromptTest : ::testing::Test {
    // Tests that loop over cases replace this game with a new one, so the helpers below reach
    // everything through `game` on each call. A reference or pointer kept from an earlier case
    // would outlive its owner.
    std::unique_ptr<Game> game = test::MakeGame();
    // Goes up with each Start, endless ones included, and is not reset when the game is replaced.
    // Each Start thus selects a stage not used before; selecting the same one again would keep its
    // layout and not count as a new start.
    int nextStage = 20;

    // A test that makes its own game has to repeat these two frames, because SetUp runs once,
    // before the test body.
    void SetUp() override { Frames(*game, 2); }
    // Wraps `info` in the envelope ReadDocument expects. A damaged "rrr" still passes here, as it
    // is plain text at this level; the damage comes out when a prompt is due. A failed ASSERT
    // leaves this helper only, not the test that called it.
    void Configure(const nlohmann::json& info) {
        ASSERT_TRUE(game->vosk().ReadDocument(nlohmann::json{{"errno", 100}, {"info", info}}.dump()));
    }
    void Configure(int interval, const std::string& rrr) { Configure({{"rate_interval", interval}, {"rrr", rrr}}); }
    // Returns the current game's live counter and not a copy: Set on it changes what the next
    // start may spend, and Value reads what is left.
    host::Observable<int>& Allowance() {
        return game->engine().ctx.slots.Get<TimeController>()->GetIntDailyRefresh(TimeCtrlKey::EveryDayRateCount);
    }
    // Null as long as the RATE screen has not been built, which is the case throughout when the
    // interval switches the prompt off.
    RateModify* Rate() {
        host::Object* screen = game->gm().toggleUI[static_cast<int>(UIState::RATE)];
        return screen ? screen->GetComponent<RateModify>() : nullptr;
    }
    bool Showing() { return Rate() && Rate()->Showing(); }
    // A new stage set up, as the stage select or a clear does; true when the prompt opened.
    bool Start(bool endless = false) {
        // The mode, and for endless its stage, must be in place before READY, the state change
        // that sets up the stage and counts the start. The frame afterwards lets the prompt open
        // before Showing is asked.
        game->gm().SetEndlessMode(endless);
        if (endless) game->gm().SetEndlessStage(GameManager::ENDLESS_FIRST_STAGE);
        game->gm().SetSelectedStage(nextStage++);
        game->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 1);
        return Showing();
    }
    // The same, and a prompt that opened is closed again.
    bool StageStart(bool endless = false) {
        bool shown = Start(endless);
        // Without the close, the prompt would still be up at the next start and Showing would
        // report the old one as new.
        if (shown) Rate()->btnClose->Click();
        return shown;
    }
    // The starts (1-based) at which the prompt showed, of `n`.
    std::vector<int> ShownAt(int n) {
        // With an interval of 3 and seven starts this gives {3, 6}: the count begins again after
        // each showing, and the seventh start is only the first of the next round.
        std::vector<int> at;
        for (int i = 1; i <= n; ++i)
            if (StageStart()) at.push_back(i);
        return at;
    }
    // Plays the store's part by sending the message that the native side would, addressed by
    // object name and receiver. The frame lets the game act on it before the test looks.
    void Report() {
        game->engine().native.SendMessage(VoskSDK::OBJECT_NAME, VoskSDK::APPRAISE_RECEIVER, "");
        Frames(*game, 1);
    }
    std::string DialogMessage() {
        const EditorPopup* p = game->popups().Showing();
        return p ? p->Message() : std::string("(none)");
    }
};

// With a single prompt, whatever index the allowance leads to gives this one, so tests that are
// not about the choice of prompt can set any allowance.
const std::string ONE_PROMPT = "text:Like it?\nbtn_text:Rate-Later\nreward:50\nsingle_btn:0";

// Both limits are crossed in the table. Interval 3 with allowance 5 is bound by the interval and
// shows at 3 and 6; interval 1 with allowance 2 is due at each start but stops after the second.
TEST_F(RatePromptTest, ShowsEveryIntervalOfStageStartsWhileTheAllowanceLasts) {
    struct Case {
        nlohmann::json interval;  // null: the key is missing
        int allowance;
        std::vector<int> shownAt;
    } cases[] = {
        {3, 5, {3, 6}},
        {1, 2, {1, 2}},  // the day's allowance runs out
        {2, 0, {}},
        {0, 5, {}},
        {-2, 5, {}},
        {nullptr, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval.dump());
        // The count of starts and the day's allowance live in the game, so each case needs a new
        // one or the cases would add up.
        game = test::MakeGame();
        Frames(*game, 2);
        nlohmann::json info = {{"rrr", ONE_PROMPT}};
        // A null interval leaves the key out altogether instead of writing a JSON null, which
        // would be a different input.
        if (!c.interval.is_null()) info["rate_interval"] = c.interval;
        Configure(info);
        Allowance().Set(c.allowance);
        EXPECT_EQ(ShownAt(7), c.shownAt);
        // Switched off, the prompt's screen is never even drawn.
        const bool on = c.interval.is_number() && c.interval.get<int>() > 0;
        // Being switched on is a matter of the interval alone: the case {2, 0} never shows a
        // prompt for want of allowance, yet its screen is built.
        EXPECT_EQ(game->ScreenBuilt(UIState::RATE), on);
    }
}

// The count should go 1, 1 (retry), 1, 1 (endless), 2, 3. If the retry or either endless start
// were counted too, the prompt would open by the second stage-mode start at the latest, and one of
// the EXPECT_FALSE lines would catch it.
TEST_F(RatePromptTest, EndlessStartsAndReplaysAreNotCounted) {
    Configure(3, ONE_PROMPT);
    Allowance().Set(5);
    EXPECT_FALSE(StageStart());
    // The same stage again (a retry) keeps its layout: no new start.
    game->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
    Frames(*game, 1);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(StageStart(true));
    EXPECT_FALSE(StageStart(true));
    EXPECT_FALSE(StageStart());
    EXPECT_TRUE(StageStart()) << "the third stage-mode start";
}

// The allowance left after the spending picks the prompt, counted from the end. Starting from 2,
// the first start leaves 1 and shows "first"; the second leaves 0 and shows "second".
TEST_F(RatePromptTest, TheDaysPromptsComeFromTheEndOfTheDocument) {
    Configure(1, TWO_PROMPTS);
    Allowance().Set(2);
    // Start and not StageStart, so that the prompt stays open while its contents are read. It is
    // an ASSERT because the lines below use Rate() without a null check.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Rate()->contentText->text, "first\nprompt");
    EXPECT_EQ(Rate()->btn0Text->text, "Rate");
    EXPECT_EQ(Rate()->btn1Text->text, "Later");
    EXPECT_TRUE(Rate()->btn1->object().ActiveSelf());
    EXPECT_EQ(Rate()->currentReward, 50);
    EXPECT_EQ(Allowance().Value(), 1);
    Rate()->btnClose->Click();
    Frames(*game, 1);
    EXPECT_EQ(game->gm().CurrUIState(), UIState::INGAME);

    ASSERT_TRUE(Start());
    // The second start shows the document's last prompt, with one button.
    EXPECT_EQ(Allowance().Value(), 0);
    EXPECT_EQ(Rate()->contentText->text, "second");
    EXPECT_FALSE(Rate()->btn1->object().ActiveSelf());
    EXPECT_EQ(Rate()->currentReward, 20);
}

// Damage must cost the player neither the stage nor a prompt of the day. Each document is tried in
// its own game, then replaced by a good one in that same game to show that nothing stayed blocked.
TEST_F(RatePromptTest, ADamagedDocumentShowsNothingSpendsNothingAndTheStageIsBuilt) {
    const char* damaged[] = {
        "0",
        "text:a\nbtn_text:x-y\nreward 1\nsingle_btn:0",
        "text:a\nbtn_text:xy\nreward:1\nsingle_btn:0",
        "text:a\nbtn_text:x-y\nreward:1",
        "text:a\nbtn_text:x-y\nreward:1\nsingle_btn:one",
    };
    for (const char* doc : damaged) {
        SCOPED_TRACE(doc);
        game = test::MakeGame();
        Frames(*game, 2);
        Configure(1, doc);
        Allowance().Set(1);
        // Opened after Configure, so the lines found below were written by the stage start itself.
        host::LogCapture cap;
        EXPECT_FALSE(StageStart());
        EXPECT_TRUE(cap.Contains("Rating prompt: the configuration's \"rrr\" cannot be shown")) << cap.Text();
        EXPECT_TRUE(cap.Contains("nothing spent")) << cap.Text();
        EXPECT_EQ(Allowance().Value(), 1);
        ASSERT_NE(Rate(), nullptr);
        // The start was counted but the count was not set back, as a showing would have done. The
        // prompt therefore stays due, and the next start can show it.
        EXPECT_EQ(Rate()->executeCount, 1) << "the count is not reset";
        EXPECT_EQ(game->gm().playerState(), PlayerState::READY);
        EXPECT_EQ(game->gm().CurrUIState(), UIState::INGAME);
        EXPECT_FALSE(game->gm().PlacedPatterns().empty()) << "the stage was built";
        EXPECT_NE(game->gm().GoalLine(), nullptr);
        // Mended, the next start shows it.
        Configure(1, ONE_PROMPT);
        EXPECT_TRUE(StageStart());
        EXPECT_EQ(Allowance().Value(), 0);
    }
}

// The two bars are tried one at a time, with an interval and allowance that would otherwise show a
// prompt at each start. The last expectation lifts both and gets a prompt, which proves that
// nothing else was holding it back.
TEST_F(RatePromptTest, NoPromptOnceRatedOrWhenTheBuildForbidsIt) {
    Configure(1, ONE_PROMPT);
    Allowance().Set(5);
    game->prefs().SetInt(RateModify::IS_RATED, 1);
    EXPECT_EQ(ShownAt(3), std::vector<int>{});
    game->prefs().SetInt(RateModify::IS_RATED, 0);
    MireoBuildSetting noRating;
    noRating.isShowRate = false;
    game->vosk().buildSetting = &noRating;
    EXPECT_EQ(ShownAt(3), std::vector<int>{});
    // vosk() keeps a bare pointer, and `noRating` is a local that is gone before the fixture's
    // game is. The game's own setting has to be put back before the test ends.
    game->vosk().buildSetting = &game->buildSetting();
    EXPECT_EQ(ShownAt(1), std::vector<int>{1});
}

// The click and the payment are separate steps: the click closes the prompt and leaves coins and
// the rated mark alone, and the store's report does the rest. A reward of "-5" is read as 0, so it
// adds nothing and gets the message without an amount.
TEST_F(RatePromptTest, ARatingIsPaidOnceHoweverOftenTheStoreReports) {
    struct Case {
        const char* reward;
        int coins;
        const char* message;
    } cases[] = {{"50", 50, "评价成功,奖励您 50 金币"}, {"0", 0, "评价成功!"}, {"-5", 0, "评价成功!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        game = test::MakeGame();
        Frames(*game, 2);
        Configure(1, std::string("text:Like it?\nbtn_text:Rate-Later\nreward:") + c.reward + "\nsingle_btn:0");
        Allowance().Set(1);
        ASSERT_TRUE(Start());
        // Read after the prompt opened and before the click, so the sums below measure the rating
        // alone: for "50", before + 50 after the first report and still that after the second.
        const int before = game->gm().CurrCoin();
        Rate()->btn1->Click();  // either answer goes to the store
        Frames(*game, 1);
        EXPECT_EQ(game->gm().CurrUIState(), UIState::INGAME) << "back to the stage at once";
        EXPECT_EQ(game->gm().CurrCoin(), before) << "nothing before the store reports";
        EXPECT_FALSE(Rate()->IsRated());
        Report();
        EXPECT_EQ(game->gm().CurrCoin(), before + c.coins);
        EXPECT_TRUE(Rate()->IsRated());
        const EditorPopup* dialog = game->popups().Showing();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Title(), "完成");
        EXPECT_EQ(dialog->Message(), c.message);
        EXPECT_EQ(dialog->Labels(), std::vector<std::string>{game->gm().Term("OK")}) << "the texts' own OK";
        Report();
        EXPECT_EQ(game->gm().CurrCoin(), before + c.coins) << "a second report pays nothing";
        // The first dialog has not been closed, so a second one would turn up in the queue behind
        // it.
        EXPECT_EQ(game->popups().Waiting(), 0u) << "and shows no second dialog";
    }
}

// For a language the document lacks, the screen uses the game's own terms, not the document's
// Chinese that Prompt falls back to. Buttons still follow the document: with single_btn 2 the
// second stays hidden in English too.
TEST_F(RatePromptTest, ThePlayerReadsThePromptInTheirLanguageOrInTheGamesOwnWords) {
    const std::string chinese = "text:喜欢吗\nbtn_text:好评-再说\nreward:30\nsingle_btn:0";
    const std::string withGerman = chinese + "\ntext@GERMAN:Gefällt's dir?\nbtn_text@GERMAN:Ja-Später";
    const std::string oneButton = "text:喜欢吗\nbtn_text:好评-再说\nreward:30\nsingle_btn:2";
    struct Case {
        std::string doc;
        const char* language;
        const char* text;  // a term of the game's texts when it starts with '@'
        const char* btn0;
        const char* btn1;  // "" hidden
    } cases[] = {
        {chinese, "S_CHINESE", "喜欢吗", "好评", "再说"},
        {chinese, "ENGLISH", "@RATE_BODY", "@RATE_NOW", "@LATER"},
        {chinese, "JAPANESE", "@RATE_BODY", "@RATE_NOW", "@LATER"},
        {withGerman, "GERMAN", "Gefällt's dir?", "Ja", "Später"},
        {withGerman, "RUSSIAN", "@RATE_BODY", "@RATE_NOW", "@LATER"},
        {oneButton, "ENGLISH", "@RATE_BODY", "@RATE_NOW", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ": " + c.doc);
        game = test::MakeGame();
        Frames(*game, 2);
        game->gm().localization->SetCurrentLanguage(c.language);
        Configure(1, c.doc);
        Allowance().Set(1);
        ASSERT_TRUE(Start());
        // "@LATER" is looked up as the term LATER, while text without the mark is compared as it
        // stands. For an empty string want[0] is the terminator, so it takes the plain branch.
        auto shown = [this](const char* want) { return want[0] == '@' ? game->gm().Term(want + 1) : std::string(want); };
        EXPECT_EQ(Rate()->contentText->Displayed(), shown(c.text));
        EXPECT_EQ(Rate()->btn0Text->Displayed(), shown(c.btn0));
        EXPECT_EQ(Rate()->btn1->object().ActiveSelf(), *c.btn1 != 0);
        if (*c.btn1) {
            EXPECT_EQ(Rate()->btn1Text->Displayed(), shown(c.btn1));
        }
        EXPECT_EQ(Rate()->currentReward, 30) << "the reward is the prompt's in every language";
    }
}

// Covers a report that arrives when the rated mark is already set. The mark is set after the click
// because a prompt would not open at all with it set beforehand.
TEST_F(RatePromptTest, AReportAfterTheRatingWasRewardedIsIgnored) {
    Configure(1, ONE_PROMPT);
    Allowance().Set(1);
    ASSERT_TRUE(Start());
    Rate()->btn0->Click();
    Frames(*game, 1);
    // Rated meanwhile (another prompt's rating, an earlier session's).
    game->prefs().SetInt(RateModify::IS_RATED, 1);
    const int before = game->gm().CurrCoin();
    host::LogCapture cap;
    Report();
    EXPECT_EQ(game->gm().CurrCoin(), before);
    EXPECT_EQ(game->popups().Showing(), nullptr);
    EXPECT_TRUE(cap.Contains("nothing paid")) << cap.Text();
}

// One game and so one screen serves both prompts, and each button's visibility has to be set anew
// at each showing. "Rate-" has its hyphen and parses, but its empty second label hides btn1; the
// next prompt has to bring btn1 back and hide btn0.
TEST_F(RatePromptTest, AButtonOnePromptHidesShowsAgainWhenTheNextLabelsIt) {
    Configure(1, "text:a\nbtn_text:Rate-\nreward:1\nsingle_btn:0\ntext:b\nbtn_text:x-y\nreward:1\nsingle_btn:1\n");
    Allowance().Set(2);
    ASSERT_TRUE(StageStart());
    EXPECT_EQ(Rate()->contentText->text, "a");
    // StageStart has already closed the prompt. ActiveSelf is the button's own switch, so it still
    // tells what the showing set.
    EXPECT_TRUE(Rate()->btn0->object().ActiveSelf());
    EXPECT_FALSE(Rate()->btn1->object().ActiveSelf()) << "an empty second label";
    ASSERT_TRUE(Start());
    EXPECT_EQ(Rate()->contentText->text, "b");
    EXPECT_FALSE(Rate()->btn0->object().ActiveSelf()) << "single_btn 1";
    EXPECT_TRUE(Rate()->btn1->object().ActiveSelf()) << "labelled again";
    EXPECT_EQ(Rate()->btn1Text->text, "y");
}

// What the screen shows of the configuration's words is capped at a few
// lines' worth, cut between characters, and the log says so once a showing.
TEST_F(RatePromptTest, ALongConfiguredTextIsShownCutAtACharacterWithALine) {
    // Repeats a whole UTF-8 character, so `n` counts characters and not bytes: a CJK unit of three
    // bytes taken MAX times is 3 * MAX bytes long. A cut made by bytes would fail these cases.
    auto times = [](const std::string& unit, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += unit;
        return s;
    };
    const std::string dots = "\xE2\x80\xA6";  // the ellipsis that marks a cut
    struct Case {
        const char* what;
        std::string text, btn0;
        std::string shownText, shownBtn0;
        size_t lines;  // said in the log
    };
    // The expected texts are built from the host's own bound, so they follow it if it changes. A
    // text of exactly MAX characters is shown whole, with no ellipsis and no log line.
    const size_t MAX = host::MAX_SHOWN_CHARS;
    const std::vector<Case> cases = {
        {"ten thousand letters", times("a", 10000), "Rate", times("a", MAX) + dots, "Rate", 1},
        {"three hundred thousand CJK characters", times("\xe5\xa5\xbd", 300000), "Rate",
         times("\xe5\xa5\xbd", MAX) + dots, "Rate", 1},
        {"emoji, four bytes each, in a label", "Like it?", times("\xf0\x9f\x90\xb8", 5000), "Like it?",
         times("\xf0\x9f\x90\xb8", MAX) + dots, 1},
        {"just at the bound", times("\xd0\x96", MAX), "Rate", times("\xd0\x96", MAX), "Rate", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = test::MakeGame();
        Frames(*game, 2);
        Configure(1, "text:" + c.text + "\nbtn_text:" + c.btn0 + "-Later\nreward:5\nsingle_btn:0");
        Allowance().Set(1);
        host::LogCapture log;
        ASSERT_TRUE(Start());
        EXPECT_EQ(Rate()->contentText->text, c.shownText);
        EXPECT_EQ(Rate()->btn0Text->text, c.shownBtn0);
        EXPECT_EQ(Rate()->btn1Text->text, "Later");
        // The dump has to carry the cut text as well, not the configured one.
        nlohmann::json d = game->Dump()["rate"];
        EXPECT_EQ(d["text"], c.shownText);
        size_t said = 0;
        // Counts the occurrences by searching on from one past the last hit. Each case has at most
        // one text over the bound, so one line is expected for a cut and none otherwise.
        for (size_t at = log.Text().find("Rating prompt: the configuration's"); at != std::string::npos;
             at = log.Text().find("Rating prompt: the configuration's", at + 1))
            ++said;
        EXPECT_EQ(said, c.lines) << log.Text();
        if (c.lines) {
            EXPECT_TRUE(log.Contains("the first " + std::to_string(MAX) + " are shown")) << log.Text();
        }
    }
}

}  // namespace
}  // namespace plimo
