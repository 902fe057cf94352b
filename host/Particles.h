#pragma once
// A small particle system for the play field's puffs and bursts: an emitter
// shape, a burst and/or a rate over its duration, random lifetime, speed, size
// and spin, size and colour over life, gravity and drag. Particles live in
// world space, so a moving emitter leaves them behind. When a non-looping
// system has emitted everything and the last particle has died it stops and
// says so (onStopped), which is how pooled effects hand themselves back.

#include <functional>
#include <vector>

#include "host/Drawable.h"

namespace host {

struct FloatRange {
    float min = 0, max = 0;
};

struct ParticleSettings {
    float duration = 0.2f;   // (game seconds) of emission
    bool loop = false;
    bool playOnEnable = true;
    int burst = 10;          // particles at the start
    float rate = 0;          // (particles per second) during the duration
    enum class Shape { POINT, CIRCLE, CONE };
    Shape shape = Shape::CIRCLE;
    float radius = 0.1f;     // (world units) of the spawn area
    float direction = 90;    // (degrees) centre of the cone, 90 = up
    float spread = 360;      // (degrees) of the cone
    FloatRange lifetime{0.3f, 0.6f};  // (s)
    FloatRange speed{1, 3};           // (units/s)
    FloatRange size{0.2f, 0.4f};      // (world units) at birth
    float sizeEnd = 0.2f;             // size multiplier at death
    float sizeBloom = 0.0f;           // extra growth midway (puffs swell, then shrink)
    FloatRange spin{-180, 180};       // (degrees/s); [0, 0]: upright, never turned
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float gravity = 0;       // (units/s^2, downward)
    float drag = 0;          // (1/s) speed lost per second
    bool alignToDirection = false;  // a particle leans along its flight (sparks)
    // Trails: particles per world unit the emitter moves, laid along its path,
    // so a fast flight and a slow one leave the same even line and a resting
    // emitter leaves none.
    float rateOverDistance = 0;
    float inheritVelocity = 0;  // share of the emitter's velocity a particle starts with (negative: thrown back)
    std::vector<Color> palette;  // each particle's own tint, drawn at birth (none: white)
    float twinkle = 0;           // 0..1: how deep a particle's brightness flickers
};

class ParticleSystem : public Cloneable<ParticleSystem, Drawable> {
public:
    ParticleSettings settings;
    TexturePtr texture;  // none: no drawing, still simulated
    std::function<void()> onStopped;

    void Play();
    void Stop();   // stops emitting; live particles run out
    void Clear();  // removes live particles
    // Farther than this in one update is a jump (the frog put on a new
    // floor, a pooled effect attached), not a flight to fill with particles.
    static constexpr float MAX_PATH_STEP = 4;  // (world units)
    static constexpr float TWINKLE_RATE = 25;  // (radians per second of a particle's age)
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const { return particles_.size(); }
    std::vector<Vec2> ParticlePositions() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Renderer& r) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life, size, angle, spin;
        Color tint;
        float phase;  // of its twinkle, so neighbours flicker out of step
    };
    // n particles spread evenly along the path from `from` to the emitter.
    void Emit(int n, Vec2 from);
    void Emit(int n) { Emit(n, object().Position().xy()); }
    std::vector<Particle> particles_;
    float time_ = 0;
    float owed_ = 0;
    Vec2 lastPos_;          // the emitter at the last update
    Vec2 emitterVel_;       // (units/s) its velocity over the last update
    bool hasLastPos_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
};

}  // namespace host
