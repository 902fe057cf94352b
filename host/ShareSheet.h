#pragma once
// The phone's share sheet, on this machine: the text and the address go to
// the clipboard (in a window; a headless run has none) and to the log, and
// the sheet reports back between frames, as the phone's does when the player
// comes back from the app they shared to. The driver can make the next share
// fail, which the phone's sheet does when the player cancels it.

#include <functional>
#include <string>

namespace host {

class ShareSheet {
public:
    using Done = std::function<void(bool success, const std::string& error)>;
    // `post` is the engine's main-thread queue; `clipboard` false in a headless run.
    ShareSheet(std::function<void(std::function<void()>)> post, bool clipboard)
        : post_(std::move(post)), clipboard_(clipboard) {}

    void Open(const std::string& text, const std::string& url, Done done);
    // Puts `text` on the clipboard (in a window; a headless run keeps it in
    // lastCopied only), at once; false with why when the clipboard refused it.
    bool CopyText(const std::string& text, std::string* why = nullptr);

    // What the next share does: true reports a failure (then the switch goes back).
    bool failNext = false;
    // What the last share offered (tests, the dump).
    std::string lastText, lastUrl;
    int shares = 0;
    std::string lastCopied;  // what CopyText was last given

private:
    std::function<void(std::function<void()>)> post_;
    bool clipboard_;
};

}  // namespace host
