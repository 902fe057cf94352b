// Frame cost with the frog in flight: update and physics alone, and with the
// software renderer drawing the 540 x 960 picture. Run by hand:
//   ./build/bench/frame_bench
// Goals: update and physics under 0.1 ms, a software-rendered frame under 4 ms.

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"

namespace {

std::unique_ptr<plimo::Game> InFlight(bool render) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.render = render;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<plimo::Game>(o);
    for (int i = 0; i < 2; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    g->gm().SetSelectedStage(2);
    g->gm().SetStateByIdx(1);
    for (int i = 0; i < 2; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    auto& in = g->engine().input;
    in.QueuePress({540, 1400});
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    in.QueueMove({560, 1560});
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    in.QueueRelease();
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    return g;
}

// Keeps the frog in the air and in view: a fresh upward kick whenever it has
// fallen below the middle of the view, as a player tapping would give it. A
// frog caught under a piece is put back in the open first, or it would kick
// every frame and fill the view with puffs no player could make.
void KeepFlying(plimo::Game& g) {
    auto& frog = g.frog();
    float camY = g.engine().camera->object().Position().y;
    if (frog.object().Position().y >= camY - 2) return;
    if (frog.rb && frog.rb->velocity().y > -1) frog.object().SetPosition({0, camY, 0});
    frog.Jump({0.2f, 1, 0}, 18);
}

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
