// The publisher's more-games page in a whole game: the address it opens on
// an upright, a square and a lying screen, with values that need escaping;
// its three buttons' codes; the page's "MoreGameMessage" requests through the
// native channel, good and bad; and a game without the settings opening
// nothing. The browser is watched, not started.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "host/Browser.h"
#include "host/Log.h"
#include "host/ui/Ui.h"
#include "services/MoreGameWebView.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using nlohmann::json;

constexpr const char* PROMO = "https://promo.example.com";
constexpr const char* PUBLISHER = "https://publisher.example.com/";

// Complete settings, with an id that reappears as gameid=20481 in the expected addresses. A test
// wanting incomplete settings starts from these and empties one field.
MoreGameSettings Promo(int32_t id = 20481) {
    MoreGameSettings s;
    s.moreGameUrl = PROMO;
    s.publisherUrl = PUBLISHER;
    s.gameId = id;
    return s;
}

// Both hooks are static members of MoreGameWebView, so they outlive a test. SetUp points them at
// this fixture's vectors, and TearDown must take them away again before the fixture is gone, or a
// later page would call into a dead object.
struct MoreGameTest : ::testing::Test {
    std::vector<std::string> opened;  // what went to the browser
    std::vector<int32_t> codes;       // what OnMoreGameBtnClick carried
    std::unique_ptr<Game> game;

    void SetUp() override {
        // Records the address and answers true, so the page carries on as if a browser had taken
        // it.
        MoreGameWebView::openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        MoreGameWebView::OnMoreGameBtnClick.push_back([this](int32_t c) { codes.push_back(c); });
    }
    void TearDown() override {
        // The game goes first, while the hooks it might still call point at a living fixture.
        game.reset();
        MoreGameWebView::openUrl = host::OpenInBrowser;
        MoreGameWebView::OnMoreGameBtnClick.clear();
    }
    void Make(host::Screen screen, MoreGameSettings s = Promo()) {
        test::GameFixtureOptions o;
        o.screen = screen;
        o.moreGame = s;
        // Destroys the previous game before the next is built. The assignment alone would build
        // the new one while the old still lived, and the two would share MoreGameWebView's static
        // state.
        game.reset();
        game = test::MakeGame(o);
        test::Frames(*game, 2);
    }
    void Tap(const std::string& name) {
        // Looks among the buttons that can be tapped now, so a button covered by the page gives
        // null. The ASSERT leaves only this helper; the calling test goes on.
        host::ui::Button* b = game->FindClickableButton(name);
        ASSERT_NE(b, nullptr) << "no clickable " << name;
        host::Vec2 at = b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
        test::Press(*game, at);
        test::Release(*game);
        test::Frames(*game, 1);
    }
    // Null when no page is open, which is how the tests below tell open from closed.
    json Page() { return game->Dump()["moreGame"]; }
};

TEST_F(MoreGameTest, TheMenuButtonOpensThePageForTheScreensShapeAndEscapesWhatItPutsInTheAddress) {
    struct Case {
        host::Screen screen;
        const char* orientation;
        const char* templateName;
        const char* kind;
    } cases[] = {
        {{1080, 1920}, "ver", MoreGameWebView::TEMPLATE_VER, "sb"},
        {{1080, 1080}, "ver", MoreGameWebView::TEMPLATE_VER, "sb"},  // square counts as upright
        {{1920, 1080}, "hor", MoreGameWebView::TEMPLATE_HOR, "hb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        opened.clear();
        Make(c.screen);
        // Checked before the tap, so the page found afterwards can only come from the button.
        EXPECT_TRUE(Page().is_null());
        Tap("moreGames");
        const std::string want = std::string(PROMO) + "/view/" + c.kind + "?type=a&gameid=20481&idfa=";
        EXPECT_EQ(Page(), (json{{"orientation", c.orientation}, {"url", want}}));
        EXPECT_EQ(opened, std::vector<std::string>{want});
        MoreGameWebView* page = MoreGameWebView::Showing();
        // ASSERT, not EXPECT, because the pointer is used on the next line.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->object().name, c.templateName);
        // The page covers the menu: only its own buttons can be tapped.
        std::vector<std::string> buttons = game->ClickableButtonNames();
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "play"), 0);
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "onClose"), 1);

        // A device id and a game id that need escaping go in escaped, so they
        // cannot add to the query or change its path.
        opened.clear();
        // Called while the first page is still open. The space becomes %20, & becomes %26, =
        // becomes %3D, / becomes %2F, # becomes %23, and é its two UTF-8 bytes, %C3%A9. A negative
        // id is written as it is.
        MoreGameWebView::ShowMoreView(-7, "a b&idfa=x/#é");
        EXPECT_EQ(opened, std::vector<std::string>{std::string(PROMO) + "/view/" + c.kind +
                                                   "?type=a&gameid=-7&idfa=a%20b%26idfa%3Dx%2F%23%C3%A9"});
        EXPECT_EQ(Page()["url"], opened.back()) << "a second page replaces the first";
    }
}

