#pragma once
// The frog's looks: one entry per skin under content/skins ("frog_00.json" ...),
// each a set of colours, markings and things to wear, drawn into a picture per
// face when a skin is first worn. A skin that is missing or damaged falls back
// to frog_00 with a line in the log, so the frog is never invisible.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Renderer.h"
#include "playfield/SkinLook.h"

namespace plimo {

// Faces in the order of the frog's face enumeration.
constexpr int FACE_COUNT = 5;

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
