#pragma once
// The pooled particle effects, read from content/effects/effects.json: one
// template per effect, named by its pool key, with the particle settings and
// the picture its particles use.

#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Particles.h"
#include "host/Renderer.h"

namespace plimo {

struct EffectTemplates {
    std::vector<std::unique_ptr<host::Object>> templates;
    std::vector<int> amounts;                 // copies to pre-build, per template
    std::vector<host::TexturePtr> textures;   // kept alive for the copies
};

// Reads and checks the effects file. An effect with a bad field is left out
// and the others kept, with one line for each in `error` naming the file and
// field ("fx.json: effects[2].burst: ..."). false, with its line in `error`,
// when the file itself is unusable (not JSON, no list of effects).
bool ParseParticleSettings(const std::string& json, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& settings, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error);

// Builds the templates, logging each effect left out; an unusable file leaves
// no effects (the game runs without puffs). `pixelsPerUnit` sizes the
// particle pictures.
EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float pixelsPerUnit, int layer);

}  // namespace plimo
