#pragma once
// The frog's looks: one entry per skin under content/skins ("frog_00.json" ...),
// each a set of colours, markings and things to wear, drawn into a picture per
// face when a skin is first worn. A skin that is missing or damaged falls back
// to frog_00 with a line in the log, so the frog is never invisible.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Renderer.h"

namespace plimo {

// Faces in the order of the frog's face enumeration.
constexpr int FACE_COUNT = 5;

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

class FrogArt {
public:
    static constexpr int PICTURE_SIZE = 200;      // (pixels) of one face picture
    // The picture spans this many drawing units: the body takes about two, the
    // rest is room for hats, horns, capes and glows.
    static constexpr float DRAWING_UNITS = 3.0f;
    // A drawing unit is two thirds of a world unit: the body is about 1.2 world
    // units wide whatever room the picture leaves around it.
    static constexpr float WORLD_SIZE = DRAWING_UNITS * 2.0f / 3.0f;

    // `pictureSize`: the pixels the frog covers on the output, so that it is drawn 1:1.
    FrogArt(host::Renderer* renderer, std::string skinsDir, int pictureSize = PICTURE_SIZE)
        : renderer_(renderer), dir_(std::move(skinsDir)), pictureSize_(pictureSize) {}

    using Faces = std::array<host::TexturePtr, FACE_COUNT>;
    // The face pictures of a skin, made on first use.
    const Faces& Get(const std::string& skinName);
    bool Has(const std::string& skinName) const;
    const SkinLook& Look(const std::string& skinName);

    static host::Image Draw(const SkinLook& look, int face, int size = PICTURE_SIZE);
    // All five faces at once: what they share is drawn only once.
    static std::array<host::Image, FACE_COUNT> DrawFaces(const SkinLook& look, int size = PICTURE_SIZE);

private:
    host::Renderer* renderer_;
    std::string dir_;
    int pictureSize_;
    std::map<std::string, SkinLook> looks_;
    std::map<std::string, Faces> faces_;
};

}  // namespace plimo
