// The log's history, which the game's debug console shows: bounded in lines
// and in bytes a line, and whole under lines from several threads at once;
// and every line, on stderr as in a capture, safe to read whatever it
// carries: no control byte, nothing but UTF-8, and no longer than its bound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Log.h"
#include "support/TestWorld.h"

namespace {

// The history's lines that start with `prefix`, oldest first (other tests'
// lines may stand between them).
std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test that doesn't scan the rest of the line.
    for (std::string& l : host::RecentLogLines())
        if (l.rfind(prefix, 0) == 0) out.push_back(std::move(l));
    return out;
}

TEST(LogTest, LinesFromFourThreadsAtOnceAllArriveWholeAndInEachThreadsOrder) {
    host::LogCapture quiet;  // the capture chain is touched from every thread too
    constexpr int THREADS = 4, EACH = 45;  // 180 lines: within the history's bound
    static_assert(THREADS * EACH <= host::LOG_HISTORY_LINES);
    // Only the growth of the count is checked, so lines logged before this test don't matter.
    uint64_t before = host::LogLineCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            // Each thread repeats its own letter 40 times (thread 2 writes c), so a piece of
            // another thread's line would show in the tail. The index t is captured by value
            // because the loop goes on changing it.
            for (int i = 0; i < EACH; ++i) host::Log("concurrent ", t, " ", i, " ", std::string(40, 'a' + t));
        });
    // Every thread must have finished before the count and the history are read; destroying a
    // thread that is still joinable would also end the process.
    for (auto& th : threads) th.join();
    EXPECT_EQ(host::LogLineCount() - before, static_cast<uint64_t>(THREADS * EACH));
    std::vector<std::string> lines = Lines("concurrent ");
    ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * EACH));
    // The index expected next from each thread. Lines of different threads may interleave freely,
    // but each thread's own must run 0, 1, 2 up to 44.
    std::vector<int> next(THREADS, 0);
    for (const std::string& l : lines) {
        int t = -1, i = -1;
        char tail[64] = {};
        // The width 63 leaves room in tail for the terminating zero. A result of 3 means both
        // numbers and the letters were found.
        ASSERT_EQ(std::sscanf(l.c_str(), "concurrent %d %d %63s", &t, &i, tail), 3) << l;
        // This has to stop the test, since t indexes next below.
        ASSERT_TRUE(t >= 0 && t < THREADS) << l;
        EXPECT_EQ(i, next[t]++) << "thread " << t << "'s lines out of order or lost";
        EXPECT_EQ(std::string(tail), std::string(40, 'a' + t)) << "a line mixed with another: " << l;
    }
    EXPECT_TRUE(quiet.Contains("concurrent 3 44 "));
}

TEST(LogTest, TheHistoryKeepsOnlyTheNewestLinesEachCutAtACharactersBoundary) {
    host::LogCapture quiet;
    // With 50 lines more than the history holds, numbers 0 to 49 must drop out and 50 becomes the
    // oldest. The history is then filled by this test alone, so the filtered lines can be compared
    // with its full size.
    const int total = static_cast<int>(host::LOG_HISTORY_LINES) + 50;
    for (int i = 0; i < total; ++i) host::Log("bounded ", i);
    std::vector<std::string> lines = Lines("bounded ");
    ASSERT_EQ(lines.size(), host::LOG_HISTORY_LINES);
    EXPECT_EQ(lines.front(), "bounded 50");
    EXPECT_EQ(lines.back(), "bounded " + std::to_string(total - 1));
    EXPECT_EQ(host::RecentLogLines(3).back(), lines.back());
    EXPECT_EQ(host::RecentLogLines(3).size(), 3u);

    // Long lines are cut; "é" is two bytes, so a cut at an odd byte count
    // would split one: it keeps the whole characters before the bound.
    struct Case {
        std::string line;
        size_t kept;  // bytes
    };
    const std::string head = "cut ";
    // The first line fits the bound exactly and stays whole. In the last, five bytes stand before
    // the two-byte letters, so whole letters end at odd lengths and an even bound keeps one byte
    // less. That line has 805 bytes, so the bound must be below that for the case to hold.
    const std::vector<Case> cases = {
        {head + std::string(host::LOG_HISTORY_LINE_BYTES - head.size(), 'x'), host::LOG_HISTORY_LINE_BYTES},
        {head + std::string(1000, 'x'), host::LOG_HISTORY_LINE_BYTES},
        {head + "x" + [] { std::string s; for (int i = 0; i < 400; ++i) s += "\xC3\xA9"; return s; }(),
         host::LOG_HISTORY_LINE_BYTES - 1},
    };
    for (const Case& c : cases) {
        host::LogLine(c.line);
        std::string kept = host::RecentLogLines(1).back();
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_EQ(kept, c.line.substr(0, c.kept));
        // The capture isn't cleared between cases, so only its end is compared: the line's length
        // plus one for the line feed.
        EXPECT_EQ(quiet.Text().substr(quiet.Text().size() - c.line.size() - 1), c.line + "\n")
            << "a capture and stderr get the whole line";
    }
}

