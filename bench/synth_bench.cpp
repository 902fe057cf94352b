// Start-up cost of the sound set: every clip is synthesised from its
// definition when the game starts. Run by hand in a Release build:
//   ./build/bench/synth_bench
// Goal: all 23 clips, the 20 s stereo music included, under 50 ms on one core.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/Synth.h"

namespace {

const std::string kSounds = std::string(PLIMO_CONTENT_DIR) + "/sounds";

// The whole load, as the game does it: read both files and synthesise.
void BM_LoadAllSounds(benchmark::State& state) {
    host::SetLogQuiet(true);
    double synthMs = 0;
    for (auto _ : state) {
        plimo::SoundBank bank;
        std::string error;
        if (!plimo::SoundBank::Load(kSounds, bank, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        synthMs += bank.synthMs;
        benchmark::DoNotOptimize(bank.clips.data());
    }
    state.counters["synth_ms"] = benchmark::Counter(synthMs / double(state.iterations()));
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One definition file alone (parse and synthesis, the file already in memory).
void SynthesiseFile(benchmark::State& state, const char* file) {
    host::SetLogQuiet(true);
    std::string text;
    if (!host::ReadFile(kSounds + "/" + file, text)) {
        state.SkipWithError("cannot read the definitions");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        std::vector<plimo::SynthClip> clips;
        std::string error;
        if (!plimo::SynthesiseSoundFile(file, text, clips, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        seconds = 0;
        for (const auto& c : clips) seconds += c.Seconds();
        benchmark::DoNotOptimize(clips.data());
    }
    state.counters["audio_s"] = seconds;
}
void BM_Music(benchmark::State& state) { SynthesiseFile(state, "music.json"); }
void BM_Effects(benchmark::State& state) { SynthesiseFile(state, "effects.json"); }
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
