/*
 * Offers text to other apps through SDL's clipboard when that is enabled, recording and logging
 * each request; a share reports through its callback, a copy through its return value.
 */
#include "host/ShareSheet.h"

#include <SDL.h>

#include "host/Log.h"

namespace host {

void ShareSheet::Open(const std::string& text, const std::string& url, Done done) {
    ++shares;
    lastText = text;
    lastUrl = url;
    bool fail = failNext;
    // Cleared before the report runs, so a callback can arm the next failure without losing it.
    failNext = false;
    std::string error;
    if (fail) {
        error = "the share was cancelled";
    } else if (clipboard_) {
        // No separator is added: "Score 5" and "abc" give "Score 5abc".
        std::string both = text + url;
        if (SDL_SetClipboardText(both.c_str()) != 0) {
            fail = true;
            error = std::string("the clipboard refused it: ") + SDL_GetError();
        }
    }
    Log("ShareSheet: ", fail ? "not shared" : clipboard_ ? "on the clipboard" : "shared", ": ", text, url);
    // Owns its captures, since a queued report may outlive this call.
    auto report = [done = std::move(done), fail, error] {
        if (done) done(!fail, error);
    };
    if (post_) post_(report);
    else report();
}

bool ShareSheet::CopyText(const std::string& text, std::string* why) {
    // Set before the clipboard is tried, so refused text is kept too.
    lastCopied = text;
    if (clipboard_ && SDL_SetClipboardText(text.c_str()) != 0) {
        std::string error = std::string("the clipboard refused it: ") + SDL_GetError();
        Log("ShareSheet: not copied: ", error);
        if (why) *why = error;
        return false;
    }
    Log("ShareSheet: ", clipboard_ ? "on the clipboard" : "copied", ": ", text);
    return true;
}

}  // namespace host
