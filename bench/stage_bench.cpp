// Stage costs: loading every pattern archive at start-up (pictures included),
// assembling a stage, and a frame of the busiest stage with the frog in
// flight. Goals: archives under 20 ms, a stage under 1 ms, a frame of the
// busiest stage under 0.2 ms. Run by hand: ./build/bench/stage_bench

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Archive.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "playfield/PatternArt.h"

namespace {

plimo::GameOptions Options(bool render) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.render = render;
    o.audio = false;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    o.assetDir = PLIMO_ASSET_DIR;
    return o;
}

void BM_LoadAllArchives(benchmark::State& state) {
    plimo::Game game(Options(true));
    host::Renderer* r = game.engine().renderer.get();
    float ppu = r->PixelsPerWorldUnit(9.6f);
    size_t patterns = 0;
    for (auto _ : state) {
        plimo::PatternArt art(r, ppu);  // cold: every picture drawn again
        plimo::PatternKit kit = game.gm().Builder().Kit();
        kit.art = [&art](const std::string& k, const std::string& l, host::Vec2 s) { return art.Get(k, l, s); };
        patterns = 0;
        for (const char* pool : {"start", "easy", "normal", "hard", "fever"}) {
            host::Archive a;
            std::string err;
            host::Archive::Load(std::string(PLIMO_ASSET_DIR) + "/Android/assetbundle/pattern/" + pool, a, err);
            for (auto& e : a.entries) {
                auto res = plimo::LoadPattern(e.data, e.name, kit);
                patterns += res.templ ? 1 : 0;
                benchmark::DoNotOptimize(res);
            }
        }
    }
    state.counters["patterns"] = static_cast<double>(patterns);
}

void BM_AssembleStage(benchmark::State& state) {
    plimo::Game game(Options(false));
    auto& gm = game.gm();
    game.Frame(host::HEADLESS_FRAME_TIME, false);
    int stage = 121;
    for (auto _ : state) {
        gm.SetSelectedStage(stage++);
        gm.ResetPatterns();
        gm.SetPatterns();
        // As in play, frames pass before the next stage: removals land and Box2D
        // settles the new bodies.
        state.PauseTiming();
        game.Frame(host::HEADLESS_FRAME_TIME, false);
        state.ResumeTiming();
    }
}

// The stage (of the first 300) with the most pieces, played with the frog in flight.
void BM_BusiestStageFrame(benchmark::State& state) {
    plimo::Game game(Options(false));
    auto& gm = game.gm();
    game.Frame(host::HEADLESS_FRAME_TIME, false);
    int best = 11;
    size_t most = 0;
    auto count = [](const host::Object& o, auto& self) -> size_t {
        size_t n = o.Components().size();
        for (auto* c : o.Children()) n += self(*c, self);
        return n;
    };
    for (int s = 11; s < 300; ++s) {
        gm.SetSelectedStage(s);
        gm.ResetPatterns();
        gm.SetPatterns();
        size_t n = 0;
        for (auto* p : gm.Builder().Instances()) n += count(*p, count);
        if (n > most) most = n, best = s;
        game.Frame(host::HEADLESS_FRAME_TIME, false);
    }
    gm.Builder().ForgetBuiltStage();
    gm.SetSelectedStage(best);
    auto& in = game.engine().input;
    auto launch = [&] {
        gm.SetStateByIdx(1);
        in.QueuePress({540, 1400});
        game.Frame(host::HEADLESS_FRAME_TIME, false);
        in.QueueMove({540, 1560});
        game.Frame(host::HEADLESS_FRAME_TIME, false);
        in.QueueRelease();
        game.Frame(host::HEADLESS_FRAME_TIME, false);
    };
    launch();
    double physics = 0, update = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame(host::HEADLESS_FRAME_TIME, false);
        physics += game.engine().profile.physicsMs;
        update += game.engine().profile.updateMs + game.engine().profile.lateMs;
        ++frames;
        state.PauseTiming();
        // Keep the run going: back into the air, and back into play after a hazard.
        auto& frog = game.frog();
        if (gm.IsGameOver() || !frog.object().ActiveInHierarchy()) {
            launch();
        } else if (frog.rb->velocity().y < -4) {
            frog.Jump({0.1f, 1, 0}, 18);
        }
        state.ResumeTiming();
    }
    state.counters["stage"] = best;
    state.counters["components"] = static_cast<double>(most);
    state.counters["physics_ms"] = physics / std::max<int64_t>(1, frames);
    state.counters["update_ms"] = update / std::max<int64_t>(1, frames);
}

BENCHMARK(BM_LoadAllArchives)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AssembleStage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BusiestStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
