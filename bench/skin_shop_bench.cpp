// The skin shop: a frame with the strip of frogs coasting and gliding onto
// the next frog, drawn by the software renderer at 540 x 960. Run by hand:
//   ./build/bench/skin_shop_bench
// Goal: a gliding frame under 4 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "host/Log.h"
#include "host/ui/ScrollRect.h"

namespace {

using plimo::Game;
using plimo::UIState;

// range(0): 1 the strip moves, 0 it is hidden: the screen's backdrop alone
// (the world, the blur, the card), so the difference is the strip's cost.
void BM_SkinStripGlidingRendered540x960(benchmark::State& state) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.render = true;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<Game>(o);
    for (int i = 0; i < 8; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    g->gm().ShowUI(UIState::SKIN);
    for (int i = 0; i < 60; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);  // the blur has come in
    plimo::ScrollRectSnap& shop = *g->skinShop();
    host::ui::ScrollRect& strip = *shop.rectFaster;
    if (state.range(0) == 0) strip.content->object().SetActive(false);
    double renderMs = 0, updateMs = 0;
    int64_t frames = 0, frogsPassed = 0;
    int last = shop.MinButtonNum();
    float dir = -1;
    for (auto _ : state) {
        // A flick whenever it has settled, turning back at either end, so
        // every frame coasts or glides.
        if (!shop.Moving()) {
            if (shop.MinButtonNum() >= 26) dir = 1;
            if (shop.MinButtonNum() <= 1) dir = -1;
            strip.SetVelocity({dir * 2500, 0});
        }
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        const auto& p = g->engine().profile;
        renderMs += p.renderMs;
        updateMs += p.updateMs + p.lateMs;
        ++frames;
        frogsPassed += std::abs(shop.MinButtonNum() - last);
        last = shop.MinButtonNum();
    }
    state.counters["render_ms"] = renderMs / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["frogs_per_frame"] = static_cast<double>(frogsPassed) / frames;
}
BENCHMARK(BM_SkinStripGlidingRendered540x960)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
