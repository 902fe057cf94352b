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

// Reads and checks the effects file; false with `error` naming the file and field.
bool ParseParticleSettings(const std::string& json, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& settings, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error);

// Builds the templates; a bad file leaves no effects (the game runs without
// puffs) and logs why. `pixelsPerUnit` sizes the particle pictures.
EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float pixelsPerUnit, int layer);

}  // namespace plimo
