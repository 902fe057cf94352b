#pragma once
// The interface's colours, read from content/tuning/screens.json: the ink of
// the texts, the two tones of each button colour, the cards, the ribbon and
// the badges. A colour that is missing or not a colour keeps its built-in
// value with a line in the log, so a damaged file never leaves a screen
// unreadable.

#include <string>

#include "host/Math.h"

namespace plimo {

struct ScreenPalette {
    using Color = host::Color;
    Color ink = Color::Rgb8(0x1c, 0x3d, 0x5a, 0xd0);
    Color greenTop = Color::Rgb8(0x7d, 0xe0, 0x5c), greenBottom = Color::Rgb8(0x2f, 0xa8, 0x3d);
    Color blueTop = Color::Rgb8(0x6e, 0xc6, 0xff), blueBottom = Color::Rgb8(0x2f, 0x7f, 0xd8);
    Color yellowTop = Color::Rgb8(0xff, 0xd1, 0x5c), yellowBottom = Color::Rgb8(0xf5, 0x9e, 0x1b);
    Color pinkTop = Color::Rgb8(0xff, 0x9a, 0xb8), pinkBottom = Color::Rgb8(0xe8, 0x4f, 0x7f);
    Color purpleTop = Color::Rgb8(0xc3, 0x9b, 0xff), purpleBottom = Color::Rgb8(0x7b, 0x52, 0xe0);
    Color greyTop = Color::Rgb8(0xd8, 0xe0, 0xe8), greyBottom = Color::Rgb8(0x98, 0xa6, 0xb4);
    Color cardTop = Color::Rgb8(0xff, 0xfb, 0xf2);
    Color cardWarm = Color::Rgb8(0xff, 0xe9, 0xc0), cardCool = Color::Rgb8(0xe3, 0xf1, 0xff);
    Color ribbon = Color::Rgb8(0xff, 0x8a, 0x3d);
    Color pill = Color::Rgb8(0x1a, 0x40, 0x66, 0x59), lockedTip = Color::Rgb8(0x1a, 0x33, 0x59, 0xd9);
    Color badge = Color::Rgb8(0xf0, 0x3e, 0x4f);
    Color clearTitle = Color::Rgb8(0xff, 0xe2, 0x5c);

    // Reads the file; a missing or unreadable one leaves every built-in colour.
    static ScreenPalette Load(const std::string& path);
    static ScreenPalette Parse(const std::string& text, const std::string& file);
};

struct PaletteColor {
    const char* key;
    host::Color ScreenPalette::*member;
};

inline constexpr PaletteColor PALETTE_COLORS[] = {
    // Texts on the light cards.
    {"ink", &ScreenPalette::ink},
    // Each button is a vertical gradient from its top colour to its bottom one.
    {"greenTop", &ScreenPalette::greenTop},   {"greenBottom", &ScreenPalette::greenBottom},
    {"blueTop", &ScreenPalette::blueTop},     {"blueBottom", &ScreenPalette::blueBottom},
    {"yellowTop", &ScreenPalette::yellowTop}, {"yellowBottom", &ScreenPalette::yellowBottom},
    {"pinkTop", &ScreenPalette::pinkTop},     {"pinkBottom", &ScreenPalette::pinkBottom},
    {"purpleTop", &ScreenPalette::purpleTop}, {"purpleBottom", &ScreenPalette::purpleBottom},
    {"greyTop", &ScreenPalette::greyTop},     {"greyBottom", &ScreenPalette::greyBottom},
    // The cards fade from their top colour to a warm or a cool one.
    {"cardTop", &ScreenPalette::cardTop},     {"cardWarm", &ScreenPalette::cardWarm},
    {"cardCool", &ScreenPalette::cardCool},
    {"ribbon", &ScreenPalette::ribbon},
    // The shade behind the menu's and the run's counters, and behind the locked-endless tip.
    {"pill", &ScreenPalette::pill},           {"lockedTip", &ScreenPalette::lockedTip},
    {"badge", &ScreenPalette::badge},
    {"clearTitle", &ScreenPalette::clearTitle},
};

}  // namespace plimo
