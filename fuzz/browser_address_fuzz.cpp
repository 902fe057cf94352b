// Arbitrary bytes as an address from the configuration into the browser's
// check (host/Browser), and as a log line into the debug console's rows
// (flow/DebugConsole). An accepted address must be a web address by every
// rule the check states, so a refusal's reason can never be skipped by an
// odd byte; the rows must each fit their width, hold whole UTF-8 sequences
// and no control character, and keep every letter of a plain line in order. fuzz/README.md says how to run it.

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "flow/DebugConsole.h"
#include "host/Browser.h"

namespace {

bool Lower(const std::string& s, size_t n, const char* prefix) {
    for (size_t i = 0; i < n; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void CheckAddress(const std::string& url) {
    std::string why;
    if (!host::IsWebAddress(url, &why)) {
        if (why.empty()) std::abort();
        return;
    }
    size_t rest = Lower(url, 8, "https://") ? 8 : Lower(url, 7, "http://") ? 7 : 0;
    if (rest == 0) std::abort();
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) std::abort();
    std::string host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (host.empty() || host[0] == ':') std::abort();
}

void CheckRows(const std::string& line, int columns) {
    bool plain = true;  // printable ASCII only: every letter must come through, in order
    std::string visible;
    for (unsigned char c : line) {
        plain = plain && c >= 0x20 && c < 0x7F;
        if (c > 0x20 && c < 0x7F) visible += static_cast<char>(c);
    }
    std::string shown;
    for (const std::string& row : plimo::DebugConsole::Wrap(line, columns)) {
        // Whole UTF-8 sequences only, no control character, within the width.
        int used = 0;
        for (size_t i = 0; i < row.size();) {
            unsigned char c = static_cast<unsigned char>(row[i]);
            if (c < 0x20 || c == 0x7F) std::abort();
            size_t n = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
            if (n == 0 || i + n > row.size()) std::abort();
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(row[i + k]) & 0xC0) != 0x80) std::abort();
            used += n >= 3 ? 2 : 1;
            i += n;
        }
        if (used > std::max(columns, 16)) std::abort();
        for (unsigned char c : row)
            if (c != ' ') shown += static_cast<char>(c);
    }
    if (plain && shown != visible) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckAddress(bytes);
    CheckRows(bytes, size > 0 ? data[0] % 120 : 20);
    return 0;
}
