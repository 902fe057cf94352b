// The mixer's cost per frame with every source of the sound manager busy
// (four effect sources, the protected one and the music), mixed in memory as
// a headless run does. Goal: under 0.2 ms a frame. Run by hand:
//   ./build/bench/audio_bench

#include <benchmark/benchmark.h>

#include <cmath>

#include "host/Engine.h"
#include "host/Log.h"

namespace {

void BM_MixFrameAllSourcesBusy(benchmark::State& state) {
    host::SetLogQuiet(true);
    host::EngineOptions o;
    o.headless = true;
    o.render = false;
    host::Engine e(o);
    if (!e.audio) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    std::vector<int16_t> pcm(44100 * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    auto clip = e.audio->MakeClip("tone", pcm.data(), pcm.size(), 44100, 1);
    std::vector<int16_t> stereo(44100 * 4);
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<int16_t>(6000 * std::sin(i * 0.01));
    auto music = e.audio->MakeClip("music", stereo.data(), stereo.size(), 44100, 2);
    e.scene->FinishLoading();
    std::vector<host::AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        auto& s = e.scene->Create("src").AddComponent<host::AudioSource>();
        s.clip = i == 5 ? music : clip;
        s.loop = true;
        s.pitch = 0.95f + 0.02f * i;
        s.Play();
        sources.push_back(&s);
    }
    for (auto _ : state) e.audio->Advance(1.0 / 60);
    state.counters["last_mix_ms"] = e.audio->lastMixMs;
}

BENCHMARK(BM_MixFrameAllSourcesBusy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
