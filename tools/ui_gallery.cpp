// Draws every interface picture onto one sheet, for looking at them side by
// side (at the sizes a phone screen uses and at the smallest ones), and
// prints how long each takes to draw at full-screen sizes.
//
//   ui_gallery [OUT.png]     (default: ui_gallery.png)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "flow/UiArt.h"
#include "host/Image.h"
#include "tools/ContactSheet.h"

using host::Color;
using host::Image;
namespace ua = plimo::uiart;

using plimo::sheet::Blit;
using plimo::sheet::FillRect;

namespace {

// What the screen code does with the ring: keep the part within `fraction`
// of a turn, clockwise from the top.
Image RadialCut(const Image& ring, float fraction) {
    Image out = ring;
    float c = ring.width / 2.0f;
    for (int y = 0; y < ring.height; ++y)
        for (int x = 0; x < ring.width; ++x) {
            float a = std::atan2(x + 0.5f - c, c - (y + 0.5f));  // 0 at the top, clockwise
            if (a < 0) a += 2 * host::PI;
            if (a > fraction * 2 * host::PI) out.At(x, y)[3] = 0;
        }
    return out;
}

Image HorizontalCut(const Image& fill, float fraction) {
    Image out = fill;
    int keep = static_cast<int>(std::lround(fill.width * fraction));
    for (int y = 0; y < fill.height; ++y)
        for (int x = keep; x < fill.width; ++x) out.At(x, y)[3] = 0;
    return out;
}

double Millis(const std::function<void()>& f) {
    // The best of a few runs: start-up drawing is not shared with anything.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

const Color GREEN_TOP = Color::Rgb8(0x7d, 0xe0, 0x5c), GREEN_BOTTOM = Color::Rgb8(0x2f, 0xa8, 0x3d);
const Color BLUE_TOP = Color::Rgb8(0x6e, 0xc6, 0xff), BLUE_BOTTOM = Color::Rgb8(0x2f, 0x7f, 0xd8);
const Color YELLOW_TOP = Color::Rgb8(0xff, 0xd1, 0x5c), YELLOW_BOTTOM = Color::Rgb8(0xf5, 0x9e, 0x1b);
const Color PINK_TOP = Color::Rgb8(0xff, 0x8f, 0xb1), PINK_BOTTOM = Color::Rgb8(0xe8, 0x45, 0x7a);
const Color PURPLE_TOP = Color::Rgb8(0xb9, 0x8c, 0xff), PURPLE_BOTTOM = Color::Rgb8(0x7a, 0x4c, 0xe0);

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "ui_gallery.png";
    const int W = 2000, H = 2900;
    Image sheet(W, H);
    FillRect(sheet, 0, 0, W, 1500, Color::Rgb8(0x5d, 0xb8, 0xf0), Color::Rgb8(0xc9, 0xec, 0xfd));
    FillRect(sheet, 0, 1500, W, 700, Color::Rgb8(0x2a, 0x4a, 0x6e), Color::Rgb8(0x1c, 0x33, 0x50));
    FillRect(sheet, 0, 2200, W, 700, Color::Rgb8(0xe9, 0xf8, 0xff), Color::Rgb8(0xa6, 0xdc, 0x8a));

    const Color tops[] = {GREEN_TOP, BLUE_TOP, YELLOW_TOP, PINK_TOP, PURPLE_TOP};
    const Color bottoms[] = {GREEN_BOTTOM, BLUE_BOTTOM, YELLOW_BOTTOM, PINK_BOTTOM, PURPLE_BOTTOM};

    // Every icon on a button at a menu size, then at the smallest size a
    // button is shown, then at a large size for the edges.
    for (int i = 1; i < ua::ICON_COUNT; ++i) {
        int k = i - 1, col = k % 12, row = k / 12;
        Blit(sheet, ua::RoundButton(150, tops[k % 5], bottoms[k % 5], static_cast<ua::Icon>(i)), 20 + col * 163,
             20 + row * 163);
        Blit(sheet, ua::RoundButton(60, tops[k % 5], bottoms[k % 5], static_cast<ua::Icon>(i)), 20 + k * 68, 350);
    }
    const ua::Icon big[] = {ua::Icon::ENDLESS, ua::Icon::SKIN, ua::Icon::GIFT, ua::Icon::RETRY, ua::Icon::VIDEO,
                            ua::Icon::LANGUAGE};
    for (int i = 0; i < 6; ++i) Blit(sheet, ua::RoundButton(300, tops[i % 5], bottoms[i % 5], big[i]), 20 + i * 320, 430);

    // Stars, hearts and coins from the stage-clear size down to 24 px.
    int x = 20;
    for (int s : {200, 120, 60, 24}) {
        Blit(sheet, ua::Star(s, true), x, 760);
        Blit(sheet, ua::Star(s, false), x, 970);
        Blit(sheet, ua::Heart(s, true), x + 430, 760);
        Blit(sheet, ua::Heart(s, false), x + 430, 970);
        Blit(sheet, ua::Coin(s), x + 860, 760);
        x += s + 10;
    }
    Blit(sheet, ua::Coin(123), 1110, 1000);  // an odd size

    // Progress ring: track, the fill cut to 65 %, the handle at its end.
    for (auto [size, thick, px] : {std::tuple{300, 30.0f, 1300}, std::tuple{140, 14.0f, 1620}, std::tuple{60, 7.0f, 1800}}) {
        Blit(sheet, ua::RingTrack(size, thick), px, 760);
        Blit(sheet, RadialCut(ua::Ring(size, thick, Color::Rgb8(0x66, 0xd9, 0x4a)), 0.65f), px, 760);
        float r = ua::RingRadius(size, thick), a = 0.65f * 2 * host::PI;
        int hs = static_cast<int>(thick * 2.4f);
        Blit(sheet, ua::RingHandle(hs), px + static_cast<int>(size / 2.0f + r * std::sin(a) - hs / 2.0f),
             760 + static_cast<int>(size / 2.0f - r * std::cos(a) - hs / 2.0f));
    }

    // Bars: frame and a fill cut to 60 %, at two sizes.
    int by = 1180;
    for (auto [bw, bh] : {std::pair{760, 72}, std::pair{400, 40}, std::pair{201, 17}}) {
        Blit(sheet, ua::BarFrame(bw, bh), 20, by);
        ua::PixelRect in = ua::BarInner(bw, bh);
        Blit(sheet,
             HorizontalCut(ua::BarFill(in.w, in.h, Color::Rgb8(0xff, 0xd2, 0x3f), Color::Rgb8(0xff, 0x8a, 0x1c)), 0.6f),
             20 + in.x, by + in.y);
        by += bh + 12;
    }

    // Badges, dots and switches.
    Blit(sheet, ua::Badge(90, Color::Rgb8(0xf2, 0x3a, 0x3a)), 820, 1190);
    Blit(sheet, ua::Badge(64, Color::Rgb8(0x2f, 0x8f, 0xe8)), 920, 1200);
    Blit(sheet, ua::Badge(24, Color::Rgb8(0xf2, 0x3a, 0x3a)), 995, 1210);
    Blit(sheet, ua::Dot(40), 1030, 1200);
    Blit(sheet, ua::Dot(17), 1080, 1210);
    Blit(sheet, ua::ToggleSwitch(180, 100, true), 1120, 1190);
    Blit(sheet, ua::ToggleSwitch(180, 100, false), 1320, 1190);
    Blit(sheet, ua::ToggleSwitch(63, 35, true), 1520, 1200);
    Blit(sheet, ua::ToggleSwitch(63, 35, false), 1600, 1200);

    // Pill buttons for texts, with and without an icon.
    Blit(sheet, ua::PillButton(560, 150, GREEN_TOP, GREEN_BOTTOM, ua::Icon::VIDEO), 20, 1340);
    Blit(sheet, ua::PillButton(440, 120, BLUE_TOP, BLUE_BOTTOM, ua::Icon::NONE), 600, 1345);
    Blit(sheet, ua::PillButton(440, 120, YELLOW_TOP, YELLOW_BOTTOM, ua::Icon::LANGUAGE), 1060, 1345);
    Blit(sheet, ua::PillButton(200, 60, PINK_TOP, PINK_BOTTOM, ua::Icon::CHECK), 1520, 1375);
    Blit(sheet, ua::PillButton(151, 41, PURPLE_TOP, PURPLE_BOTTOM, ua::Icon::NONE), 1740, 1385);

    // A game-over panel on the dark strip: ribbon, stars, buttons, a bar.
    Blit(sheet, ua::Panel(700, 640, Color::Rgb8(0xff, 0xfb, 0xf2), Color::Rgb8(0xff, 0xe6, 0xb8)), 60, 1540);
    Blit(sheet, ua::Ribbon(620, 150, Color::Rgb8(0xff, 0x6b, 0x6b)), 100, 1510);
    for (int i = 0; i < 3; ++i) Blit(sheet, ua::Star(i == 1 ? 150 : 120, i < 2), 170 + i * 170, i == 1 ? 1680 : 1700);
    Blit(sheet, ua::PillButton(420, 120, GREEN_TOP, GREEN_BOTTOM, ua::Icon::NEXT), 200, 1880);
    Blit(sheet, ua::RoundButton(110, BLUE_TOP, BLUE_BOTTOM, ua::Icon::HOME), 120, 2020);
    Blit(sheet, ua::RoundButton(110, YELLOW_TOP, YELLOW_BOTTOM, ua::Icon::RETRY), 580, 2020);
    // An options panel in blue, a small one, and odd-sized pictures.
    Blit(sheet, ua::Panel(560, 640, Color::Rgb8(0x8f, 0xd6, 0xff), Color::Rgb8(0x4a, 0x9c, 0xe8)), 820, 1540);
    Blit(sheet, ua::Ribbon(480, 120, Color::Rgb8(0x4c, 0xc2, 0x4a)), 860, 1520);
    for (int i = 0; i < 3; ++i) {
        Blit(sheet, ua::RoundButton(90, YELLOW_TOP, YELLOW_BOTTOM,
                                    i == 0 ? ua::Icon::SOUND_ON : i == 1 ? ua::Icon::VIBRATION_ON : ua::Icon::LANGUAGE),
             880, 1660 + i * 110);
        Blit(sheet, ua::ToggleSwitch(150, 82, i != 1), 1160, 1664 + i * 110);
    }
    Blit(sheet, ua::Panel(300, 420, Color::Rgb8(0xff, 0xf0, 0xf6), Color::Rgb8(0xff, 0xc7, 0xdc)), 1440, 1560);
    Blit(sheet, ua::Ribbon(301, 77, Color::Rgb8(0xb9, 0x8c, 0xff)), 1440, 1540);
    Blit(sheet, ua::Panel(61, 47, Color::Rgb8(0xff, 0xfb, 0xf2), Color::Rgb8(0xff, 0xe6, 0xb8)), 1800, 1560);
    Blit(sheet, ua::Ribbon(97, 25, Color::Rgb8(0xff, 0x6b, 0x6b)), 1800, 1640);

    // On the light strip: pictures over the grass and sky colours of the game.
    Blit(sheet, ua::Panel(900, 600, Color::Rgb8(0x2a, 0x4a, 0x6e).WithAlpha(0.85f), Color::Rgb8(0x1c, 0x33, 0x50).WithAlpha(0.85f)),
         40, 2250);
    Blit(sheet, ua::Ribbon(820, 170, Color::Rgb8(0xff, 0xb8, 0x2e)), 80, 2230);
    for (int i = 0; i < 5; ++i) Blit(sheet, ua::Heart(90, i < 3), 120 + i * 100, 2440);
    Blit(sheet, ua::Coin(90), 660, 2440);
    Blit(sheet, ua::BarFrame(700, 60), 120, 2580);
    ua::PixelRect in = ua::BarInner(700, 60);
    Blit(sheet, HorizontalCut(ua::BarFill(in.w, in.h, Color::Rgb8(0x7d, 0xe0, 0x5c), Color::Rgb8(0x2f, 0xc8, 0x9d)), 0.35f),
         120 + in.x, 2580 + in.y);
    Blit(sheet, ua::PillButton(520, 140, PINK_TOP, PINK_BOTTOM, ua::Icon::SHARE), 1000, 2300);
    Blit(sheet, ua::PillButton(520, 140, PURPLE_TOP, PURPLE_BOTTOM, ua::Icon::GIFT), 1000, 2470);
    Blit(sheet, ua::PillButton(520, 140, BLUE_TOP, BLUE_BOTTOM, ua::Icon::SHOP), 1000, 2640);
    Blit(sheet, ua::Badge(70, Color::Rgb8(0xf2, 0x3a, 0x3a)), 1480, 2280);
    Blit(sheet, ua::Dot(36), 1490, 2630);
    Blit(sheet, ua::RoundButton(200, GREEN_TOP, GREEN_BOTTOM, ua::Icon::SKIN), 1600, 2300);
    Blit(sheet, ua::RoundButton(200, PINK_TOP, PINK_BOTTOM, ua::Icon::HEART), 1600, 2530);
    Blit(sheet, ua::Dot(44), 1750, 2300);

    if (!sheet.SavePng(out)) return 1;
    std::printf("wrote %s\n", out.c_str());

    // Start-up cost at the sizes a 1080x1920 screen asks for.
    auto row = [](const char* what, double ms) { std::printf("%-34s %7.2f ms\n", what, ms); };
    row("RoundButton 300 (GEAR)", Millis([] { ua::RoundButton(300, GREEN_TOP, GREEN_BOTTOM, ua::Icon::GEAR); }));
    double icons = 0;
    for (int i = 1; i < ua::ICON_COUNT; ++i)
        icons += Millis([i] { ua::RoundButton(300, GREEN_TOP, GREEN_BOTTOM, static_cast<ua::Icon>(i)); });
    row("RoundButton 300, every icon", icons);
    row("PillButton 700x180 (VIDEO)", Millis([] { ua::PillButton(700, 180, GREEN_TOP, GREEN_BOTTOM, ua::Icon::VIDEO); }));
    row("Panel 1000x1400", Millis([] { ua::Panel(1000, 1400, Color::Rgb8(0xff, 0xfb, 0xf2), Color::Rgb8(0xff, 0xe6, 0xb8)); }));
    row("Panel 1000x1400 translucent", Millis([] {
            ua::Panel(1000, 1400, Color{0.1f, 0.2f, 0.3f, 0.8f}, Color{0.1f, 0.2f, 0.3f, 0.8f});
        }));
    row("Ribbon 900x220", Millis([] { ua::Ribbon(900, 220, Color::Rgb8(0xff, 0x6b, 0x6b)); }));
    row("Star 260 filled", Millis([] { ua::Star(260, true); }));
    row("Star 260 empty", Millis([] { ua::Star(260, false); }));
    row("Heart 120 filled", Millis([] { ua::Heart(120, true); }));
    row("Coin 120", Millis([] { ua::Coin(120); }));
    row("Ring 400 / 36", Millis([] { ua::Ring(400, 36, Color::Rgb8(0x66, 0xd9, 0x4a)); }));
    row("RingTrack 400 / 36", Millis([] { ua::RingTrack(400, 36); }));
    row("RingHandle 90", Millis([] { ua::RingHandle(90); }));
    row("BarFrame 800x80", Millis([] { ua::BarFrame(800, 80); }));
    row("BarFill 780x60", Millis([] { ua::BarFill(780, 60, Color{1, 0.8f, 0.2f}, Color{1, 0.5f, 0.1f}); }));
    row("Badge 90", Millis([] { ua::Badge(90, Color{1, 0.2f, 0.2f}); }));
    row("Dot 40", Millis([] { ua::Dot(40); }));
    row("ToggleSwitch 200x110", Millis([] { ua::ToggleSwitch(200, 110, true); }));
    return 0;
}
