// The message dialog: its buttons run their actions once and close it, it
// keeps every tap and the back key from what lies below, bad requests are
// mended or refused with a log line, and it fits every screen shape in every
// language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Utf8.h"
#include "host/ui/Ui.h"
#include "services/NativePopupManager.h"
#include "support/TestWorld.h"
#include "support/TextChecks.h"

namespace plimo {
namespace {

using nlohmann::json;

// Gives the position in LANGUAGES that SelectLanguage takes. The name must be in the list: an
// unknown one yields the list's size, one past the last valid index, with no complaint here.
int LanguageIndex(const std::string& name) {
    const auto& langs = host::Localization::LANGUAGES;
    return static_cast<int>(std::find(langs.begin(), langs.end(), name) - langs.begin());
}

// googletest builds a new fixture for each test, so no dialog, queue or language is carried from
// one test to the next.
struct PopupTest : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it, in order of
    // declaration.
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    NativePopupManager& popups = game->popups();
    void SetUp() override {
        test::Frames(*game, 2);
        // The expected labels in these tests ("Later", "No video available") are the English
        // texts, so the language is set here rather than left to whatever the game starts with.
        gm.SelectLanguage(LanguageIndex("ENGLISH"));
    }
    // A tap in the middle of a button the player can reach now.
    void Tap(const std::string& name) {
        // Looks the button up by object name, not by label, so a tap works in any language. The
        // ASSERT leaves this helper alone: the calling test carries on with the failure recorded.
        host::ui::Button* b = game->FindClickableButton(name);
        ASSERT_NE(b, nullptr) << "no clickable " << name;
        // The press goes to a point on the screen instead of calling Click, so anything lying over
        // the button gets the tap, as it would from a finger.
        host::Vec2 at = b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
        test::Press(*game, at);
        test::Release(*game);
    }
    // The key is put in the input queue; the frame that follows is what delivers it.
    void Back() {
        game->engine().input.QueueBack();
        test::Frames(*game, 1);
    }
    std::vector<std::string> Buttons() { return game->ClickableButtonNames(); }
};

// Which button a tap or the back key answers with, and what ran.
struct Answer {
    const char* name;
    std::string positive, negative, neutral;  // labels; empty: no such button
    const char* tap;                          // a button's name, or "back"
    // How often each action must have run once the dialog is gone. All three are 0 when the back
    // key closes a dialog that has no negative button.
    int positiveRuns, negativeRuns, neutralRuns;
    std::vector<std::string> shown;           // the dialog's buttons, left to right
};

// All cases run in one game, one after the other, so each must leave the main menu clear for the
// next.
TEST_F(PopupTest, EachAnswerRunsItsActionOnceAndCloses) {
    const Answer cases[] = {
        {"ok alone, tapped", "ok", "", "", "positiveBtn", 1, 0, 0, {"positiveBtn"}},
        {"yes of yes/no", "YES", "NO", "", "positiveBtn", 1, 0, 0, {"negativeBtn", "positiveBtn"}},
        {"no of yes/no", "YES", "NO", "", "negativeBtn", 0, 1, 0, {"negativeBtn", "positiveBtn"}},
        {"the third way", "YES", "NO", "LATER", "neutralBtn", 0, 0, 1, {"neutralBtn", "negativeBtn", "positiveBtn"}},
        {"back takes no", "YES", "NO", "", "back", 0, 1, 0, {"negativeBtn", "positiveBtn"}},
        {"back takes no of three", "YES", "NO", "LATER", "back", 0, 1, 0, {"neutralBtn", "negativeBtn", "positiveBtn"}},
        // No negative button: the back key cancels, as a phone's own dialog does.
        {"back without no", "ok", "", "", "back", 0, 0, 0, {"positiveBtn"}},
        {"back with a third way only", "YES", "", "LATER", "back", 0, 0, 0, {"neutralBtn", "positiveBtn"}},
    };
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexed positive, negative, neutral. Declared inside the loop so that counts do not add
        // up across cases.
        int runs[3] = {};
        // All three actions are passed even where a label is empty. So "back with a third way
        // only" also shows that the negative action given for an absent button does not run.
        popups.Popup("Title", "Message", c.positive, c.negative, c.neutral, [&] { ++runs[0]; }, [&] { ++runs[1]; },
                     [&] { ++runs[2]; });
        test::Frames(*game, 1);
        // Fatal, because with no dialog up the tap or back key below would go to the main menu and
        // the later failures would mislead.
        ASSERT_NE(popups.Showing(), nullptr);
        // Only the dialog's buttons can be reached while it shows.
        EXPECT_EQ(Buttons(), c.shown);
        if (std::string(c.tap) == "back") Back();
        else Tap(c.tap);
        test::Frames(*game, 1);
        EXPECT_EQ(popups.Showing(), nullptr);
        EXPECT_EQ(runs[0], c.positiveRuns);
        EXPECT_EQ(runs[1], c.negativeRuns);
        EXPECT_EQ(runs[2], c.neutralRuns);
        // Showing() turning null does not prove that the dialog's object is gone, so the scene is
        // searched as well.
        EXPECT_EQ(game->engine().scene->Find("EditorPopup"), nullptr) << "the dialog was not destroyed";
        EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);
        EXPECT_FALSE(game->QuitRequested()) << "the back key reached the main menu";
    }
}

