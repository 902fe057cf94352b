#pragma once
// The publisher's cross-promotion page: a page of the publisher's other
// games that the main menu's more-games button opens. A phone shows it in an
// embedded web view; this machine has none, so the page's template is drawn
// by the game (a card that says the games open in the browser, and the
// page's three buttons) and the page's address goes to the system browser
// (host/Browser: web addresses only).
//
// The page talks back through the native message channel: a message to
// MESSAGE_OBJECT.MESSAGE_METHOD is the page's request, written as the web
// view passes it on, "MoreGameMessage?id=..&appid=..&url=.." (a scheme such
// as "uniwebview://" before it is allowed; the values percent-encoded).
// Only the "MoreGameMessage" path is read.
//
// The server's base address, the publisher's home page and the publisher's
// id of this game are settings (app/Settings). Without the address or the
// id the button opens nothing and says so in the log.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"

namespace host {
class Object;
}

namespace plimo {

struct MoreGameSettings {
    std::string moreGameUrl;             // the cross-promotion server, no trailing slash; empty: no page
    std::string publisherUrl;            // the publisher's home page; empty: "more games" opens nothing
    std::optional<int32_t> gameId;       // the publisher's id of this game; none: no page
};

// Where the pages are shown, handed in by the composition root.
struct MoreGameStage {
    host::Object* parent = nullptr;  // the pages are copied under it
    // Builds a template the first time it is needed (landscape or portrait).
    std::function<const host::Object*(bool landscape)> loadTemplate;
    std::function<bool()> landscape;  // the screen is wider than it is tall
    MoreGameSettings settings;
};

class MoreGameWebView : public host::Cloneable<MoreGameWebView> {
public:
    static constexpr const char* TEMPLATE_HOR = "MoreGameWebView_Hor";
    static constexpr const char* TEMPLATE_VER = "MoreGameWebView_Ver";
    static constexpr const char* MESSAGE_OBJECT = "MoreGameWebView";
    static constexpr const char* MESSAGE_METHOD = "OnWebViewMessage";
    static constexpr const char* MESSAGE_PATH = "MoreGameMessage";
    // What OnMoreGameBtnClick carries.
    static constexpr int32_t CLOSED = 0, PLAY = 1, MORE_GAMES = 2;

    // Raised with the code of each of the page's buttons. The game itself
    // listens to none.
    static std::vector<std::function<void(int32_t)>> OnMoreGameBtnClick;
    // How a web address reaches the browser (host::OpenInBrowser); a test
    // may watch it.
    static std::function<bool(const std::string&)> openUrl;

    // The composition root's stage (null: pages cannot be shown). The two
    // templates are built again after each SetStage.
    static void SetStage(MoreGameStage* stage);
    // A game going: its stage is let go unless a newer game's is in use.
    static void ForgetStage(MoreGameStage* stage);
    static const MoreGameSettings* Settings();

    // Opens the page for the game `gameId` and the device `unicode`; a page
    // already open is replaced. Returns the page (null when none opened).
    static MoreGameWebView* ShowMoreView(int gameId, std::string unicode);
    // The page's address: the base, then "/view/{0}?type={1}&gameid={2}&idfa={3}"
    // with "hb" (landscape) or "sb" (portrait), "a", the id and the device id,
    // each percent-encoded.
    static std::string PageUrl(const std::string& base, bool landscape, int gameId, const std::string& unicode);
    // The open page, or null.
    static MoreGameWebView* Showing();

    // The page's three buttons.
    void onMoreGame();
    void onClose();
    void onPlay();

    // A message from the page through the native channel.
    void OnWebViewMessage(const std::string& message);
    // The message split: the path, and the query's arguments decoded.
    struct PageMessage {
        std::string path;
        std::map<std::string, std::string> args;
    };
    static PageMessage ParseMessage(std::string_view message);

    bool landscape = false;
    std::string url;              // the page's address as opened
    host::Object* frame = nullptr;  // where the web view would draw the page
    // The page's buttons stand on its background: "Background/onClose" ...
    static constexpr const char* BACKGROUND = "Background";

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const host::ObjectMap& m) override;

private:
    static void Raise(int32_t code);
    void Close(int32_t code);
};

}  // namespace plimo
