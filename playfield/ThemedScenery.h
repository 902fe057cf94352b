#pragma once
// What a colour theme paints: the sky and its two gradient masks, the cloud
// bank and the drifting clouds, the far mountains and hills, the starting
// hill, the plant decorations and the camera's background. The game manager picks the theme
// (SetStageColor); this knows where each colour goes.

#include <functional>
#include <map>
#include <vector>

#include "host/Camera.h"
#include "host/Component.h"
#include "host/Drawable.h"
#include "playfield/SkyBackdrop.h"
#include "playfield/StageColors.h"

namespace plimo {

class ThemedScenery : public host::Component {
public:
    SkyBackdrop* sky = nullptr;     // the gradient behind everything
    SkyBackdrop* clouds = nullptr;  // the drifting clouds
    host::SpriteRenderer* cloudBank = nullptr;
    host::SpriteRenderer* mountains = nullptr;
    host::SpriteRenderer* hills = nullptr;
    host::SpriteRenderer* ground = nullptr;  // the starting hill
    class WallFace* wallFace = nullptr;      // the earth beside a view wider than the course, lit as the ground
    std::vector<host::SpriteRenderer*> plants;  // every plant decoration, shown or not
    host::Camera* camera = nullptr;

    // Where set, these layers take their tint into their pictures, drawn
    // again once a theme, instead of the renderer tinting every pixel they
    // cover in every frame: a modulated copy costs about three plain ones,
    // and the landscapes are half a view of pixels.
    std::function<void(host::SpriteRenderer&, host::Color)> bakeTint;
    std::vector<host::SpriteRenderer*> bakedLayers;

    // Paints theme `idx` of `colors`; an index outside the themes changes nothing.
    void Apply(const StageColors& colors, int idx);
    // The theme painted last (-1 before the first).
    int Theme() const { return theme_; }
    // The tint a layer shows now, in its picture or laid over it (white: as drawn).
    host::Color TintOf(const host::SpriteRenderer* layer) const;

private:
    void Tint(host::SpriteRenderer* layer, host::Color c);
    int theme_ = -1;
    std::map<const host::SpriteRenderer*, host::Color> tints_;
};

}  // namespace plimo
