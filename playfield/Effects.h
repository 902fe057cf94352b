#pragma once
// The pooled particle effects, read from content/effects/effects.json: one
// template per effect, named by its pool key, with the particle settings and
// the picture its particles use.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Particles.h"
#include "host/Drawable.h"
#include "host/Renderer.h"

namespace plimo {

struct EffectTemplates {
    std::vector<std::unique_ptr<host::Object>> templates;
    std::vector<int> amounts;                 // copies to pre-build, per template
    std::vector<host::TexturePtr> textures;   // kept alive for the copies
    // The special skins' trails: one template each, named by its pool key,
    // that the frog wears on its trail (ribbons and particles that never stop).
    std::vector<std::unique_ptr<host::Object>> trails;
    std::vector<int> trailAmounts;
    // Particle systems that belong to one object of the scene (the Moon's
    // sparkles, the egg's burst), by name; the object brings its own picture.
    std::map<std::string, host::ParticleSettings> scene;
};

// A ribbon of a special trail: a TrailRenderer's settings.
struct TrailRibbon {
    float time = 0.35f, startWidth = 0.5f, endWidth = 0, minVertexDistance = 0.08f;
    std::vector<host::Color> colors;  // head to tail
    bool softEdges = false;
};

struct TrailParticles {
    host::ParticleSettings settings;
    std::string texture;
};

struct TrailLook {
    std::string name;  // the pool key
    int amount = 1;    // copies to pre-build: one frog wears one at a time
    std::vector<TrailRibbon> ribbons;
    std::vector<TrailParticles> particles;
};

// Reads and checks the effects file. An effect with a bad field is left out
// and the others kept, with one line for each in `error` naming the file and
// field ("fx.json: effects[2].burst: ..."). false, with its line in `error`,
// when the file itself is unusable (not JSON, no list of effects).
bool ParseParticleSettings(const std::string& json, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& settings, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error);

// Reads and checks the file's special trails ("trails", optional). A bad
// trail is left out with a line in `error` naming its field, the rest kept;
// false only when the document or its list cannot be used.
bool ParseTrailLooks(const std::string& json, const std::string& file, std::vector<TrailLook>& out,
                     std::string& error);

// Reads and checks the file's scene particles ("scene", optional), named
// particle systems without a pool or a picture of their own. A bad entry is
// left out with a line in `error`; false only when the list cannot be used.
bool ParseSceneParticles(const std::string& json, const std::string& file,
                         std::map<std::string, host::ParticleSettings>& out, std::string& error);

// Builds the templates, logging each effect or trail left out; an unusable
// effects list leaves no effects (the game runs without puffs), an unusable
// trails list no special trails.
// `pixelsPerUnit` sizes the particle pictures; effects draw on `layer`,
// trails on `trailLayer`.
EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float pixelsPerUnit, int layer,
                            int trailLayer = 0);

}  // namespace plimo
