#pragma once
// A skin's look as content/skins/frog_NN.json gives it: colours, markings
// and things to wear. Reading one checks every field, so that a damaged or
// misspelt file is refused with the file and the field in the message.

#include <optional>
#include <string>
#include <vector>

#include "host/Math.h"

namespace plimo {

// One marking on the body or one thing the frog wears, with its two colours.
struct SkinPart {
    std::string kind;
    host::Color color, color2;
};

struct SkinLook {
    std::string name;  // the English name of the skin, as the skin list shows it
    host::Color body = host::Color::Rgb8(0x6c, 0xc2, 0x4a);
    host::Color bodyShade = host::Color::Rgb8(0x3f, 0x9a, 0x34);
    host::Color belly = host::Color::Rgb8(0xd4, 0xf2, 0x9a);
    host::Color outline = host::Color::Rgb8(0x23, 0x4d, 0x1c);
    host::Color cheek = host::Color::Rgb8(0xff, 0x8f, 0xa3, 0xb0);
    host::Color eyeWhite{1, 1, 1, 1};
    host::Color pupil = host::Color::Rgb8(0x1d, 0x1d, 0x26);
    host::Color mouth = host::Color::Rgb8(0x3a, 0x1e, 0x1e);
    host::Color tongue = host::Color::Rgb8(0xff, 0x6f, 0x88);
    std::optional<host::Color> limbs;    // feet and hands; the body's colours when unset
    std::optional<host::Color> glow;     // a soft aura around the frog
    std::optional<host::Color> sparkle;  // twinkles around the frog
    std::string bellyShape = "oval";
    // Defaults for the parts that do not name colours of their own.
    host::Color patternColor = host::Color::Rgb8(0x4e, 0xa8, 0x3a);
    host::Color patternColor2 = host::Color::Rgb8(0xff, 0xff, 0xff);
    host::Color accessoryColor = host::Color::Rgb8(0xff, 0x5a, 0x6e);
    host::Color accessoryColor2 = host::Color::Rgb8(0xff, 0xff, 0xff);
    std::vector<SkinPart> patterns;     // drawn in order
    std::vector<SkinPart> accessories;  // each drawn in its own layer (behind, on the body, on the head, in front)

    static const std::vector<std::string>& PatternKinds();
    static const std::vector<std::string>& AccessoryKinds();
    static const std::vector<std::string>& BellyShapes();

    // Reads a look; false with `error` naming the file and field.
    static bool Parse(const std::string& json, const std::string& file, SkinLook& out, std::string& error);
};

}  // namespace plimo
