#pragma once
// Pictures of the play field that are not the frog: sky, clouds, the hill at
// the start, the egg and its shell, the aim arrow. Drawn once at start-up.

#include <string>

#include "host/Image.h"

namespace plimo::scenery {

host::Image Sky(int width, int height);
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
// "glow" (a soft light), "twinkle" (a four-pointed glint) or "crescent".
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
// A pointing hand for the aiming hint.
host::Image Hand(int size);

}  // namespace plimo::scenery