// Clicks the button directly, with no frame between, which two taps through the input could not
// do. The second call uses the same pointer, so closing a dialog must not free its button before
// the frame ends.
TEST_F(PopupTest, APressTwiceInOneFrameRunsTheActionOnce) {
    int runs = 0;
    popups.Popup("Title", "Message", "ok", "", "", [&] { ++runs; });
    ASSERT_NE(popups.Showing(), nullptr);
    host::ui::Button* ok = popups.Showing()->positiveBtn;
    ok->Click();
    ok->Click();
    test::Frames(*game, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(popups.Showing(), nullptr);
}

TEST_F(PopupTest, NothingBelowIsTouchedWhileItShows) {
    // The options button lies under the dialog's dim, away from its card.
    host::ui::Button* options = game->FindClickableButton("options");
    ASSERT_NE(options, nullptr);
    // Taken before the dialog opens: once it shows, FindClickableButton would no longer find the
    // options button.
    host::Vec2 at = options->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
    // With no buttons named, the dialog still gets a positive one, which is tapped further down to
    // close it.
    popups.Popup("Title", "Message");
    test::Frames(*game, 1);
    test::Press(*game, at);
    test::Release(*game);
    // Enough frames for a change of screen set off by the tap to show itself. The dialog must also
    // still be there: a tap on the dim does not dismiss it.
    test::Frames(*game, 30);
    EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);
    EXPECT_NE(popups.Showing(), nullptr);

    // On a stage waiting to be aimed, a drag launches nothing.
    Tap("positiveBtn");
    test::StartStage(*game, 2);
    // Without this the READY check after the fling would prove nothing.
    ASSERT_TRUE(gm.IsReady());
    popups.Popup("Title", "Message");
    test::Frames(*game, 1);
    // The same fling of 150 starts play at the end of the test, so it is strong enough: what holds
    // it back here is the dialog.
    test::Fling(*game, 150);
    test::Frames(*game, 10);
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    EXPECT_FALSE(gm.IsLaunched());
    // The back key answers the dialog, not the pause button under it.
    Back();
    test::Frames(*game, 2);
    EXPECT_EQ(popups.Showing(), nullptr);
    // Still READY: the back key was used up by the dialog and did not pause the stage as well.
    EXPECT_EQ(gm.playerState(), PlayerState::READY);
    // Closed, the screens answer again.
    test::Fling(*game, 150);
    test::Frames(*game, 5);
    EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
}

// The third member stays empty, as these cases look at what is shown and logged, not at what runs.
PopupButton B(PopupRole role, const char* label) { return {role, label, {}}; }

// A request and what the dialog makes of it.
struct BadInput {
    const char* name;
    PopupMessage message;
    bool shown;
    // Compared after translation, so a request for "YES" is expected as "Yes".
    std::vector<std::string> labels;  // left to right, as read
    // Part of the expected log line. Empty means the request was in order, and then no line
    // mentioning "Popup" may appear at all.
    const char* logged;
};

