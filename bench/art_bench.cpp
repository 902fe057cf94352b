// What drawing the game's art costs on the main thread: every frog skin with
// its five faces (as when a skin is first worn), the interface pictures the
// screens make at start-up, the pattern pieces, the Moon and scenery, and
// the desktop ad network's house ads.
// Sizes are those of a 1080 x 1920 phone (100 pixels a world unit). Run by
// hand on one core:
//   taskset -c 2 ./build/bench/art_bench
// Goal: no slower than the last measurement in docs/design-notes.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "flow/AdArt.h"
#include "flow/UiArt.h"
#include "host/Image.h"
#include "playfield/FrogArt.h"
#include "playfield/MoonArt.h"
#include "playfield/PatternArt.h"
#include "playfield/SceneryArt.h"

namespace {

using host::Color;
using host::Image;
namespace ua = plimo::uiart;

constexpr float PPU = 100;  // pixels a world unit at 1080 x 1920
int Px(float units) { return static_cast<int>(units * PPU + 0.5f); }

// Keeps the compiler from dropping a picture nobody looks at.
void Keep(const Image& img) { benchmark::DoNotOptimize(img.rgba.data()); }

void BM_Skins(benchmark::State& state) {
    plimo::FrogArt art(nullptr, PLIMO_CONTENT_DIR "/skins");
    std::vector<plimo::SkinLook> looks;
    for (int i = 0; i < 28; ++i) {
        std::string name = (i < 10 ? "frog_0" : "frog_") + std::to_string(i);
        looks.push_back(art.Look(name));
    }
    for (auto _ : state)
        for (const plimo::SkinLook& look : looks)
            for (const Image& face : plimo::FrogArt::DrawFaces(look)) Keep(face);
    // Seconds a skin, as when it is first worn.
    state.counters["per_skin"] =
        benchmark::Counter(28.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Skins)->Unit(benchmark::kMillisecond);

void BM_Interface(benchmark::State& state) {
    const Color top = Color::Rgb8(0x7d, 0xe0, 0x5c), bottom = Color::Rgb8(0x2f, 0xa8, 0x3d);
    for (auto _ : state) {
        for (int i = 1; i < ua::ICON_COUNT; ++i) {
            Keep(ua::RoundButton(150, top, bottom, static_cast<ua::Icon>(i)));
            Keep(ua::RoundButton(300, top, bottom, static_cast<ua::Icon>(i)));
        }
        Keep(ua::PillButton(560, 150, top, bottom, ua::Icon::VIDEO));
        Keep(ua::PillButton(440, 120, top, bottom, ua::Icon::NONE));
        Keep(ua::Card(900, 200, Color::Rgb8(0xff, 0xfb, 0xf2), Color::Rgb8(0xff, 0xe6, 0xb8)));
        Keep(ua::Pill(300, 80, Color::Rgb8(0x2a, 0x4a, 0x6e)));
        Keep(ua::Panel(1000, 1400, Color::Rgb8(0xff, 0xfb, 0xf2), Color::Rgb8(0xff, 0xe6, 0xb8)));
        Keep(ua::Ribbon(900, 200, Color::Rgb8(0xff, 0x6b, 0x6b)));
        for (bool filled : {true, false}) {
            Keep(ua::Star(200, filled));
            Keep(ua::Heart(120, filled));
            Keep(ua::ToggleSwitch(180, 100, filled));
        }
        Keep(ua::Coin(120));
        Keep(ua::RingTrack(400, 40));
        Keep(ua::Ring(400, 40, top));
        Keep(ua::RingHandle(60));
        Keep(ua::BarFrame(700, 60));
        ua::PixelRect in = ua::BarInner(700, 60);
        Keep(ua::BarFill(in.w, in.h, top, bottom));
        Keep(ua::Badge(90, Color::Rgb8(0xf2, 0x3a, 0x3a)));
        Keep(ua::Dot(40));
    }
}
BENCHMARK(BM_Interface)->Unit(benchmark::kMillisecond);

void BM_PatternPieces(benchmark::State& state) {
    struct Piece {
        const char* kind;
        const char* look;
        host::Vec2 size;
    };
    static const Piece pieces[] = {
        {"block", "grass", {3.0f, 0.8f}}, {"block", "stone", {3.0f, 0.8f}}, {"block", "wood", {2.0f, 0.8f}},
        {"block", "ice", {2.0f, 0.6f}},   {"block", "candy", {4.0f, 1.0f}}, {"spike", "red", {2.0f, 0.6f}},
        {"spike", "purple", {3.0f, 0.6f}}, {"saw", "", {1.6f, 1.6f}},       {"coin", "", {0.8f, 0.8f}},
        {"jumpblock", "", {1.2f, 0.8f}},  {"creeper", "", {1.0f, 4.0f}},   {"debris", "", {0.8f, 0.8f}},
        {"deco", "tuft", {0.8f, 0.8f}},   {"deco", "flower", {0.8f, 0.8f}},
    };
    for (auto _ : state)
        for (const Piece& p : pieces)
            Keep(plimo::PatternArt::Draw(p.kind, p.look, p.size, Px(p.size.x), Px(p.size.y)));
}
BENCHMARK(BM_PatternPieces)->Unit(benchmark::kMillisecond);

void BM_MoonAndScenery(benchmark::State& state) {
    namespace ma = plimo::moonart;
    namespace sc = plimo::scenery;
    const float lw = 12;  // landscape width in world units
    for (auto _ : state) {
        Keep(ma::Disc(Px(3.2f)));
        for (ma::Mood m : {ma::Mood::CALM, ma::Mood::OPEN, ma::Mood::HAPPY, ma::Mood::SLEEPY}) Keep(ma::Face(m, Px(3.2f)));
        Keep(ma::Glow(Px(3.2f * 1.6f)));
        Keep(ma::Ring(Px(2.6f)));
        Keep(ma::EggTop(Px(1.6f)));
        Keep(ma::ShellBit(Px(0.4f)));
        Keep(sc::Sky(1080, 1920));
        for (int i = 0; i < 3; ++i) Keep(sc::Cloud(i, Px(3.0f + 0.8f * i)));
        Keep(sc::Hill(Px(lw), Px(3.5f), lw, 1.5f));
        Keep(sc::Egg(Px(1.6f), false));
        Keep(sc::ShellBottom(Px(1.6f)));
        Keep(sc::ArrowShaft(32, 96));
        Keep(sc::ArrowHead(Px(0.72f)));
        for (const char* kind : {"puff", "star", "spark", "glow", "twinkle", "crescent"}) Keep(sc::Particle(kind, 64));
        Keep(sc::GoalRibbon(Px(10.8f), Px(0.9f)));
        Keep(sc::FarMountains(Px(lw), Px(5), lw));
        Keep(sc::RollingHills(Px(lw), Px(4), lw));
        for (int kind = 0; kind < 3; ++kind) Keep(sc::BgPlant(kind, Px(2), Px(2.2f)));
        Keep(sc::BgMoon(Px(5.5f)));
        Keep(sc::CloudBank(Px(lw), Px(7), lw));
        Keep(sc::WallSide(Px(1.0f), Px(4), 1.0f, 4));
        Keep(sc::Hand(Px(1.1f)));
    }
}
BENCHMARK(BM_MoonAndScenery)->Unit(benchmark::kMillisecond);

// One frame of a house ad's video at the default window's size, as the ad
// network draws the frames ahead of showing them (goal: well under 100 ms a
// frame), then the same at the biggest screen, and the banner and plates.
void BM_AdCreative(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    int frame = 0;
    for (auto _ : state) {
        for (int v = 0; v < ua::AD_VARIANTS; ++v) Keep(ua::AdCreative(w, h, v, (frame % 8) / 8.0f));
        ++frame;
    }
    state.counters["per_frame"] = benchmark::Counter(ua::AD_VARIANTS * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdCreative)->Args({540, 960})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

void BM_AdPlates(benchmark::State& state) {
    for (auto _ : state) {
        for (int v = 0; v < ua::AD_VARIANTS; ++v) Keep(ua::AdBanner(1080, 168, v));
        Keep(ua::AdBadge(120, 60));
        Keep(ua::AdCountdown(120));
        Keep(ua::AdSplashBackdrop(540, 960));
    }
}
BENCHMARK(BM_AdPlates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
