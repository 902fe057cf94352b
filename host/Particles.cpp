#include "host/Particles.h"

#include <cmath>

#include "host/Clock.h"
#include "host/Random.h"

namespace host {

void ParticleSystem::Play() {
    Clear();
    time_ = 0;
    owed_ = 0;
    playing_ = emitting_ = true;
    // The burst goes out in the next update, so a caller can place the system first.
    burstPending_ = true;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = emitting_ = burstPending_ = false;
    Clear();
}

void ParticleSystem::Emit(int n) {
    Random& rnd = *ctx().random;
    Vec2 origin = object().Position().xy();
    const ParticleSettings& s = settings;
    for (int i = 0; i < n; ++i) {
        float a = s.shape == ParticleSettings::Shape::CONE
                      ? s.direction + rnd.Range(-s.spread / 2, s.spread / 2)
                      : rnd.Range(0.0f, 360.0f);
        Vec2 dir = Rotate({1, 0}, a);
        Vec2 pos = origin;
        if (s.shape != ParticleSettings::Shape::POINT) pos += dir * (s.radius * std::sqrt(rnd.Value()));
        float speed = rnd.Range(s.speed.min, s.speed.max);
        particles_.push_back({pos, dir * speed, 0, std::max(0.01f, rnd.Range(s.lifetime.min, s.lifetime.max)),
                              rnd.Range(s.size.min, s.size.max), rnd.Range(0.0f, 360.0f),
                              rnd.Range(s.spin.min, s.spin.max)});
    }
}

void ParticleSystem::Update() {
    if (!playing_) return;
    float dt = ctx().clock->DeltaTime();
    const ParticleSettings& s = settings;
    if (burstPending_) {
        burstPending_ = false;
        Emit(s.burst);
    }
    if (emitting_) {
        time_ += dt;
        if (s.rate > 0) {
            owed_ += s.rate * dt;
            int n = static_cast<int>(owed_);
            owed_ -= n;
            Emit(n);
        }
        if (time_ >= s.duration) {
            if (s.loop) {
                time_ = 0;
                Emit(s.burst);
            } else {
                emitting_ = false;
            }
        }
    }
    float keep = s.drag > 0 ? std::max(0.0f, 1 - s.drag * dt) : 1;
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel.y -= s.gravity * dt;
        p.vel = p.vel * keep;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        if (onStopped) onStopped();
    }
}

void ParticleSystem::Draw(Renderer& r) {
    if (!texture || particles_.empty()) return;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    const ParticleSettings& s = settings;
    for (const Particle& p : particles_) {
        float t = Clamp01(p.age / p.life);
        float grow = Lerp(1.0f, s.sizeEnd, t) + s.sizeBloom * std::sin(t * PI);
        float h = p.size * grow / 2;
        if (h <= 0) continue;
        Color c = Lerp(s.colorStart, s.colorEnd, t);
        float angle = s.alignToDirection ? std::atan2(p.vel.y, p.vel.x) * RAD2DEG : p.angle;
        Vec2 ax = Rotate({h, 0}, angle), ay = Rotate({0, h}, angle);
        int b = static_cast<int>(v.size());
        v.push_back({p.pos - ax - ay, c, {0, 1}});
        v.push_back({p.pos + ax - ay, c, {1, 1}});
        v.push_back({p.pos + ax + ay, c, {1, 0}});
        v.push_back({p.pos - ax + ay, c, {0, 0}});
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    r.DrawWorldGeometry(v, idx, texture.get());
}

}  // namespace host