TEST_F(PopupTest, BadRequestsAreMendedOrRefused) {
    using R = PopupRole;
    // Order of asking and order on screen differ. YES, NO, LATER, CLOSE loses the fourth, and the
    // rest stand neutral, negative, positive: Later, No, Yes. An unlabelled negative is dropped,
    // while an unlabelled positive is kept and given a label, so a dialog can always be answered.
    BadInput cases[] = {
        {"no buttons", {"Title", "Message", {}}, true, {"OK"}, "no buttons"},
        {"four buttons", {"Title", "Message", {B(R::POSITIVE, "YES"), B(R::NEGATIVE, "NO"), B(R::NEUTRAL, "LATER"), B(R::NEUTRAL, "CLOSE")}},
         true, {"Later", "No", "Yes"}, "the first three are kept"},
        {"two positives", {"Title", "Message", {B(R::POSITIVE, "YES"), B(R::POSITIVE, "ok")}}, true, {"Yes"},
         "a second positive button"},
        {"an unlabelled negative", {"Title", "Message", {B(R::POSITIVE, "YES"), B(R::NEGATIVE, "")}}, true, {"Yes"},
         "has no label"},
        {"an unlabelled positive", {"Title", "Message", {B(R::POSITIVE, "")}}, true, {"OK"}, "it reads \"ok\""},
        {"no title", {"", "Message", {B(R::POSITIVE, "ok")}}, true, {"OK"}, ""},
        {"no message", {"Title", "", {B(R::POSITIVE, "ok")}}, true, {"OK"}, ""},
        {"nothing to say", {"", "", {B(R::POSITIVE, "ok")}}, false, {}, "neither a title nor a message"},
    };
    for (BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        host::LogCapture cap;
        popups.Popup(c.message);
        test::Frames(*game, 1);
        // The dump holds null under "dialog" when none is showing, which is how a refused request
        // is told from a mended one.
        json d = game->Dump()["dialog"];
        EXPECT_EQ(!d.is_null(), c.shown);
        if (!d.is_null()) {
            EXPECT_EQ(d["buttons"].get<std::vector<std::string>>(), c.labels);
            // Mending touches the buttons alone: title and message come out as given, an empty one
            // as an empty string.
            EXPECT_EQ(d["title"], c.message.title);
            EXPECT_EQ(d["message"], c.message.content);
        }
        if (*c.logged) EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        else EXPECT_FALSE(cap.Contains("Popup")) << cap.Text();
        // Closed before the next case, whose request would otherwise wait behind this dialog
        // instead of showing.
        if (popups.Showing()) popups.Showing()->Dismiss();
        test::Frames(*game, 1);
    }
}

// A request refused for having no text differs from one that cannot be drawn: the latter runs its
// positive action, as a later test checks, while this one runs nothing.
TEST_F(PopupTest, ARefusedRequestRunsNoAction) {
    int runs = 0;
    popups.Popup("", "", "ok", "", "", [&] { ++runs; });
    test::Frames(*game, 1);
    EXPECT_EQ(popups.Showing(), nullptr);
    EXPECT_EQ(runs, 0);
}

// The requests are made back to back with no frame between, so showing, dropping and queueing are
// all decided inside Popup itself.
TEST_F(PopupTest, AnotherWhileOneShowsWaitsItsTurnAndARepeatIsDropped) {
    host::LogCapture cap;
    popups.Popup("First", "Message");
    popups.Popup("First", "Message");  // the same again: dropped
    EXPECT_TRUE(cap.Contains("already shown"));
    popups.Popup("Second", "Message");
    EXPECT_TRUE(cap.Contains("shows when it closes"));
    EXPECT_EQ(popups.Waiting(), 1u);
    // Fills the queue from its present length of 1 up to the limit. Each title carries its number,
    // so none is dropped as a repeat; the request after the loop is then the first to find the
    // queue full.
    for (size_t i = popups.Waiting(); i < NativePopupManager::MAX_WAITING; ++i)
        popups.Popup("Later " + std::to_string(i), "Message");
    popups.Popup("One too many", "Message");
    EXPECT_TRUE(cap.Contains("already wait"));
    EXPECT_EQ(popups.Waiting(), NativePopupManager::MAX_WAITING);
    test::Frames(*game, 1);
    EXPECT_EQ(game->Dump()["dialog"]["title"], "First");
    Tap("positiveBtn");
    test::Frames(*game, 1);
    // The queue is first in, first out: "Second" comes before the "Later" ones.
    EXPECT_EQ(game->Dump()["dialog"]["title"], "Second");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"positiveBtn"});
}

