// The stage select with every one of its 3999 stages reached: a frame with
// the list gliding, drawn by the software renderer at 540 x 960, and opening
// the screen (the records checked, the list jumped to the last stage and
// filled, the star total counted). Run by hand:
//   ./build/bench/select_stage_bench
// Goals: a gliding frame under 4 ms, opening under 5 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/StageSelectPanel.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/ui/RecyclingList.h"
#include "host/ui/ScrollRect.h"
#include "progression/StageStars.h"

namespace {

using plimo::Game;
using plimo::StageSelectPanel;
using plimo::StageStars;
using plimo::UIState;

// A player who has reached the last stage, with stars on every one before it.
std::unique_ptr<Game> Reached(bool render) {
    host::SetLogQuiet(true);
    plimo::GameOptions o;
    o.headless = true;
    o.render = render;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<Game>(o);
    for (int i = 0; i < 8; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    for (int n = 1; n < StageStars::STAGE_COUNT; ++n) g->prefs().SetInt(StageStars::Key(n), 1 + n % 3);
    g->gm().SetCurrStage(StageStars::STAGE_COUNT);
    return g;
}

StageSelectPanel& Panel(Game& g) {
    return *g.gm().toggleUI[static_cast<int>(UIState::SELECT_STAGE)]->GetComponent<StageSelectPanel>();
}

// range(0): 1 the list glides, 0 its rows are hidden: the screen's backdrop
// alone (the world, the blur, the card), so the difference is the list's cost.
void BM_StageListGlidingRendered540x960(benchmark::State& state) {
    auto g = Reached(true);
    g->gm().ShowUI(UIState::SELECT_STAGE);
    for (int i = 0; i < 60; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);  // the blur has come in
    host::ui::ScrollRect& scroll = *Panel(*g).stageScroller->scroll;
    if (state.range(0) == 0) scroll.content->object().SetActive(false);
    double renderMs = 0, updateMs = 0, inputMs = 0;
    int64_t frames = 0, rowsCrossed = 0;
    int lastTop = Panel(*g).FirstVisibleRow();
    float dir = -1;
    for (auto _ : state) {
        // A flick every time the glide slows, turning back at either end, so
        // every frame moves the list and rows keep being refilled.
        if (std::abs(scroll.Velocity().y) < 800) {
            float n = scroll.VerticalNormalizedPosition();
            if (n < 0.02f) dir = -1;
            if (n > 0.98f) dir = 1;
            scroll.SetVelocity({0, dir * -4000});
        }
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        const auto& p = g->engine().profile;
        renderMs += p.renderMs;
        updateMs += p.updateMs + p.lateMs;
        inputMs += p.inputMs;
        ++frames;
        int top = Panel(*g).FirstVisibleRow();
        rowsCrossed += std::abs(top - lastTop);
        lastTop = top;
    }
    state.counters["render_ms"] = renderMs / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["input_ms"] = inputMs / frames;
    state.counters["rows_per_frame"] = static_cast<double>(rowsCrossed) / frames;
    state.counters["rows_made"] = Panel(*g).stageScroller->MadeRows();
}
BENCHMARK(BM_StageListGlidingRendered540x960)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

// Opening the screen from the main menu: what a tap on the menu's stage
// button costs before the next frame is drawn, and that frame.
void BM_OpenStageSelect3999Reached(benchmark::State& state) {
    auto g = Reached(true);
    g->gm().ShowUI(UIState::SELECT_STAGE);  // built once, as the first tap builds it
    g->Frame(host::HEADLESS_FRAME_TIME, true);
    double openMs = 0, frameMs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g->gm().ShowUI(UIState::MAINMENU);
        g->Frame(host::HEADLESS_FRAME_TIME, false);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        g->gm().ShowUI(UIState::SELECT_STAGE);
        auto t1 = std::chrono::steady_clock::now();
        g->Frame(host::HEADLESS_FRAME_TIME, true);
        auto t2 = std::chrono::steady_clock::now();
        openMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++n;
    }
    state.counters["open_ms"] = openMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
    state.counters["top_row"] = Panel(*g).FirstVisibleRow();
}
BENCHMARK(BM_OpenStageSelect3999Reached)->Unit(benchmark::kMillisecond);

// The same opening for a save that reached the last stage with no records
// at all: every stage gets its record written first (once in a player's life).
void BM_OpenStageSelectWritingEveryRecord(benchmark::State& state) {
    auto g = Reached(true);
    g->gm().ShowUI(UIState::SELECT_STAGE);
    g->Frame(host::HEADLESS_FRAME_TIME, true);
    double openMs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g->gm().ShowUI(UIState::MAINMENU);
        for (int s = 1; s <= StageStars::STAGE_COUNT; ++s) g->prefs().DeleteKey(StageStars::Key(s));
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        g->gm().ShowUI(UIState::SELECT_STAGE);
        openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++n;
    }
    state.counters["open_ms"] = openMs / n;
}
BENCHMARK(BM_OpenStageSelectWritingEveryRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
