#include "playfield/ThemedScenery.h"

#include "host/Log.h"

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
    if (cloudBank) cloudBank->color = c.cloudColors_body[idx];
    if (clouds) clouds->cloudTint = c.cloudColors_edge[idx];
    if (camera) camera->backgroundColor = c.bgColors[idx];
    if (mountains) mountains->color = c.mountainColors[idx];
    if (hills) hills->color = c.hillColors[idx];
    if (ground) ground->color = c.groundColors[idx];
    for (host::SpriteRenderer* p : plants)
        if (p) p->color = c.lotusColors[idx];
}

}  // namespace plimo