// Code that reports a result from inside an action relies on this order: close first, then run. An
// action run while its dialog still counted as showing would have its own request queued.
TEST_F(PopupTest, AnActionMayAskForTheNextDialog) {
    popups.Popup("First", "Message", "ok", "", "", [&] { popups.Popup("Second", "Message"); });
    test::Frames(*game, 1);
    Tap("positiveBtn");
    // The first closed before its action ran: the second shows at once, alone.
    EXPECT_EQ(game->Dump()["dialog"]["title"], "Second");
    EXPECT_EQ(popups.Waiting(), 0u);
    Tap("positiveBtn");
    test::Frames(*game, 1);
    EXPECT_TRUE(game->Dump()["dialog"].is_null());
}

TEST_F(PopupTest, WithoutADialogToDrawTheMessageIsLoggedAndAccepted) {
    // Both are cleared, so there is neither a template at hand nor a way to load one. Popup must
    // then finish the whole request by itself, and no frame is run here.
    popups.loadTemplate = nullptr;
    popups.popupTemplate = nullptr;
    host::LogCapture cap;
    int runs = 0, declined = 0;
    popups.Popup("Title", "Message", "YES", "NO", "", [&] { ++runs; }, [&] { ++declined; });
    EXPECT_TRUE(cap.Contains("TITLE:Title")) << cap.Text();
    EXPECT_TRUE(cap.Contains("Content:Message")) << cap.Text();
    // The request counts as answered with yes, so a caller waiting on its action is not left
    // hanging.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_EQ(popups.Showing(), nullptr);
}

// Title, message and labels are each looked up on their own: the title here is a term, the message
// is not, and both can stand in one dialog.
TEST_F(PopupTest, TextsAreTranslatedTermsOrShownAsWritten) {
    popups.Popup("暂无广告", "Store says: card declined", "ok");
    test::Frames(*game, 1);
    json d = game->Dump()["dialog"];
    EXPECT_EQ(d["title"], "No video available");
    EXPECT_EQ(d["message"], "Store says: card declined");
    EXPECT_EQ(d["buttons"], json::array({"OK"}));
    // A change of language reaches the open dialog.
    gm.SelectLanguage(LanguageIndex("S_CHINESE"));
    test::Frames(*game, 1);
    // Read again, since the earlier value is a copy made before the language changed.
    d = game->Dump()["dialog"];
    EXPECT_EQ(d["title"], "暂无广告");
    EXPECT_EQ(d["buttons"], json::array({"确定"}));
    Tap("positiveBtn");
    EXPECT_TRUE(game->Dump()["dialog"].is_null());
}

TEST_F(PopupTest, ALongTextFromOutsideIsShownCutAtACharacter) {
    std::string reason;
    // Three bytes to a character, 60000 in all, so a cut made at a byte count could split one.
    for (int i = 0; i < 20000; ++i) reason += "\xe6\x8b\x92";  // a store's reason, 20000 CJK characters
    host::LogCapture log;
    popups.Popup("购买失败", reason, "ok");
    test::Frames(*game, 1);
    std::string shown = game->Dump()["dialog"]["message"];
    std::string want;
    for (size_t i = 0; i < host::MAX_SHOWN_CHARS; ++i) want += "\xe6\x8b\x92";
    // 300 characters of 3 bytes, then a 3-byte ellipsis: 903 bytes. The ellipsis comes on top of
    // the limit and is not counted in it.
    EXPECT_EQ(shown, want + "\xE2\x80\xA6");
    // The 300 is written out, so a change of MAX_SHOWN_CHARS has to be made here too.
    EXPECT_TRUE(log.Contains("Popup: a text of 20000 characters; the first 300 are shown.")) << log.Text();
}

TEST_F(PopupTest, NoVideoToWatchSaysSo) {
    // The revive button, tapped when no video can be shown.
    gm.SetVideoReadySource([] { return false; });
    // Called straight from the main menu: with the source above answering false, the request ends
    // in the dialog and needs no stage.
    gm.WatchRewardAdAndRevive();
    test::Frames(*game, 1);
    json d = game->Dump()["dialog"];
    ASSERT_FALSE(d.is_null());
    EXPECT_EQ(d["title"], "No video available");
    EXPECT_EQ(d["message"], "No video available");
    EXPECT_EQ(d["buttons"], json::array({"OK"}));
}

