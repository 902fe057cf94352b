#include "host/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "host/Utf8.h"

namespace host {
namespace {
// One lock for everything a line touches: the capture chain, the history and
// stderr, so that two threads' lines never interleave within a line and a
// capture made on the main thread sees a worker's line whole.
std::mutex g_mutex;
LogCapture* g_capture = nullptr;
bool g_quiet = false;
std::deque<std::string> g_history;
uint64_t g_count = 0;

// The first `max` bytes of `line`, not splitting a UTF-8 sequence (a cut
// through one would show as a broken glyph, or upset a font).
std::string_view Cut(std::string_view line, size_t max) {
    if (line.size() <= max) return line;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end);
}

// Characters a terminal or a viewer acts on rather than shows: the C0 and
// C1 controls and DEL, the line and paragraph separators, and the marks that
// turn the direction of the text after them.
bool Acted(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}
}  // namespace

std::string SafeLogLine(std::string_view line) {
    // The usual line, printable ASCII within the bound, comes through as it is.
    bool plain = line.size() <= LOG_LINE_BYTES;
    for (size_t i = 0; plain && i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain) return std::string(line);
    std::string out;
    out.reserve(std::min(line.size(), LOG_LINE_BYTES) + 48);
    size_t i = 0;
    while (i < line.size()) {
        char32_t cp = 0;
        size_t n = Utf8CharAt(line, i, cp);
        char escape[16];
        std::string_view piece;
        if (n == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(line[i]));
            piece = escape;
            n = 1;
        } else if (cp == '\n') {
            piece = "\\n";
        } else if (cp == '\r') {
            piece = "\\r";
        } else if (cp == '\t') {
            piece = "\\t";
        } else if (Acted(cp)) {
            std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
            piece = escape;
        } else {
            piece = line.substr(i, n);
        }
        if (out.size() + piece.size() > LOG_LINE_BYTES) break;
        out += piece;
        i += n;
    }
    if (i < line.size()) out += " [cut: the line had " + std::to_string(line.size()) + " bytes]";
    return out;
}

void LogLine(std::string_view raw) {
    // Made safe before the lock: a long line costs its writer, not every other thread.
    const std::string line = SafeLogLine(raw);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capture) g_capture->Append(line);
    g_history.emplace_back(Cut(line, LOG_HISTORY_LINE_BYTES));
    if (g_history.size() > LOG_HISTORY_LINES) g_history.pop_front();
    ++g_count;
    if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = previous_;
}

void LogCapture::Append(std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
    if (previous_) previous_->Append(line);
}

void SetLogQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quiet = quiet;
}

std::vector<std::string> RecentLogLines(size_t n) {
    std::lock_guard<std::mutex> lock(g_mutex);
    size_t take = std::min(n, g_history.size());
    return {g_history.end() - static_cast<std::ptrdiff_t>(take), g_history.end()};
}

uint64_t LogLineCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_count;
}

}  // namespace host
