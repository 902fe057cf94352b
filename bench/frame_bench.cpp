// Frame cost with the frog in flight: update and physics alone, and with the
// software renderer drawing the 540 x 960 picture. Run by hand:
//   ./build/bench/frame_bench
// Goals: update and physics under 0.1 ms, a software-rendered frame under 4 ms.

#include <benchmark/benchmark.h>

#include "bench/InFlight.h"

namespace {

using plimo::bench::InFlight;
using plimo::bench::KeepFlying;

void Run(benchmark::State& state, bool render) {
    auto g = InFlight(render);
    double physicsMs = 0, updateMs = 0, renderMs = 0, audioMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, render);
        const auto& p = g->engine().profile;
        physicsMs += p.physicsMs;
        updateMs += p.updateMs + p.lateMs;
        renderMs += p.renderMs;
        audioMs += p.audioMs;
        ++frames;
        state.PauseTiming();
        KeepFlying(*g);
        state.ResumeTiming();
    }
    state.counters["physics_ms"] = physicsMs / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["render_ms"] = renderMs / frames;
    state.counters["audio_mix_ms"] = audioMs / frames;
}

void BM_FrameUpdateAndPhysics(benchmark::State& s) { Run(s, false); }
void BM_FrameSoftwareRendered540x960(benchmark::State& s) { Run(s, true); }

BENCHMARK(BM_FrameUpdateAndPhysics)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameSoftwareRendered540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