// ---- layout ----

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Box& o) const {
        // Allows one pixel for rounding: a box from 0 to 100 does not overlap one starting at 99,
        // but does overlap one starting at 98.
        return x + w - 1 > o.x && o.x + o.w - 1 > x && y + h - 1 > o.y && o.y + o.h - 1 > y;
    }
    // The same pixel of slack on each side: a left edge at -1 still counts as inside a screen
    // starting at 0, one at -2 does not.
    bool Inside(const Box& o) const { return x >= o.x - 1 && y >= o.y - 1 && x + w <= o.x + o.w + 1 && y + h <= o.y + o.h + 1; }
};
Box BoxOf(const json& r) { return {r["x"].get<float>(), r["y"].get<float>(), r["w"].get<float>(), r["h"].get<float>()}; }

// On every shape, in every language, with one, two and three buttons: the
// card is on the screen, its title on the ribbon, the message and each
// button inside the card, nothing overlapping, no text shrunk out of
// reading. PLIMO_LAYOUT_SHOTS=DIR writes a picture of each.
TEST(PopupLayoutTest, FitsEveryShapeInEveryLanguage) {
    struct Shape {
        // Width over height runs from 0.46 (1080x2340) to 0.75 (1536x2048), with 0.5625 at two
        // sizes.
        int w, h;
    } shapes[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048}};
    struct Ask {
        const char* name;
        std::string title, content, positive, negative, neutral;
    } asks[] = {{"one", "暂无广告", "暂无广告", "ok", "", ""},
                // The game's other messages.
                {"tries", "次数用完了", "您今日的试用次数已经用完了!", "ok", "", ""},
                {"coins", "次数用完了", "您今日的领取次数已经用完了!", "ok", "", ""},
                {"payment", "支付失败", "The card was declined by the bank", "ok", "", ""},
                {"restore", "恢复购买", "恢复购买完成!", "ok", "", ""},
                {"restoreFailed", "恢复购买", "恢复购买失败,请稍后再试", "ok", "", ""},
                {"storeFailed", "加载失败", "未获取内购项目信息,请检查网络", "ok", "", ""},
                {"uploadLogin", "gif上传失败", "UPLOAD_FAILED_LOGIN", "ok", "", ""},
                {"uploadSettings", "gif上传失败", "UPLOAD_FAILED_SETTINGS", "ok", "", ""},
                {"replayNotSaved", "REPLAY_SAVE_FAILED", "REPLAY_SAVE_FAILED_TIP", "ok", "", ""},
                {"owned", "已拥有", "您已拥有该商品,无需重复购买", "ok", "", ""},
                {"diskFull", "SAVE_TROUBLE_TITLE", "SAVE_TROUBLE_FULL", "ok", "", ""},
                {"diskRefuses", "SAVE_TROUBLE_TITLE", "SAVE_TROUBLE_WRITE", "ok", "", ""},
                {"purchasePaused", "SAVE_TROUBLE_TITLE", "PURCHASE_PAUSED", "ok", "", ""},
                {"savedAgain", "SAVE_AGAIN_TITLE", "SAVE_AGAIN", "ok", "", ""},
                {"shared", "分享", "分享完成!", "ok", "", ""},
                {"notShared", "分享", "分享失败!", "ok", "", ""},
                {"rated", "完成", "评价成功!", "ok", "", ""},
                {"untitled", "", "评价成功!", "ok", "", ""},
                {"two", "LANGUAGE", "STAR_FROG_TUTORIAL", "YES", "NO", ""},
                {"three", "RATE_TITLE", "REVIVE_TIP", "RATE_NOW", "NO_THANKS", "RESTORE"}};
    const char* shots = std::getenv("PLIMO_LAYOUT_SHOTS");
    // Faults are gathered and reported together at the end, so one run lists them for all shapes,
    // languages and dialogs.
    std::vector<std::string> faults;
    for (const Shape& s : shapes) {
        std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        auto game = test::MakeGame({.render = true, .screen = {s.w, s.h}});
        Game& g = *game;
        test::Frames(g, 2);
        for (const Ask& a : asks) {
            // Opened once and kept open while the languages change beneath it, so the loop also
            // tests that an open dialog lays itself out anew.
            g.popups().Popup(a.title, a.content, a.positive, a.negative, a.neutral);
            test::Frames(g, 1);
            for (int i = 0; i < static_cast<int>(host::Localization::LANGUAGES.size()); ++i) {
                const std::string& lang = host::Localization::LANGUAGES[i];
                g.gm().SelectLanguage(i);
                test::Frames(g, 1);
                std::string where = shape + " " + lang + " " + a.name + ": ";
                json rects = g.Rects();
                const std::string base = "Dialogs/EditorPopup/Card";
                // Nothing below can be measured without the card's rectangle, so this language is
                // noted and skipped.
                if (!rects.contains(base)) {
                    faults.push_back(where + "no card");
                    continue;
                }
                Box screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
                Box card = BoxOf(rects[base]);
                if (!card.Inside(screen)) faults.push_back(where + "the card leaves the screen");
                std::vector<std::pair<std::string, Box>> parts;
                for (auto it = rects.begin(); it != rects.end(); ++it) {
                    const std::string& key = it.key();
                    // The added slash leaves out the card itself and any object whose name merely
                    // begins with "Card".
                    if (key.rfind(base + "/", 0) != 0) continue;
                    // "fit" is present on some entries only. It is the scale a text was shrunk to;
                    // below 0.85 is too small.
                    if (it.value().contains("fit") && it.value()["fit"].get<float>() < 0.85f)
                        faults.push_back(where + key + " shrunk to " + it.value()["fit"].dump());
                    Box b = BoxOf(it.value());
                    // Every part must be on the screen, but just the message and the buttons are
                    // held to the card, so the ribbon may stick out of it.
                    if (!b.Inside(screen)) faults.push_back(where + key + " leaves the screen");
                    // The parts that stand side by side: the message and each button.
                    if (key == base + "/Message" || (key.rfind(base + "/Buttons/", 0) == 0 && key.find("/Label") == std::string::npos)) {
                        if (!b.Inside(card)) faults.push_back(where + key + " leaves the card");
                        // Labels are left out by the test above: a label lies on its own button
                        // and would be reported as overlapping it.
                        parts.push_back({key, b});
                    }
                }
                // Counts the labels asked for; with the message, "three" must give 4 parts and
                // "one" 2. Without this a missing button would pass, as there would be nothing to
                // overlap.
                size_t buttons = !a.positive.empty() + !a.negative.empty() + !a.neutral.empty();
                if (parts.size() != buttons + 1) faults.push_back(where + std::to_string(parts.size()) + " parts shown");
                for (size_t p = 0; p < parts.size(); ++p)
                    for (size_t q = p + 1; q < parts.size(); ++q)
                        if (parts[p].second.Overlaps(parts[q].second))
                            faults.push_back(where + parts[p].first + " overlaps " + parts[q].first);
                // The limit of 200 is for a 1080x1920 screen and shrinks or grows with the smaller
                // ratio: about 133 pixels on 720x1280, 213 on 1536x2048.
                if (a.title.empty()) {
                    // No ribbon, and no gap where it would be.
                    float scale = std::min(s.w / 1080.0f, s.h / 1920.0f);
                    if (rects.contains(base + "/Ribbon")) faults.push_back(where + "a ribbon without a title");
                    if (rects.contains(base + "/Message") && BoxOf(rects[base + "/Message"]).y - card.y > 200 * scale)
                        faults.push_back(where + "a gap above the message");
                } else if (!rects.contains(base + "/Ribbon/Title")) {
                    faults.push_back(where + "no title");
                }
                // Lines broken between words, the title clear of its ribbon's edges.
                for (const std::string& f : test::TextFaults(rects, {base}, lang, 0)) faults.push_back(where + f);
                // Every text of these is a term: none may show as its name.
                json d = g.Dump()["dialog"];
                // (Traditional Chinese may write a message with the same characters.)
                const host::Localization::Texts* table = g.localization().TextsOf(lang);
                // A message equal to its term's name counts as untranslated. Many names are
                // themselves Simplified Chinese text, hence that exception, and "payment" is plain
                // text that stays as written in each language.
                if (std::string(a.name) != "payment" && d["message"] == a.content && lang != "S_CHINESE" &&
                    !(lang == "T_CHINESE" && table && table->count(a.content)))
                    faults.push_back(where + "the message is not translated");
                // An empty variable counts as unset. Three languages are pictured, though all are
                // checked.
                if (shots && *shots && (lang == "ENGLISH" || lang == "JAPANESE" || lang == "RUSSIAN")) {
                    g.engine().Render();
                    g.engine().renderer->SaveScreenshot(std::string(shots) + "/dialog_" + shape + "_" + lang + "_" + a.name + ".png");
                }
            }
            // Closed before the next request, which would otherwise be queued and leave this
            // dialog to be measured under the wrong name.
            g.popups().Showing()->Dismiss();
            test::Frames(g, 1);
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace plimo
