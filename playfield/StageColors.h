#pragma once
// The play field's colour themes: twelve looks, one every five stages, read
// from content/tuning/themes.json. Each list has one entry per theme. A theme
// with a bad field keeps its built-in colours whole (a line in the log names
// the theme and the field), so a damaged file never leaves a half-made sky.

#include <array>
#include <string>

#include "host/Math.h"

namespace plimo {

// Where the two gradient masks of a theme lie, as shares of the view's height
// from its bottom: x the upper mask's height, y its reach upwards, z the lower
// mask's height, w its reach downwards.
struct MaskOffset {
    float x = 0.45f, y = 0.55f, z = 0.45f, w = 0.45f;
    bool operator==(const MaskOffset&) const = default;
};

struct StageColors {
    static constexpr int COUNT = 12;
    using Color = host::Color;
    template <class T>
    using PerTheme = std::array<T, COUNT>;

    PerTheme<std::string> names;
    PerTheme<Color> bgColors;                        // the sky between the masks (and the camera's background)
    PerTheme<Color> gmColors_up, gmColors_down;      // the upper and the lower gradient mask
    PerTheme<MaskOffset> offsetPreset;
    PerTheme<Color> cloudColors_body;                // the cloud bank
    PerTheme<Color> cloudColors_edge;                // the drifting clouds
    PerTheme<Color> lotusColors;                     // the plant decorations
    // The far layers: the day's green hills would glow under a night sky.
    PerTheme<Color> mountainColors, hillColors;
    PerTheme<Color> groundColors;  // the hill the egg rests on, lit a little less at night

    static StageColors BuiltIn();
    // Reads the file; a missing or unreadable one leaves every built-in theme.
    static StageColors Load(const std::string& path);
    static StageColors Parse(const std::string& text, const std::string& file);
};

}  // namespace plimo
