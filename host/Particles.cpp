/*
 * Simulates particles in world space and draws them as one batch of textured quads. Update works
 * in a fixed order: measure the emitter's movement, emit what is due through Emit, move and age
 * the particles, remove the dead, and report the stop once emission is over and none are left.
 * Draw only reads that state, deriving size, colour and alpha from each particle's age.
 */
#include "host/Particles.h"

#include <cmath>

#include "host/Clock.h"
#include "host/Random.h"

namespace host {

void ParticleSystem::Play() {
    Clear();
    time_ = 0;
    owed_ = 0;
    hasLastPos_ = false;
    playing_ = emitting_ = true;
    // The burst goes out in the next update, so a caller can place the system first.
    burstPending_ = true;
}

// playing_ stays true, so Update keeps moving what is alive and calls onStopped after the last one
// dies.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

std::vector<Vec2> ParticleSystem::ParticlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(p.pos);
    return out;
}

void ParticleSystem::OnEnable() {
    if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = emitting_ = burstPending_ = false;
    hasLastPos_ = false;
    Clear();
}

void ParticleSystem::Emit(int n, Vec2 from) {
    Random& rnd = *ctx().random;
    Vec2 to = object().Position().xy();
    const ParticleSettings& s = settings;
    // Particles that never spin stand upright: a round picture looks the same
    // turned, and a turned square costs the software renderer up to twice the
    // pixels.
    const bool upright = s.spin.min == 0 && s.spin.max == 0;
    for (int i = 0; i < n; ++i) {
        // With n = 4 the origins lie at 1/4, 1/2, 3/4 and the end of the path; the start is left
        // out because the previous update's path ended there.
        Vec2 origin = Lerp(from, to, (i + 1.0f) / n);
        float a = s.shape == ParticleSettings::Shape::CONE
                      ? s.direction + rnd.Range(-s.spread / 2, s.spread / 2)
                      : rnd.Range(0.0f, 360.0f);
        Vec2 dir = Rotate({1, 0}, a);
        Vec2 pos = origin;
        // The square root evens out the density: a draw of 0.25 lands at half the radius, and that
        // inner part holds a quarter of the area.
        if (s.shape != ParticleSettings::Shape::POINT) pos += dir * (s.radius * std::sqrt(rnd.Value()));
        float speed = rnd.Range(s.speed.min, s.speed.max);
        Color tint = s.palette.empty() ? Color{} : s.palette[rnd.Range(0, static_cast<int>(s.palette.size()))];
        // Life is kept at 0.01 or more because Draw divides by it.
        particles_.push_back({pos, dir * speed + emitterVel_ * s.inheritVelocity, 0,
                              std::max(0.01f, rnd.Range(s.lifetime.min, s.lifetime.max)),
                              rnd.Range(s.size.min, s.size.max), upright ? 0.0f : rnd.Range(0.0f, 360.0f),
                              rnd.Range(s.spin.min, s.spin.max), tint, rnd.Range(0.0f, 2 * PI)});
    }
}

void ParticleSystem::Update() {
    if (!playing_) return;
    float dt = ctx().clock->DeltaTime();
    const ParticleSettings& s = settings;
    Vec2 here = object().Position().xy();
    Vec2 from = hasLastPos_ ? lastPos_ : here;
    float moved = (here - from).Length();
    // A jump counts as no movement, so it adds neither trail particles nor inherited velocity.
    if (moved > MAX_PATH_STEP) {
        from = here;
        moved = 0;
    }
    emitterVel_ = dt > 0 ? (here - from) * (1 / dt) : Vec2{};
    lastPos_ = here;
    hasLastPos_ = true;
    if (burstPending_) {
        burstPending_ = false;
        Emit(s.burst);
    }
    if (emitting_) {
        time_ += dt;
        if (s.rate > 0 || s.rateOverDistance > 0) {
            owed_ += s.rate * dt + s.rateOverDistance * moved;
            // Fractions carry over between updates: at rate 20 and dt 0.016 each update owes 0.32,
            // so the fourth reaches 1.28, emits one and keeps 0.28.
            int n = static_cast<int>(owed_);
            owed_ -= n;
            Emit(n, from);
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
    // Drag 2 at dt 0.1 keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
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
        // Cleared before the callback, so that a Play called from onStopped stays in force.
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
        // With sizeEnd 0.2 and sizeBloom 0.5, the middle of life gives 0.6 + 0.5 = 1.1 times the
        // birth size.
        float grow = Lerp(1.0f, s.sizeEnd, t) + s.sizeBloom * std::sin(t * PI);
        float h = p.size * grow / 2;
        if (h <= 0) continue;
        Color c = Lerp(s.colorStart, s.colorEnd, t);
        c = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * p.tint.a};
        if (s.twinkle > 0) c.a *= 1 - s.twinkle * (0.5f + 0.5f * std::sin(p.age * TWINKLE_RATE + p.phase));
        // A particle faded past what a pixel can show costs its whole area to draw.
        if (c.a < 1.0f / 255) continue;
        float angle = s.alignToDirection ? std::atan2(p.vel.y, p.vel.x) * RAD2DEG : p.angle;
        Vec2 ax = Rotate({h, 0}, angle), ay = Rotate({0, h}, angle);
        // Taken from the vertex count, not the particle's index, because skipped particles add no
        // vertices.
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
