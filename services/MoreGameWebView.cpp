#include "services/MoreGameWebView.h"

#include "host/Browser.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/ui/Ui.h"
#include "services/VoskSDK.h"

namespace plimo {

std::vector<std::function<void(int32_t)>> MoreGameWebView::OnMoreGameBtnClick;
std::function<bool(const std::string&)> MoreGameWebView::openUrl = host::OpenInBrowser;

namespace {

MoreGameStage* gStage = nullptr;
// The templates, built on first use for the stage they were built for.
const host::Object* gTemplates[2] = {nullptr, nullptr};
MoreGameWebView* gShowing = nullptr;

constexpr size_t MAX_LOGGED = 200;

// What the page sent, as a log line may show it: no control characters (a
// line break would forge a second line), and not without end.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, MAX_LOGGED)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    if (s.size() > MAX_LOGGED) out += "...";
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding, with '+' as a space as a page's form encoding has it; a
// '%' not followed by two hex digits stays as it is.
std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

void MoreGameWebView::SetStage(MoreGameStage* stage) {
    if (gShowing && gShowing->object().scene()) gShowing->object().scene()->Destroy(gShowing->object());
    gShowing = nullptr;
    gStage = stage;
    gTemplates[0] = gTemplates[1] = nullptr;
}

void MoreGameWebView::ForgetStage(MoreGameStage* stage) {
    if (gStage == stage) SetStage(nullptr);
}

const MoreGameSettings* MoreGameWebView::Settings() { return gStage ? &gStage->settings : nullptr; }
MoreGameWebView* MoreGameWebView::Showing() { return gShowing; }

std::string MoreGameWebView::PageUrl(const std::string& base, bool landscape, int gameId, const std::string& unicode) {
    return base + "/view/" + PercentEncode(landscape ? "hb" : "sb") + "?type=" + PercentEncode("a") +
           "&gameid=" + PercentEncode(std::to_string(gameId)) + "&idfa=" + PercentEncode(unicode);
}

MoreGameWebView* MoreGameWebView::ShowMoreView(int gameId, std::string unicode) {
    if (!gStage || !gStage->parent || !gStage->parent->scene()) {
        host::Log("More games: no place to show the page; nothing is opened.");
        return nullptr;
    }
    const MoreGameSettings& s = gStage->settings;
    if (s.moreGameUrl.empty()) {
        host::Log("More games: no cross-promotion address is set; nothing is opened.");
        return nullptr;
    }
    // A square screen is a phone held upright.
    bool landscape = gStage->landscape && gStage->landscape();
    const host::Object*& tmpl = gTemplates[landscape ? 1 : 0];
    if (!tmpl && gStage->loadTemplate) tmpl = gStage->loadTemplate(landscape);
    if (!tmpl) {
        host::Log("More games: no ", landscape ? TEMPLATE_HOR : TEMPLATE_VER, " page; nothing is opened.");
        return nullptr;
    }
    // One page at a time: a second tap that got through replaces the first.
    if (gShowing) gShowing->Close(-1);
    host::Object& copy = gStage->parent->scene()->Instantiate(*tmpl, gStage->parent);
    copy.SetAsLastSibling();
    copy.SetActive(true);
    auto* page = copy.GetComponent<MoreGameWebView>();
    if (!page) {
        host::Log("More games: the page template has no MoreGameWebView; nothing is opened.");
        gStage->parent->scene()->Destroy(copy);
        return nullptr;
    }
    page->landscape = landscape;
    page->url = PageUrl(s.moreGameUrl, landscape, gameId, unicode);
    gShowing = page;
    // The web view's stand-in: the page itself in the browser.
    openUrl(page->url);
    return page;
}

void MoreGameWebView::Awake() {
    if (host::Native* n = ctx().native)
        n->Receive(MESSAGE_OBJECT, MESSAGE_METHOD, [this](const std::string& m) { OnWebViewMessage(m); });
    for (const char* name : {"onMoreGame", "onClose", "onPlay"}) {
        host::Object* o = object().Find(std::string(BACKGROUND) + "/" + name);
        auto* b = o ? o->GetComponent<host::ui::Button>() : nullptr;
        if (!b) {
            host::Log("More games: the page has no ", name, " button.");
            continue;
        }
        std::string which = name;
        b->AddListener([this, which] {
            if (which == "onMoreGame") onMoreGame();
            else if (which == "onClose") onClose();
            else onPlay();
        });
    }
}

void MoreGameWebView::OnDestroy() {
    // A page replaced or closed has let go of the channel already; the one
    // showing lets go only when it goes with the scene.
    if (gShowing != this) return;
    gShowing = nullptr;
    if (host::Native* n = ctx().native) n->StopReceiving(MESSAGE_OBJECT, MESSAGE_METHOD);
}

void MoreGameWebView::RemapReferences(const host::ObjectMap& m) { frame = host::Remap(frame, m); }

void MoreGameWebView::Raise(int32_t code) {
    // A copy: a listener may add or remove listeners.
    auto listeners = OnMoreGameBtnClick;
    for (auto& fn : listeners)
        if (fn) fn(code);
}

void MoreGameWebView::Close(int32_t code) {
    if (gShowing == this) gShowing = nullptr;
    if (host::Native* n = ctx().native) n->StopReceiving(MESSAGE_OBJECT, MESSAGE_METHOD);
    if (object().scene()) object().scene()->Destroy(object());
    if (code >= 0) Raise(code);
}

void MoreGameWebView::onMoreGame() {
    const MoreGameSettings* s = Settings();
    if (!s || s->publisherUrl.empty()) host::Log("More games: no publisher home page is set; nothing is opened.");
    else openUrl(s->publisherUrl);
    Raise(MORE_GAMES);
}

void MoreGameWebView::onClose() { Close(CLOSED); }
void MoreGameWebView::onPlay() { Close(PLAY); }

MoreGameWebView::PageMessage MoreGameWebView::ParseMessage(std::string_view message) {
    PageMessage m;
    if (size_t scheme = message.find("://"); scheme != std::string_view::npos && scheme < message.find('?'))
        message.remove_prefix(scheme + 3);
    size_t q = message.find('?');
    m.path = std::string(message.substr(0, q));
    while (!m.path.empty() && m.path.back() == '/') m.path.pop_back();
    if (q == std::string_view::npos) return m;
    std::string_view query = message.substr(q + 1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        size_t eq = pair.find('=');
        std::string key = Decode(pair.substr(0, eq));
        // The first of a repeated key counts, as a web view's arguments do.
        if (!key.empty() && !m.args.count(key))
            m.args[key] = eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return m;
}

void MoreGameWebView::OnWebViewMessage(const std::string& message) {
    PageMessage m = ParseMessage(message);
    if (m.path != MESSAGE_PATH) return;  // the page's other messages are its own affair
    auto id = m.args.find("id"), appid = m.args.find("appid"), link = m.args.find("url");
    if (id == m.args.end() || appid == m.args.end() || link == m.args.end()) {
        host::Log("MoreGameMessage: '", Printable(message), "' lacks its id, appid or url; nothing is opened.");
        return;
    }
    host::Log("MoreGameMessage", "id:", Printable(id->second), " appid:", Printable(appid->second), " url:",
              Printable(link->second));
    // A page could ask for anything; only a web address goes to the browser.
    std::string why;
    if (!host::IsWebAddress(link->second, &why)) {
        host::Log("MoreGameMessage: '", Printable(link->second), "' not opened: ", why, ".");
        return;
    }
    openUrl(link->second);
}

}  // namespace plimo
