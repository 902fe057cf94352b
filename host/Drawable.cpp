#include "host/Drawable.h"

#include "host/Clock.h"

namespace host {

void SpriteRenderer::Draw(Renderer& r) {
    if (!texture) return;
    Vec3 s = object().LossyScale();
    Vec2 sz{size.x * s.x, size.y * s.y};
    r.DrawSprite(*texture, object().Position().xy(), sz, object().Rotation(), flipX != (s.x < 0), s.y < 0, color,
                 pivot);
}

float SpriteRenderer::HalfWidth() const { return std::abs(size.x * object().LossyScale().x) / 2; }

void TrailRenderer::LateUpdate() {
    double now = ctx().clock->Time();
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    Vec2 p = object().Position().xy();
    if (points_.empty() || (points_.back().pos - p).Length() >= minVertexDistance) points_.push_back({p, now});
    else points_.back().born = now;
}

void TrailRenderer::Draw(Renderer& r) {
    if (points_.size() < 2) return;
    double now = ctx().clock->Time();
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(points_.size() * 2);
    for (size_t i = 0; i < points_.size(); ++i) {
        Vec2 p = points_[i].pos;
        Vec2 dir = i + 1 < points_.size() ? points_[i + 1].pos - p : p - points_[i - 1].pos;
        Vec2 n = Vec2{-dir.y, dir.x}.Normalized();
        // Age 0 is the head (newest point), 1 the tail about to vanish.
        float age = time > 0 ? Clamp01(static_cast<float>((now - points_[i].born) / time)) : 1;
        float w = Lerp(startWidth, endWidth, age) / 2;
        Color c = Lerp(startColor, endColor, age);
        v.push_back({p + n * w, c, {}});
        v.push_back({p - n * w, c, {}});
        if (i > 0) {
            int b = static_cast<int>(i) * 2;
            idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    r.DrawWorldGeometry(v, idx);
}

}  // namespace host
