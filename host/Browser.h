#pragma once
// The system browser: the desktop's answer to a phone opening a store page or
// a link. Only web addresses are handed over: the address comes from the
// remote configuration, and a "file:" or "javascript:" address, or anything
// else a damaged or hostile document could put there, must not reach a
// program that would run or show it.

#include <string>
#include <string_view>

namespace host {

// An http or https address (the scheme in any case) with a host, and no
// whitespace or control characters anywhere; `why` says what was wrong.
bool IsWebAddress(std::string_view url, std::string* why = nullptr);

// Starts the browser on `url` and returns without waiting for it; false (with
// a log line) when the address is refused or the browser cannot be started.
// The browser is `xdg-open`, or the program the environment variable
// PLIMO_BROWSER names; either is run with the address as its one argument,
// never through a shell.
bool OpenInBrowser(const std::string& url);

}  // namespace host
