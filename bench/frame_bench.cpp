// Frame cost with the frog in flight: update and physics alone, and with the
// software renderer drawing the 540 x 960 picture. Run by hand:
//   ./build/bench/frame_bench
// Goals: update and physics under 0.1 ms, a software-rendered frame under 4 ms;
// a special trail adds little to either, and so do a stage's theme, its fish,
// its bubbles and the egg's ring of light.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/InFlight.h"
#include "flow/GameManager.h"
#include "host/Particles.h"
#include "services/VoskSDK.h"

namespace {

using plimo::bench::InFlight;
using plimo::bench::KeepFlying;

void Run(benchmark::State& state, bool render, int skin = 0) {
    auto g = InFlight(render, skin);
    // Every timed frame a flight. Left in place, the goal line takes the frog
    // about 600 frames in, and the rest of the run timed the stage-clear
    // scene (the Moon, its glow and the screen: 4.4 to 4.8 ms a frame, flat,
    // nearly all of it SDL blending pixels) and not the flight: that, not
    // anything growing, was why the whole run averaged 2.7 ms against 1.2 ms
    // over its first 700 frames. BM_FrameStageClearRendered540x960 times that scene.
    if (host::Object* goal = g->gm().GoalLine()) goal->SetPosition({0, 1e5f, 0});
    double physicsMs = 0, updateMs = 0, renderMs = 0, audioMs = 0;
    int64_t frames = 0;
    double trailParticles = 0, playing = 0;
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
        playing += g->gm().playerState() == plimo::PlayerState::PLAYING;
        state.PauseTiming();
        KeepFlying(*g);
        state.ResumeTiming();
    }
    state.counters["physics_ms"] = physicsMs / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["render_ms"] = renderMs / frames;
    state.counters["audio_mix_ms"] = audioMs / frames;
    state.counters["playing"] = playing / static_cast<double>(frames);  // the share of frames in flight
    if (skin != 0) state.counters["trail_particles"] = trailParticles / frames;
}

// The frog in the Moon at a stage's end, its screen with the stars and the
// reward ring over it: the scene a long flight used to reach.
void BM_FrameStageClearRendered540x960(benchmark::State& state) {
    auto g = InFlight(true);
    g->frog().object().SetPosition({0, g->gm().GoalLine()->Position().y - 2.5f, 0});
    if (g->frog().rb) g->frog().rb->SetVelocity({0, 12});
    for (int i = 0; i < 600; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);  // on to full_idle
    if (g->gm().playerState() != plimo::PlayerState::STAGECLEAR) state.SkipWithError("no stage clear");
    double renderMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        renderMs += g->engine().profile.renderMs;
        ++frames;
    }
    state.counters["render_ms"] = renderMs / static_cast<double>(frames);
}

// A themed stage waiting for its launch, at night (stage 36): the sky
// painted for the theme, the tinted clouds, mountains, hills and starting
// hill, six fish swimming, the bubbles risen through the whole view and the
// ring of light pulsing round the egg. `state.range(0)` is the stage.
void BM_FrameThemedStageReady540x960(benchmark::State& state) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<plimo::Game>(o);
    for (int i = 0; i < 60; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);  // the pools built
    g->gm().SetSelectedStage(static_cast<int>(state.range(0)));
    g->gm().SetStateByIdx(1);
    // Ten seconds: the bubbles fill the view and the fish reach six.
    for (int i = 0; i < 600; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    if (g->gm().playerState() != plimo::PlayerState::READY) state.SkipWithError("not waiting for the launch");
    double renderMs = 0, fish = 0, bubbles = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        renderMs += g->engine().profile.renderMs;
        fish += g->gm().fishCount;
        bubbles += static_cast<double>(g->gm().bubble ? g->gm().bubble->ParticleCount() : 0);
        ++frames;
    }
    state.counters["render_ms"] = renderMs / static_cast<double>(frames);
    state.counters["fish"] = fish / static_cast<double>(frames);
    state.counters["bubbles"] = bubbles / static_cast<double>(frames);
}

// The rating prompt open over a stage, its text from the configuration:
// `state.range(0)` characters of it (a prompt as the publisher writes one is
// a few dozen). What the screen shows of a longer one is capped, so the
// frame costs what a short prompt costs.
void BM_FrameRatePromptRendered540x960(benchmark::State& state) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<plimo::Game>(o);
    for (int i = 0; i < 8; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    const std::string words = "Rate Plimo! ";
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += words;
    text.resize(static_cast<size_t>(state.range(0)));
    nlohmann::json info = {{"rate_interval", 1}, {"rrr", "text:" + text + "\nbtn_text:Rate-Later\nreward:50\nsingle_btn:0"}};
    if (!g->vosk().ReadDocument(nlohmann::json{{"errno", 100}, {"info", info}}.dump()))
        state.SkipWithError("the configuration was not read");
    g->gm().SetSelectedStage(20);
    g->gm().SetStateByIdx(1);
    for (int i = 0; i < 30; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    if (g->gm().CurrUIState() != plimo::UIState::RATE) state.SkipWithError("the prompt did not open");
    double renderMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        renderMs += g->engine().profile.renderMs;
        ++frames;
    }
    state.counters["render_ms"] = renderMs / static_cast<double>(frames);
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
BENCHMARK(BM_FrameStageClearRendered540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Day (stage 2, the look the game always had) and night (stage 36).
BENCHMARK(BM_FrameThemedStageReady540x960)->Arg(2)->Arg(36)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameUpdateSpecialTrail)->DenseRange(22, 27)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameRenderedSpecialTrail)->DenseRange(22, 27)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameRatePromptRendered540x960)->Arg(40)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed count: each timed draw waits for a whole frame to be rendered first.
BENCHMARK(BM_TrailDraw)->Arg(0)->DenseRange(22, 27)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
