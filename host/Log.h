#pragma once
// The debug log: plain text lines, no levels. Lines go to stderr and to any
// active capture, which tests use to check that a refusal was reported.

#include <sstream>
#include <string>
#include <string_view>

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

}  // namespace host
