#pragma once
// What the files that build the game's scene share.

#include <functional>
#include <vector>

#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/Image.h"

namespace plimo {

// Drawing layers of the world, back to front.
enum Layer { LAYER_SKY = -100, LAYER_SCENERY = -50, LAYER_PLAY = 0, LAYER_FROG = 10, LAYER_AIM = 20, LAYER_HINT = 30 };

// Where the Moon meets the frog at the end of a stage: this high above the
// middle of the view (world units), low enough that the stage-clear title
// and stars fit above it on every screen.
constexpr float MOON_POINT_Y = 1.5f;
// The Moon's disc on screen as it waits there (world units across, at its largest).
constexpr float MOON_DISC_SHOWN = 4.4f;
// The stage-clear reward ring goes round that disc, clear of its face: its
// track's width and the gap inside it (canvas units), and the handle that
// rides its outer edge.
constexpr float REWARD_RING_TRACK = 24;
constexpr float REWARD_RING_GAP = 14;
constexpr float REWARD_RING_HANDLE = 60;

// The banner ad's strip across the bottom of the screen (canvas units), which
// the screens keep their buttons above.
constexpr float AD_BANNER_HEIGHT = 130;

// Pattern slots in a stage's layout: the most patterns a stage places, the goal's one included.
constexpr int SLOT_COUNT = 6;

// A sprite's picture still to be drawn, and how.
struct PendingArt {
    host::SpriteRenderer* sprite;
    std::function<host::Image()> draw;
};

// A texture of the picture, kept alive by `keep` (none without a renderer).
host::TexturePtr MakeTex(host::Engine& e, const host::Image& img, std::vector<host::TexturePtr>& keep);
// The sprite's picture, drawn the first time the sprite is seen rather than
// at start: most of the world's art is not in the first picture, and some of
// it (the Moon's other faces, the goal) only comes at a stage's end.
void LazyTex(host::Engine& e, host::SpriteRenderer& sr, std::function<host::Image()> draw);
// The same for a picture the first frame shows (the menu's hills, mountains,
// Moon and egg): drawn at once by `workers` while the main thread builds the
// rest of the scene, and waited for only if the first frame comes before it
// is done. The art functions this runs keep no shared state. The sprite and
// its drawing go on `early`, so that a picture the first frame did not show
// can go back to being drawn when seen (Game::Frame) instead of being held.
void EarlyTex(host::Engine& e, class ArtWorkers* workers, std::vector<PendingArt>& early, host::SpriteRenderer& sr,
              std::function<host::Image()> draw);

}  // namespace plimo
