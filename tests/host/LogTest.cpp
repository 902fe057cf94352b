// The log's history, which the game's debug console shows: bounded in lines
// and in bytes a line, and whole under lines from several threads at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "host/Log.h"

namespace {

// The history's lines that start with `prefix`, oldest first (other tests'
// lines may stand between them).
std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (std::string& l : host::RecentLogLines())
        if (l.rfind(prefix, 0) == 0) out.push_back(std::move(l));
    return out;
}

TEST(LogTest, LinesFromFourThreadsAtOnceAllArriveWholeAndInEachThreadsOrder) {
    host::LogCapture quiet;  // the capture chain is touched from every thread too
    constexpr int THREADS = 4, EACH = 45;  // 180 lines: within the history's bound
    static_assert(THREADS * EACH <= host::LOG_HISTORY_LINES);
    uint64_t before = host::LogLineCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < EACH; ++i) host::Log("concurrent ", t, " ", i, " ", std::string(40, 'a' + t));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(host::LogLineCount() - before, static_cast<uint64_t>(THREADS * EACH));
    std::vector<std::string> lines = Lines("concurrent ");
    ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * EACH));
    std::vector<int> next(THREADS, 0);
    for (const std::string& l : lines) {
        int t = -1, i = -1;
        char tail[64] = {};
        ASSERT_EQ(std::sscanf(l.c_str(), "concurrent %d %d %63s", &t, &i, tail), 3) << l;
        ASSERT_TRUE(t >= 0 && t < THREADS) << l;
        EXPECT_EQ(i, next[t]++) << "thread " << t << "'s lines out of order or lost";
        EXPECT_EQ(std::string(tail), std::string(40, 'a' + t)) << "a line mixed with another: " << l;
    }
    EXPECT_TRUE(quiet.Contains("concurrent 3 44 "));
}

TEST(LogTest, TheHistoryKeepsOnlyTheNewestLinesEachCutAtACharactersBoundary) {
    host::LogCapture quiet;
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
        EXPECT_EQ(quiet.Text().substr(quiet.Text().size() - c.line.size() - 1), c.line + "\n")
            << "a capture and stderr get the whole line";
    }
}

}  // namespace
