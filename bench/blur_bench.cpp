// The blur behind the screens on the software-rendered 540 x 960 picture: a
// whole frame of the game with the frog in flight, without blur, with the
// camera's blur animating in and out without a pause and its dark overlay
// over the whole screen as the screens show it, and the blur without the
// overlay; then the blur alone at its first and its last step. Run by hand
// on one core:
//   taskset -c 2 ./build/bench/blur_bench
// Goal: a frame with the blur animating under 6 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Game.h"
#include "bench/InFlight.h"
#include "flow/Blur.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"

namespace {

using Clk = std::chrono::steady_clock;

using plimo::bench::KeepFlying;
std::unique_ptr<plimo::Game> InFlight() { return plimo::bench::InFlight(true); }

// The camera's blur component: the game's own, or one made as the game makes it.
plimo::Blur& CameraBlur(plimo::Game& g, bool withOverlay) {
    host::Object& cam = g.engine().camera->object();
    plimo::Blur* blur = cam.GetComponent<plimo::Blur>();
    if (!blur) {
        blur = &cam.AddComponent<plimo::Blur>();
        blur->SetEnabled(false);
        blur->postBlur = &g.engine().camera->blur;
        blur->runState = [&g] { return g.gm().playerState(); };
        host::Object& o = host::ui::MakeElement(g.canvas().object(), "benchDim", {0, 0}, {1, 1}, {}, {});
        blur->fader = &o.AddComponent<host::ui::Image>();
        blur->fader->color = {0, 0, 0, 0};
        blur->fader->raycastTarget = false;
    }
    if (!withOverlay) blur->fader = nullptr;  // its colour stays clear: it draws nothing
    return *blur;
}

void Report(benchmark::State& state, std::vector<double>& frameMs, double renderMs, int64_t blurredFrames) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double v : frameMs) sum += v;
    state.counters["mean_ms"] = sum / frameMs.size();
    state.counters["p95_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 95 / 100)];
    state.counters["render_ms"] = renderMs / frameMs.size();
    state.counters["blurred_share"] = static_cast<double>(blurredFrames) / frameMs.size();
}

// mode 0: no blur; 1: the blur animating with its overlay; 2: without the overlay.
void BM_GameFrame540x960(benchmark::State& state) {
    int mode = static_cast<int>(state.range(0));
    auto g = InFlight();
    plimo::Blur* blur = mode > 0 ? &CameraBlur(*g, mode == 1) : nullptr;
    bool nextIn = true;
    std::vector<double> frameMs;
    double renderMs = 0;
    int64_t blurred = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepFlying(*g);
        if (blur && !blur->IsPlaying()) {
            // Callers enable it before they animate it; a blur out ends disabled.
            blur->SetEnabled(true);
            blur->SetBlur(nextIn);
            nextIn = !nextIn;
        }
        blurred += g->engine().camera->blur.enabled;
        state.ResumeTiming();
        auto t0 = Clk::now();
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clk::now() - t0).count());
        renderMs += g->engine().profile.renderMs;
    }
    Report(state, frameMs, renderMs, blurred);
}

// Renderer::Blur alone on the picture of the game's first frame.
void BM_BlurOnly540x960(benchmark::State& state) {
    auto g = InFlight();
    g->Frame(host::HEADLESS_FRAME_TIME, true);
    host::PostBlur b{true, static_cast<int>(state.range(0)), state.range(0) ? 1.0f : 0.0f};
    host::Renderer& r = *g->engine().renderer;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clk::now();
        r.Blur(b);
        ms.push_back(std::chrono::duration<double, std::milli>(Clk::now() - t0).count());
    }
    Report(state, ms, 0, static_cast<int64_t>(ms.size()));
}

BENCHMARK(BM_GameFrame540x960)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BlurOnly540x960)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
