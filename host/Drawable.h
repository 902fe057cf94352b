#pragma once
// Things drawn in the world: sprites, trails and figures. The renderer draws
// every live drawable once a frame, sorted by layer, then order, then age.

#include <deque>
#include <functional>
#include <vector>

#include "host/Component.h"
#include "host/Renderer.h"

namespace host {

class Drawable : public Component {
public:
    Drawable() = default;
    Drawable(const Drawable& o) : Component(o), layer(o.layer), order(o.order), visible(o.visible) {}
    int layer = 0;   // coarse: background, play field, effects
    int order = 0;   // within a layer
    // A renderer switched off draws nothing but keeps its object alive (the
    // frog inside its egg).
    bool visible = true;

    virtual void Draw(Renderer& r) = 0;
    Drawable* AsDrawable() override { return this; }
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Drawable> {
public:
    TexturePtr texture;
    // Draws the picture when the sprite is first seen (visible, in the view,
    // not transparent), for art most sessions never show, or show only later.
    std::function<TexturePtr()> makeTexture;
    Vec2 size{1, 1};  // (world units at scale 1)
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    bool flipX = false;

    void Draw(Renderer& r) override;
    // Half the drawn width in world units, scale included.
    float HalfWidth() const;
};

// A fading ribbon behind a moving object.
class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
public:
    float time = 0.35f;        // (game seconds a point lives)
    float startWidth = 0.45f;  // (world units)
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    // Colours from head to tail, evenly spaced; when given they replace
    // startColor and endColor.
    std::vector<Color> colors;
    // The ribbon fades to clear at both edges (a glow) instead of ending sharp.
    bool softEdges = false;
    float minVertexDistance = 0.08f;  // (world units)
    bool emitting = true;

    // The colour at age t (0 head, 1 tail).
    Color ColorAt(float t) const;

    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }
    void LateUpdate() override;
    void OnEnable() override { points_.clear(); }
    void Draw(Renderer& r) override;

private:
    struct Point {
        Vec2 pos;
        double born;
    };
    std::deque<Point> points_;
};

}  // namespace host
