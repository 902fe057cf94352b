/*
 * Hands one theme's colours to the scene objects that are set; those left null are skipped. Apply
 * tests the index first, then passes the sprite layers through Tint, which either sets the
 * renderer's colour or has the picture redrawn. The map tints_ remembers the outcome for TintOf.
 */
#include "playfield/ThemedScenery.h"

#include <algorithm>

#include "host/Log.h"
#include "playfield/Wall.h"

namespace plimo {

void ThemedScenery::Apply(const StageColors& c, int idx) {
    if (idx < 0 || idx >= StageColors::COUNT) {
        host::Log("Themes: no theme ", idx, "; the colours stay as they are.");
        return;
    }
    theme_ = idx;
    const MaskOffset& o = c.offsetPreset[idx];
    if (sky) sky->SetGradient({c.bgColors[idx], c.gmColors_up[idx], c.gmColors_down[idx], o.x, o.y, o.z, o.w});
    // Cloud 0 goes with the upper mask (the bank's body), the others with the lower ones.
    Tint(cloudBank, c.cloudColors_body[idx]);
    if (clouds) clouds->cloudTint = c.cloudColors_edge[idx];
    if (camera) camera->backgroundColor = c.bgColors[idx];
    Tint(mountains, c.mountainColors[idx]);
    Tint(hills, c.hillColors[idx]);
    Tint(ground, c.groundColors[idx]);
    if (wallFace) wallFace->tint = c.groundColors[idx];
    for (host::SpriteRenderer* p : plants) Tint(p, c.lotusColors[idx]);
}

void ThemedScenery::Tint(host::SpriteRenderer* layer, host::Color c) {
    if (!layer) return;
    // A layer met for the first time counts as white, so a baked one given white is not redrawn.
    host::Color& now = tints_.try_emplace(layer, host::Color{1, 1, 1, 1}).first->second;
    bool baked = bakeTint && std::find(bakedLayers.begin(), bakedLayers.end(), layer) != bakedLayers.end();
    if (!baked) layer->color = c;
    else if (c != now) bakeTint(*layer, c);  // the picture is drawn again only for a new colour
    // Stored for unbaked layers too, so TintOf answers the same way for both kinds.
    now = c;
}

host::Color ThemedScenery::TintOf(const host::SpriteRenderer* layer) const {
    auto it = tints_.find(layer);
    return it == tints_.end() ? host::Color{1, 1, 1, 1} : it->second;
}

}  // namespace plimo
