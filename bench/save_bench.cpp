// The save file through the file functions: a save of a full inventory (all
// 28 skins) with its temporary file, fsync, backup rename, rename and folder
// fsync, and a load of it, in a temporary folder on the same disk as the
// user's data (set PLIMO_BENCH_DIR to measure another one). Goal: each under
// 1 ms with the data on disk when the call returns; fsync is the disk's price
// and usually most of it. Run by hand: ./build/bench/save_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "progression/SaveFile.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path dir;
    TempFolder() {
        const char* base = std::getenv("PLIMO_BENCH_DIR");
        dir = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
              ("plimo-save-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

plimo::PlayerData FullInventory() {
    plimo::PlayerData d;
    d.currStage = 120;
    d.currCoin = 98765;
    for (int i = 0; i < plimo::SAVE_SKIN_COUNT; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "frog_%02d", i);
        d.currSkinData.push_back({i, name, i % 5 == 0});
    }
    return d;
}

// Each call timed on its own, for the spread as well as the mean.
void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

template <class F>
void Timed(benchmark::State& state, F&& f) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms);
}

void BM_SaveFullInventory(benchmark::State& state) {
    TempFolder tmp;
    std::string path = (tmp.dir / "playerData.save").string();
    plimo::PlayerData d = FullInventory();
    std::string error;
    Timed(state, [&] {
        d.currCoin++;  // a different save each time, as after a run
        if (!plimo::SavePlayerDataFile(path, d, error)) state.SkipWithError(error.c_str());
    });
}

void BM_LoadFullInventory(benchmark::State& state) {
    TempFolder tmp;
    std::string path = (tmp.dir / "playerData.save").string();
    std::string error;
    if (!plimo::SavePlayerDataFile(path, FullInventory(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    plimo::PlayerData d;
    std::string log;
    Timed(state, [&] {
        if (plimo::LoadPlayerDataFile(path, d, log) != plimo::LoadResult::LOADED) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(d);
    });
}

// The bytes alone, without the disk.
void BM_WriteAndReadBytes(benchmark::State& state) {
    plimo::PlayerData d = FullInventory();
    plimo::PlayerData back;
    std::string error;
    Timed(state, [&] {
        std::vector<uint8_t> b = plimo::WritePlayerData(d);
        if (!plimo::ReadPlayerData(b.data(), b.size(), back, error)) state.SkipWithError(error.c_str());
    });
}

BENCHMARK(BM_SaveFullInventory)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LoadFullInventory)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_WriteAndReadBytes)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
