#pragma once
// The frog's looks: one entry per skin under content/skins ("frog_00.json" ...),
// each a set of colours and optional markings, drawn into a picture per face
// when a skin is first worn. A skin that is missing or damaged falls back to
// frog_00 with a line in the log, so the frog is never invisible.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Renderer.h"

namespace plimo {

// Faces in the order of the frog's face enumeration.
constexpr int FACE_COUNT = 5;

struct SkinLook {
    std::string name;
    host::Color body = host::Color::Rgb8(0x6c, 0xc2, 0x4a);
    host::Color bodyShade = host::Color::Rgb8(0x3f, 0x9a, 0x34);
    host::Color belly = host::Color::Rgb8(0xd4, 0xf2, 0x9a);
    host::Color outline = host::Color::Rgb8(0x23, 0x4d, 0x1c);
    host::Color cheek = host::Color::Rgb8(0xff, 0x8f, 0xa3, 0xb0);
    host::Color eyeWhite{1, 1, 1, 1};
    host::Color pupil = host::Color::Rgb8(0x1d, 0x1d, 0x26);
    host::Color mouth = host::Color::Rgb8(0x3a, 0x1e, 0x1e);
    host::Color tongue = host::Color::Rgb8(0xff, 0x6f, 0x88);
    std::string pattern = "none";  // none, spots, stripes
    host::Color patternColor = host::Color::Rgb8(0x4e, 0xa8, 0x3a);
    std::string accessory = "none";  // none, bow, crown, leaf, cap
    host::Color accessoryColor = host::Color::Rgb8(0xff, 0x5a, 0x6e);

    // Reads a look; false with `error` naming the file and field.
    static bool Parse(const std::string& json, const std::string& file, SkinLook& out, std::string& error);
};

class FrogArt {
public:
    static constexpr int PICTURE_SIZE = 200;      // (pixels) of one face picture
    static constexpr float DRAWING_UNITS = 2.4f;  // the picture spans this many drawing units
    // Drawing units to world units: the body is about 1.1 world units wide.
    static constexpr float WORLD_SIZE = 1.6f;

    // `pictureSize`: the pixels the frog covers on the output, so that it is drawn 1:1.
    FrogArt(host::Renderer* renderer, std::string skinsDir, int pictureSize = PICTURE_SIZE)
        : renderer_(renderer), dir_(std::move(skinsDir)), pictureSize_(pictureSize) {}

    using Faces = std::array<host::TexturePtr, FACE_COUNT>;
    // The face pictures of a skin, made on first use.
    const Faces& Get(const std::string& skinName);
    bool Has(const std::string& skinName) const;
    const SkinLook& Look(const std::string& skinName);

    static host::Image Draw(const SkinLook& look, int face, int size = PICTURE_SIZE);

private:
    host::Renderer* renderer_;
    std::string dir_;
    int pictureSize_;
    std::map<std::string, SkinLook> looks_;
    std::map<std::string, Faces> faces_;
};

}  // namespace plimo
