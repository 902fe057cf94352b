#pragma once
// The debug log: plain text lines, no levels. Lines go to stderr, to any
// active capture, which tests use to check that a refusal was reported, and
// to a short history the game's debug console shows. Lines may come from any
// thread (workers report their failures themselves).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace host {

void LogLine(std::string_view line);

// Log("Loaded ", n, " patterns") writes one line made of its arguments.
template <class... Args>
void Log(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    LogLine(out.str());
}

// Collects every line logged while it lives (tests check refusals with it).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Read on the thread that made the capture, once the workers it waits
    // for have logged.
    const std::string& Text() const { return text_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    void Clear() { text_.clear(); }
    void Append(std::string_view line);

private:
    std::string text_;
    LogCapture* previous_;
};

// Keeps lines off stderr (captures still see them); the test suite uses it to
// keep its output readable.
void SetLogQuiet(bool quiet);

// The history: the last LOG_HISTORY_LINES lines, each cut to
// LOG_HISTORY_LINE_BYTES bytes (at a character's boundary), so that a
// session that logs for hours, or one line that carries a whole document,
// costs a few tens of kilobytes at most.
constexpr size_t LOG_HISTORY_LINES = 200;
constexpr size_t LOG_HISTORY_LINE_BYTES = 300;
// Up to `n` of the newest lines, oldest first.
std::vector<std::string> RecentLogLines(size_t n = LOG_HISTORY_LINES);
// How many lines were logged since the process started: a reader of the
// history compares it with the count it last saw, and does nothing while it
// has not moved.
uint64_t LogLineCount();

}  // namespace host
