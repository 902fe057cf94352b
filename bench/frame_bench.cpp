// Frame cost with the frog in flight: update and physics alone, and with the
// software renderer drawing the 540 x 960 picture. Run by hand:
//   ./build/bench/frame_bench
// Goals: update and physics under 0.1 ms, a software-rendered frame under 4 ms;
// a special trail adds little to either.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/InFlight.h"
#include "host/Particles.h"

namespace {

using plimo::bench::InFlight;
using plimo::bench::KeepFlying;

void Run(benchmark::State& state, bool render, int skin = 0) {
    auto g = InFlight(render, skin);
    double physicsMs = 0, updateMs = 0, renderMs = 0, audioMs = 0;
    int64_t frames = 0;
    double trailParticles = 0;
    std::vector<host::ParticleSystem*> systems;
    if (host::Object* t = g->frog().SpecialTrail()) t->GetComponentsInChildren(systems, true);
    if (skin != 0 && systems.empty()) state.SkipWithError("the special trail is not worn");
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, render);
        const auto& p = g->engine().profile;
        physicsMs += p.physicsMs;
        updateMs += p.updateMs + p.lateMs;
        renderMs += p.renderMs;
        audioMs += p.audioMs;
        ++frames;
        for (host::ParticleSystem* ps : systems) trailParticles += static_cast<double>(ps->ParticleCount());
        state.PauseTiming();
        KeepFlying(*g);
        state.ResumeTiming();
    }
    state.counters["physics_ms"] = physicsMs / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["render_ms"] = renderMs / frames;
    state.counters["audio_mix_ms"] = audioMs / frames;
    if (skin != 0) state.counters["trail_particles"] = trailParticles / frames;
}

void BM_FrameUpdateAndPhysics(benchmark::State& s) { Run(s, false); }
void BM_FrameSoftwareRendered540x960(benchmark::State& s) { Run(s, true); }
// The same frames with a special skin's trail (ribbons and particles) in
// place of the plain one: skin 22 to 27 by the argument.
void BM_FrameUpdateSpecialTrail(benchmark::State& s) { Run(s, false, static_cast<int>(s.range(0))); }
void BM_FrameRenderedSpecialTrail(benchmark::State& s) { Run(s, true, static_cast<int>(s.range(0))); }

// The trail's own drawing, over a rendered frame: the plain trail (0) or a
// special skin's ribbons and particles (22 to 27).
void BM_TrailDraw(benchmark::State& state) {
    int skin = static_cast<int>(state.range(0));
    auto g = InFlight(true, skin);
    // Every timed frame a flight: the goal line out of reach, so no stage
    // clear takes the frog (and its trail) away halfway through.
    if (host::Object* goal = g->gm().GoalLine()) goal->SetPosition({0, 1e5f, 0});
    std::vector<host::Drawable*> drawables;
    if (host::Object* t = g->frog().SpecialTrail()) t->GetComponentsInChildren(drawables, true);
    else if (g->frog().trail) drawables.push_back(g->frog().trail);
    host::Renderer& r = *g->engine().renderer;
    std::vector<double> each(drawables.size());  // per ribbon and particle system, for tuning the looks
    double playing = 0;
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        KeepFlying(*g);
        playing += g->gm().playerState() == plimo::PlayerState::PLAYING;
        double total = 0;
        for (size_t i = 0; i < drawables.size(); ++i) {
            if (!drawables[i]->object().ActiveInHierarchy()) continue;
            auto t0 = std::chrono::steady_clock::now();
            drawables[i]->Draw(r);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            each[i] += s;
            total += s;
        }
        state.SetIterationTime(total);
    }
    state.counters["playing"] = playing / static_cast<double>(state.iterations());
    for (size_t i = 0; i < drawables.size(); ++i)
        state.counters[drawables[i]->object().name + "_us"] = each[i] * 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FrameUpdateAndPhysics)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameSoftwareRendered540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameUpdateSpecialTrail)->DenseRange(22, 27)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameRenderedSpecialTrail)->DenseRange(22, 27)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed count: each timed draw waits for a whole frame to be rendered first.
BENCHMARK(BM_TrailDraw)->Arg(0)->DenseRange(22, 27)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
