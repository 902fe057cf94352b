// The cost of reporting an analytics event: kept in memory (what a frame
// pays, with the sixteenth appending the lot), and appended at once (what a
// save point pays for one line). Goal: well under 0.1 ms either way, so no
// frame notices. The debug log's line is left out (SetLogQuiet): its cost is
// stderr's. Run by hand: ./build/bench/analytics_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/Log.h"
#include "services/AnalyticsModify.h"

namespace {

namespace fs = std::filesystem;

struct TempFile {
    fs::path dir = fs::temp_directory_path() / ("plimo-analytics-bench-" + std::to_string(::getpid()));
    TempFile() { fs::create_directories(dir); }
    ~TempFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string File() const { return (dir / plimo::AnalyticsModify::FILE_NAME).string(); }
};

void BM_LogEvent(benchmark::State& state) {
    host::SetLogQuiet(true);
    TempFile t;
    plimo::AnalyticsModify a(t.File());
    int n = 0;
    for (auto _ : state) a.StageGameover(++n, 2);
}
BENCHMARK(BM_LogEvent);

void BM_LogEventAndFlush(benchmark::State& state) {
    host::SetLogQuiet(true);
    TempFile t;
    plimo::AnalyticsModify a(t.File());
    int n = 0;
    for (auto _ : state) {
        a.EndlessEnter(++n);
        a.Flush();
    }
}
BENCHMARK(BM_LogEventAndFlush);

}  // namespace

BENCHMARK_MAIN();
