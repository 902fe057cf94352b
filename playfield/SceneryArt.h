#pragma once
// Pictures of the play field that are not the frog: sky, clouds, the hill at
// the start, the egg and its shell, the aim arrow. Drawn once at start-up.

#include <string>

#include "host/Image.h"

namespace plimo::scenery {

// The sky: a colour between two gradient masks, one darkening down from the
// top of the view and one lightening up from its bottom. Heights and reaches
// are shares of the view's height: a mask is clear at `height` from the bottom
// and at full colour `scale` further on (the upper one upwards, the lower one
// downwards), and stays full beyond. The built-in one is the first stages' day.
struct SkyGradient {
    host::Color sky = host::Color::Rgb8(0x9f, 0xdc, 0xfb);
    host::Color up = host::Color::Rgb8(0x5d, 0xb8, 0xf0), down = host::Color::Rgb8(0xe9, 0xf8, 0xff);
    float upHeight = 0.45f, upScale = 0.55f, downHeight = 0.45f, downScale = 0.45f;
    bool operator==(const SkyGradient&) const = default;
};
host::Image Sky(int width, int height, const SkyGradient& g = {});
// The picture multiplied by a colour, as the renderer tints a sprite.
host::Image Tinted(host::Image img, host::Color tint);
host::Image Cloud(int variant, int width);
// Landscape pictures are `wide` world units across; 12 covers a 9:16 view and its lean.
// The hill at the start; `underside` units of earth below it (seen only while
// it comes down into place) are part of the picture's height.
host::Image Hill(int width, int height, float wide = 12, float underside = 0);
host::Image Egg(int size, bool cracked);
host::Image ShellBottom(int size);
host::Image ArrowShaft(int width, int height);
host::Image ArrowHead(int size);
// A particle's picture: "puff" (a soft cloud ball), "star", "spark" (a streak),
// "glow" (a soft light), "twinkle" (a four-pointed glint), "crescent",
// "bubble" (a clear ball with a bright rim) or "ring" (a soft ring of light).
host::Image Particle(const std::string& kind, int size);
// The goal line: a bright checkered ribbon across the view.
host::Image GoalRibbon(int width, int height);
// Background layers: far mountains, rolling hills, a plant by kind (0 reeds,
// 1 bush, 2 tall flowers), the big pale moon and the soft cloud bank.
host::Image FarMountains(int width, int height, float wide = 12);
host::Image RollingHills(int width, int height, float wide = 12);
host::Image BgPlant(int kind, int width, int height);
host::Image BgMoon(int size);
host::Image CloudBank(int width, int height, float wide = 12);
// A side wall, `wide` x `high` units, its inner face at the left edge; it
// repeats seamlessly upwards.
host::Image WallSide(int width, int height, float wide, float high);
// The fish that swim across the sky, facing right, twice as wide as high:
// 0 a round goldfish with a fan tail, 1 a slim blue striped one, 2 a pink puffer.
constexpr int FISH_KINDS = 3;
host::Image Fish(int kind, int width);
// A pointing hand for the aiming hint.
host::Image Hand(int size);

}  // namespace plimo::scenery
