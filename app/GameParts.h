#pragma once
// What the files that build the game's scene share.

#include <vector>

#include "host/Engine.h"
#include "host/Image.h"

namespace plimo {

// Drawing layers of the world, back to front.
enum Layer { LAYER_SKY = -100, LAYER_SCENERY = -50, LAYER_PLAY = 0, LAYER_FROG = 10, LAYER_AIM = 20, LAYER_HINT = 30 };

// A texture of the picture, kept alive by `keep` (none without a renderer).
host::TexturePtr MakeTex(host::Engine& e, const host::Image& img, std::vector<host::TexturePtr>& keep);

}  // namespace plimo
