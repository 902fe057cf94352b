#include "host/Drawable.h"

#include <algorithm>

#include "host/Clock.h"

namespace host {

void SpriteRenderer::Draw(Renderer& r) {
    Vec3 s = object().LossyScale();
    Vec2 sz{size.x * s.x, size.y * s.y};
    if (!texture && makeTexture && color.a > 0 && r.SpriteInView(object().Position().xy(), sz, pivot)) {
        texture = makeTexture();
        makeTexture = nullptr;
    }
    if (!texture) return;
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

Color TrailRenderer::ColorAt(float t) const {
    if (colors.empty()) return Lerp(startColor, endColor, t);
    if (colors.size() == 1) return colors[0];
    float k = Clamp01(t) * static_cast<float>(colors.size() - 1);
    size_t i = std::min(static_cast<size_t>(k), colors.size() - 2);
    return Lerp(colors[i], colors[i + 1], k - static_cast<float>(i));
}

void TrailRenderer::Draw(Renderer& r) {
    const size_t n = points_.size();
    if (n < 2) return;
    double now = ctx().clock->Time();
    struct Across {
        Vec2 p, normal;
        float half;
        Color c;
    };
    std::vector<Across> at(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = points_[i].pos;
        Vec2 dir = i + 1 < n ? points_[i + 1].pos - p : p - points_[i - 1].pos;
        // Age 0 is the head (newest point), 1 the tail about to vanish.
        float age = time > 0 ? Clamp01(static_cast<float>((now - points_[i].born) / time)) : 1;
        at[i] = {p, Vec2{-dir.y, dir.x}.Normalized(), Lerp(startWidth, endWidth, age) / 2, ColorAt(age)};
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    if (softEdges) {
        // Clear edge, coloured spine, clear edge: every triangle blends its
        // corners, and the software renderer pays per triangle for the box
        // round it, so no more triangles than that.
        v.reserve(n * 3);
        idx.reserve((n - 1) * 12);
        for (const Across& a : at) {
            v.push_back({a.p + a.normal * a.half, a.c.WithAlpha(0), {}});
            v.push_back({a.p, a.c, {}});
            v.push_back({a.p - a.normal * a.half, a.c.WithAlpha(0), {}});
        }
        for (size_t i = 1; i < n; ++i) {
            if (at[i - 1].c.a <= 0 && at[i].c.a <= 0) continue;
            int b = static_cast<int>(i) * 3, a = b - 3;
            for (int k = 0; k < 2; ++k) idx.insert(idx.end(), {a + k, a + k + 1, b + k, a + k + 1, b + k + 1, b + k});
        }
    } else {
        // The software renderer fills a triangle of one colour about three
        // times faster than one whose corners differ, so a sharp ribbon is
        // laid as quads of one colour each, the colour of the segment's middle
        // (steps of a few percent that move with the trail).
        v.reserve((n - 1) * 4);
        idx.reserve((n - 1) * 6);
        for (size_t i = 1; i < n; ++i) {
            const Across &a = at[i - 1], &b = at[i];
            Color c = Lerp(a.c, b.c, 0.5f);
            if (c.a <= 0) continue;
            int k = static_cast<int>(v.size());
            v.push_back({a.p + a.normal * a.half, c, {}});
            v.push_back({a.p - a.normal * a.half, c, {}});
            v.push_back({b.p + b.normal * b.half, c, {}});
            v.push_back({b.p - b.normal * b.half, c, {}});
            idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    if (!idx.empty()) r.DrawWorldGeometry(v, idx);
}

}  // namespace host
