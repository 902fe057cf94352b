#include "host/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>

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
}  // namespace

void LogLine(std::string_view line) {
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
