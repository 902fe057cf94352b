#include "playfield/SkyBackdrop.h"

#include <cmath>

#include "host/Clock.h"
#include "playfield/Frog.h"

namespace plimo {

namespace {
// A fixed scatter, so the same height always shows the same clouds.
float Hash(int k) {
    uint32_t h = static_cast<uint32_t>(k) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffff) / 65535.0f;
}
}  // namespace

void SkyBackdrop::SetGradient(const scenery::SkyGradient& g) {
    if (g == gradient_ && sky) return;
    gradient_ = g;
    if (!paintSky) return;
    // A new stage's sky comes in over a moment instead of at a cut; the
    // first picture of the game simply has it.
    if (shown_ && sky && fadeSeconds > 0) {
        fading_ = sky;
        fade_ = 0;
    }
    sky = paintSky(g);
}

void SkyBackdrop::Update() {
    if (!fading_) return;
    fade_ += ctx().clock->UnscaledDeltaTime();
    if (fade_ >= fadeSeconds) fading_ = nullptr;
}

void SkyBackdrop::Draw(host::Renderer& r) {
    if (!cam) return;
    host::Vec2 c = cam->object().Position().xy();
    float halfH = cam->orthographicSize, halfW = cam->HalfWidth();
    if (drawSky && sky) {
        r.DrawSprite(*sky, c, {halfW * 2, halfH * 2}, 0, false, false, {1, 1, 1, 1});
        if (fading_)
            r.DrawSprite(*fading_, c, {halfW * 2, halfH * 2}, 0, false, false,
                         {1, 1, 1, host::Smootherstep(1 - host::Clamp01(fade_ / fadeSeconds))});
        shown_ = true;
    }
    if (!drawClouds) return;
    // Clouds live in a layer that rises with a share of the camera.
    float layerY = c.y * parallax;
    float t = static_cast<float>(ctx().clock->Time());
    int first = static_cast<int>(std::floor((c.y - halfH - layerY - 2) / cloudSpacing));
    int last = static_cast<int>(std::ceil((c.y + halfH - layerY + 2) / cloudSpacing));
    for (int k = first; k <= last; ++k) {
        if (k < 0) continue;  // clear sky above the hill at the start
        int variant = static_cast<int>(Hash(k * 7 + 1) * 3) % 3;
        const host::TexturePtr& tex = clouds[variant];
        if (!tex) continue;
        float w = CLOUD_WIDTHS[variant];
        float span = halfW * 2 + w;
        float x0 = -halfW - w / 2 + Hash(k) * span + t * drift * (Hash(k + 99) > 0.5f ? 1 : -1);
        float x = std::fmod(x0 + halfW + w / 2, span);
        if (x < 0) x += span;
        x -= halfW + w / 2;
        float y = layerY + k * cloudSpacing + (Hash(k * 5 + 3) - 0.5f) * 1.5f;
        r.DrawSprite(*tex, {c.x + x, y}, {w, w / 2}, 0, false, false, cloudTint);
    }
}

}  // namespace plimo
