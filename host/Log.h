#pragma once
// The debug log: plain text lines, no levels. Lines go to stderr, to any
// active capture, which tests use to check that a refusal was reported, and
// to a short history the game's debug console shows. Lines may come from any
// thread (workers report their failures themselves).
//
// Much of what is logged comes from outside: the remote configuration's key
// names and values, a server's error text, a file's name. Every line is
// therefore made safe here, where it is written, rather than by each caller
// (see SafeLogLine).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace host {

void LogLine(std::string_view line);

// A line as the log writes it. Control bytes are written out as escapes (a
// line feed or carriage return as \n and \r, a tab as \t, any other as
// \xNN), so that a value can neither start a line of its own that looks like
// the game's, nor steer the terminal with an escape sequence, nor end the
// line early with a NUL. The C1 controls, the line and paragraph separators
// and the bidirectional overrides, which some viewers also obey, become
// \uNNNN; a byte that is no part of a UTF-8 character becomes \xNN. A
// backslash already in the text is left as it is: the escapes are for a
// person reading the log, not for parsing it back. A line longer than
// LOG_LINE_BYTES is cut at a character's boundary (never inside an escape),
// and ends with a mark giving the length it had.
constexpr size_t LOG_LINE_BYTES = 4096;
std::string SafeLogLine(std::string_view line);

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
