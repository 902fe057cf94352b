#pragma once
// The Moon character and the egg it lays at the start: a cream-yellow disc
// with craters, its faces for each mood (drawn as overlays in the disc's
// frame, so a mood change is a cross-fade), its halo, and the pieces of the
// egg that fly apart when the frog hatches.

#include "host/Image.h"

namespace plimo::moonart {

enum class Mood { CALM, OPEN, HAPPY, SLEEPY };

// All pictures are square; the disc fills 0.92 of the side.
host::Image Disc(int size);
host::Image Face(Mood mood, int size);
host::Image Glow(int size);
// A bright ring for the pulse around the waiting egg.
host::Image Ring(int size);
// The egg's upper half, broken along the same zigzag as the lower half.
host::Image EggTop(int size);
// A small crumb of shell for the hatch burst.
host::Image ShellBit(int size);

}  // namespace plimo::moonart