TEST_F(MoreGameTest, EachButtonRaisesItsCodeAndOnlyMoreGamesKeepsThePage) {
    struct Case {
        const char* button;
        int32_t code;
        bool stays;
        std::vector<std::string> opens;  // after the page's own address
    } cases[] = {
        {"onClose", MoreGameWebView::CLOSED, false, {}},
        {"onPlay", MoreGameWebView::PLAY, false, {}},
        {"onMoreGame", MoreGameWebView::MORE_GAMES, true, {PUBLISHER}},
    };
    // One game serves all three buttons, so each turn has to leave the menu reachable for the next
    // tap on "moreGames".
    Make({1080, 1920});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap("moreGames");
        // Cleared after the page has opened, so its own address is not counted among those the
        // button opens.
        opened.clear();
        codes.clear();
        Tap(c.button);
        EXPECT_EQ(codes, std::vector<int32_t>{c.code});
        EXPECT_EQ(!Page().is_null(), c.stays);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(game->gm().CurrUIState(), UIState::MAINMENU);
        // The page still covers the menu here, and the tap on "moreGames" after the loop would
        // find no button if it stayed.
        if (c.stays) Tap("onClose");
    }
    // The back key closes the page, as it leaves a web page, and the game stays.
    Tap("moreGames");
    // Drops the codes left by the last turn, which ended with a CLOSED of its own and would hide a
    // back key that raised none.
    codes.clear();
    game->engine().input.QueueBack();
    test::Frames(*game, 2);
    EXPECT_TRUE(Page().is_null());
    EXPECT_EQ(codes, std::vector<int32_t>{MoreGameWebView::CLOSED});
    // A back key that went through to the main menu as well would show up here.
    EXPECT_FALSE(game->QuitRequested());
}

TEST_F(MoreGameTest, ThePagesRequestOpensOnlyAWholeWebAddressAndThePageStays) {
    struct Case {
        const char* what;
        std::string message;
        std::vector<std::string> opens;
        const char* logged;  // "" none of "MoreGameMessage"
    } cases[] = {
        {"a game's page", "MoreGameMessage?id=7&appid=42&url=https%3A%2F%2Fgames.example.com%2Fg%3Fx%3D1",
         {"https://games.example.com/g?x=1"}, "MoreGameMessageid:7 appid:42 url:https://games.example.com/g?x=1"},
        {"through the web view's scheme", "uniwebview://MoreGameMessage?url=http%3A%2F%2Fa.example&appid=1&id=2",
         {"http://a.example"}, "MoreGameMessageid:2 appid:1 url:http://a.example"},
        {"no appid", "MoreGameMessage?id=7&url=https%3A%2F%2Fgames.example.com", {}, "lacks its id, appid or url"},
        {"no url", "MoreGameMessage?id=7&appid=42", {}, "lacks its id, appid or url"},
        {"no arguments", "MoreGameMessage", {}, "lacks its id, appid or url"},
        {"a script address", "MoreGameMessage?id=7&appid=42&url=javascript%3Aalert(1)", {}, "not an http or https address"},
        {"a file address", "MoreGameMessage?id=7&appid=42&url=file%3A%2F%2F%2Fetc%2Fpasswd", {}, "not an http or https address"},
        {"a forged log line", "MoreGameMessage?id=7%0AFile%20Uploaded%3A&appid=4&url=https%3A%2F%2Fa.example",
         {"https://a.example"}, "MoreGameMessageid:7?File Uploaded: appid:4"},
        {"another path", "OtherMessage?id=7&appid=42&url=https%3A%2F%2Fgames.example.com", {}, ""},
    };
    Make({1080, 1920});
    Tap("moreGames");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        // A capture for each request, so a line logged for an earlier one cannot satisfy the
        // check.
        host::LogCapture cap;
        // True means that a receiver was registered, not that the request was accepted: the bad
        // ones return true too.
        EXPECT_TRUE(game->engine().native.Deliver(MoreGameWebView::MESSAGE_OBJECT, MoreGameWebView::MESSAGE_METHOD,
                                                  c.message));
        EXPECT_EQ(opened, c.opens);
        if (*c.logged) EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        else EXPECT_FALSE(cap.Contains("MoreGameMessage")) << cap.Text();
        EXPECT_FALSE(Page().is_null()) << "the page stays open";
    }
    // Closed, the page hears nothing more.
    Tap("onClose");
    opened.clear();
    // The message is the one that opened a game's page above, so the false comes from the missing
    // receiver and not from the content.
    EXPECT_FALSE(game->engine().native.Deliver(MoreGameWebView::MESSAGE_OBJECT, MoreGameWebView::MESSAGE_METHOD,
                                               cases[0].message));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MoreGameTest, WithoutTheAddressOrTheGameIdThereIsNoButtonAndTheCallOpensNothing) {
    // Two settings, each lacking exactly one of the needed values, so neither lack can hide behind
    // the other.
    MoreGameSettings noUrl = Promo(), noId = Promo();
    noUrl.moreGameUrl.clear();
    noId.gameId.reset();
    for (const MoreGameSettings& s : {noUrl, noId}) {
        Make({1080, 1920}, s);
        EXPECT_EQ(game->FindClickableButton("moreGames"), nullptr) << "no button that would do nothing";
        host::LogCapture cap;
        // With no button to tap, the handler is called directly: it has to refuse by itself, not
        // rely on the button being absent.
        game->gm().OnShowMoreGameBtnClick();
        EXPECT_TRUE(Page().is_null());
        EXPECT_TRUE(opened.empty());
        // Only the start that both reasons share is compared, since the two settings lack
        // different things.
        EXPECT_TRUE(cap.Contains("More games: no ")) << cap.Text();
        EXPECT_TRUE(cap.Contains("nothing is opened")) << cap.Text();
    }
}

}  // namespace
}  // namespace plimo