// Everything written to the process's stderr while it lives.
class StderrFile {
public:
    explicit StderrFile(const std::filesystem::path& file) : file_(file) {
        // Text still buffered from before belongs to the old stderr, so it is flushed before
        // descriptor 2 changes.
        std::fflush(stderr);
        saved_ = ::dup(2);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ::dup2(::fileno(f), 2);
        // Closing the stream leaves the file open through descriptor 2, which is a duplicate.
        std::fclose(f);
        host::SetLogQuiet(false);
    }
    ~StderrFile() { Restore(); }
    // Puts stderr back on the first call and returns the file's contents on each call. The
    // destructor can therefore run it again after an explicit call, and it still restores stderr
    // if a test leaves early.
    std::string Restore() {
        if (saved_ >= 0) {
            host::SetLogQuiet(true);
            // Flushed while descriptor 2 still leads to the file; after the switch, buffered text
            // would land on the real stderr.
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::filesystem::path file_;
    int saved_ = -1;
};

TEST(LogTest, ControlBytesAreWrittenAsEscapesSoAValueCannotForgeALineOrSteerTheTerminal) {
    struct Case {
        const char* what;
        std::string line;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"plain text", "Remote configuration: 12 keys cached.", "Remote configuration: 12 keys cached."},
        {"a line feed that would start a line of its own", "name Plimo\nRemote configuration: 0 keys cached.",
         "name Plimo\\nRemote configuration: 0 keys cached."},
        {"a carriage return and a tab", "a\rb\tc", "a\\rb\\tc"},
        {"a terminal's escape sequence", "red \x1b[31mRED\x1b[0m \x1b]0;title\x07", "red \\x1B[31mRED\\x1B[0m \\x1B]0;title\\x07"},
        {"a NUL", std::string("before\0after", 12), "before\\x00after"},
        {"DEL and a C1 control (CSI)", "a\x7f b\xc2\x9b" "2J", "a\\x7F b\\u009B2J"},
        {"the line and paragraph separators", "a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "a\\u2028b\\u2029c"},
        {"a right-to-left override", "file \xe2\x80\xae" "exe.txt", "file \\u202Eexe.txt"},
        {"bytes that are not UTF-8", "caf\xe9 \xc3 \xed\xa0\x80 \xc0\xaf", "caf\\xE9 \\xC3 \\xED\\xA0\\x80 \\xC0\\xAF"},
        {"letters of every script, and a backslash, stay as they are",
         "\xe4\xbd\xa0\xe5\xa5\xbd \xd0\x9f\xd1\x80\xd0\xb8 caf\xc3\xa9 \xf0\x9f\x90\xb8 C:\\dir",
         "\xe4\xbd\xa0\xe5\xa5\xbd \xd0\x9f\xd1\x80\xd0\xb8 caf\xc3\xa9 \xf0\x9f\x90\xb8 C:\\dir"},
    };
    host::LogCapture capture;
    StderrFile err(plimo::test::Scratch("log-stderr") / "stderr.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.Clear();
        host::LogLine(c.line);
        EXPECT_EQ(capture.Text(), c.written + "\n");
        EXPECT_EQ(host::RecentLogLines(1).back(), c.written);
    }
    // Stderr is restored before the comparison, which also flushes the last lines into the file.
    std::string written = err.Restore();
    std::string expected;
    for (const Case& c : cases) expected += c.written + "\n";
    EXPECT_EQ(written, expected) << "stderr gets the same lines, one each";
}

TEST(LogTest, AnOverLongLineIsCutAtACharactersBoundaryAndSaysHowLongItWas) {
    struct Case {
        const char* what;
        std::string line;
        // This is the written form, not the input: a line feed counts here as the two bytes of its
        // escape.
        std::string unit;  // what the line repeats; the cut keeps whole ones
    };
    // Adds whole units until the size is reached, so it may overshoot: three-byte units for 20000
    // bytes give 20001.
    auto times = [](const std::string& unit, size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += unit;
        return s;
    };
    const std::vector<Case> cases = {
        {"a megabyte of letters", times("N", 1000000), "N"},
        {"CJK, three bytes a character", times("\xe5\xa5\xbd", 20000), "\xe5\xa5\xbd"},
        {"line feeds, each written as two bytes", times("\n", 5000), "\\n"},
        {"escapes, each written as four bytes", times("\x1b", 9000), "\\x1B"},
    };
    host::LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.Clear();
        host::LogLine(c.line);
        std::string got = capture.Text();
        ASSERT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << "one line";
        got.pop_back();
        // The mark gives the size of the input, not of its escaped form: 5000 line feeds are
        // reported as 5000 bytes, though they'd take 10000 written out.
        const std::string mark = " [cut: the line had " + std::to_string(c.line.size()) + " bytes]";
        // Guards the unsigned subtractions below, which would wrap around if the text were shorter
        // than the mark.
        ASSERT_GT(got.size(), mark.size());
        EXPECT_EQ(got.substr(got.size() - mark.size()), mark);
        std::string kept = got.substr(0, got.size() - mark.size());
        EXPECT_LE(kept.size(), host::LOG_LINE_BYTES);
        // With the check above, the unused room is less than one unit: at most two bytes for a
        // three-byte character.
        EXPECT_GT(kept.size(), host::LOG_LINE_BYTES - c.unit.size()) << "cut at the bound, not before it";
        EXPECT_EQ(kept.size() % c.unit.size(), 0u) << "a character or an escape split";
        EXPECT_EQ(kept, times(c.unit, kept.size()));
    }
    // A line at the bound is not cut.
    capture.Clear();
    host::LogLine(std::string(host::LOG_LINE_BYTES, 'x'));
    EXPECT_EQ(capture.Text(), std::string(host::LOG_LINE_BYTES, 'x') + "\n");
}

}  // namespace
