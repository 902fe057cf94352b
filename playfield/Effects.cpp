#include "playfield/Effects.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

#include "host/FieldReader.h"
#include "host/Log.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/SceneryArt.h"

namespace plimo {

using nlohmann::json;

namespace {

// Bounds that keep one damaged effect from costing the game its frame: the
// shipped effects burst 10 to 16 particles of a fraction of a unit.
constexpr int MAX_EFFECTS = 64;
constexpr int MAX_LIVE_PARTICLES = 1000;  // per copy: the burst and what the rate keeps alive
constexpr int MAX_PICTURE_PIXELS = 256;   // a particle's picture; a larger particle is drawn scaled

// One effect; false with the problem kept in `f`.
bool ReadEffect(host::FieldReader& f, const json& e, const std::string& at, std::string& name,
                host::ParticleSettings& s, std::string& texture, int& amount) {
    if (!f.KnownFields(e, at, {"name", "amount", "texture", "burst", "rate", "duration", "loop", "shape", "radius",
                               "direction", "spread", "lifetime", "speed", "size", "sizeEnd", "sizeBloom", "spin",
                               "colorStart", "colorEnd", "gravity", "drag", "align"}) ||
        !f.String(e, at, "name", name, 64, true))
        return false;
    auto range = [&](const char* key, host::FloatRange& dst, float lo, float hi) {
        host::Vec2 v{dst.min, dst.max};
        if (!f.Pair(e, at, key, v, lo, hi)) return false;
        if (v.x > v.y) return f.Fail(host::FieldReader::Join(at, key), "[min, max] needs min <= max");
        dst = {v.x, v.y};
        return true;
    };
    auto color = [&](const char* key, host::Color& dst) {
        std::string text;
        if (!f.String(e, at, key, text, 16)) return false;
        if (host::FieldReader::Find(e, key) && !host::Color::Parse(text.c_str(), dst))
            return f.Fail(host::FieldReader::Join(at, key), "a colour such as \"#ffffff80\" is required");
        return true;
    };
    std::string shape = "circle";
    if (!f.Whole(e, at, "amount", amount, 1, 64) || !f.OneOf(e, at, "texture", texture, {"puff", "star", "spark"}) ||
        !f.Whole(e, at, "burst", s.burst, 0, 500) || !f.Number(e, at, "rate", s.rate, 0, 1000) ||
        !f.Number(e, at, "duration", s.duration, 0.001f, 60) || !f.Bool(e, at, "loop", s.loop) ||
        !f.OneOf(e, at, "shape", shape, {"point", "circle", "cone"}) || !f.Number(e, at, "radius", s.radius, 0, 5) ||
        !f.Number(e, at, "direction", s.direction, -360, 360) || !f.Number(e, at, "spread", s.spread, 0, 360) ||
        !range("lifetime", s.lifetime, 0.01f, 10) || !range("speed", s.speed, 0, 100) ||
        !range("size", s.size, 0, 5) || !f.Number(e, at, "sizeEnd", s.sizeEnd, 0, 10) ||
        !f.Number(e, at, "sizeBloom", s.sizeBloom, 0, 3) || !range("spin", s.spin, -3600, 3600) ||
        !color("colorStart", s.colorStart) || !color("colorEnd", s.colorEnd) ||
        !f.Number(e, at, "gravity", s.gravity, -100, 100) || !f.Number(e, at, "drag", s.drag, 0, 100) ||
        !f.Bool(e, at, "align", s.alignToDirection))
        return false;
    s.shape = shape == "point" ? host::ParticleSettings::Shape::POINT
            : shape == "cone"  ? host::ParticleSettings::Shape::CONE
                               : host::ParticleSettings::Shape::CIRCLE;
    double live = s.burst + static_cast<double>(s.rate) * s.lifetime.max;
    if (live > MAX_LIVE_PARTICLES)
        return f.Fail(at, "keeps about " + host::FieldReader::Show(live) + " particles alive, more than " +
                              std::to_string(MAX_LIVE_PARTICLES) + " (burst + rate x lifetime)");
    return true;
}

}  // namespace

bool ParseParticleSettings(const std::string& text, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& out, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error) {
    host::FieldReader f(file);
    json j;
    const json* effects = nullptr;
    if (f.ParseObject(text, j) && f.KnownFields(j, "", {"effects"})) {
        effects = host::FieldReader::Find(j, "effects");
        if (!effects) f.Fail("effects", "a list is required");
        else if (!f.IsList(*effects, "effects", MAX_EFFECTS)) effects = nullptr;
    }
    if (!effects) {
        error = f.Error();
        return false;
    }
    // Each effect stands alone: a bad one is left out and the others still play.
    error.clear();
    for (size_t i = 0; i < effects->size(); ++i) {
        f.Clear();
        std::string name, texture = "puff";
        host::ParticleSettings s;
        int amount = 4;
        std::string at = host::FieldReader::Item("effects", i);
        if (ReadEffect(f, (*effects)[i], at, name, s, texture, amount) &&
            std::find(names.begin(), names.end(), name) != names.end())
            f.Fail(at + ".name", "'" + name + "' is already an effect's pool key");
        if (!f.Ok()) {
            error += (error.empty() ? "" : "\n") + f.Error();
            continue;
        }
        names.push_back(name);
        out.push_back(s);
        textures.push_back(texture);
        amounts.push_back(amount);
    }
    return true;
}

EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float ppu, int layer) {
    EffectTemplates result;
    std::string text, error;
    std::vector<std::string> names, textures;
    std::vector<host::ParticleSettings> settings;
    std::vector<int> amounts;
    if (!host::ReadContentFile(path, text, error)) {
        host::Log("Effects: ", path, ": ", error, "; playing without puffs.");
        return result;
    }
    if (!ParseParticleSettings(text, path, names, settings, textures, amounts, error)) {
        host::Log("Effects: ", error, "; playing without puffs.");
        return result;
    }
    std::istringstream lines(error);
    for (std::string line; std::getline(lines, line);) host::Log("Effects: ", line, "; that effect is left out.");
    std::map<std::string, host::TexturePtr> pictures;
    auto picture = [&](const std::string& kind, float worldSize) -> host::TexturePtr {
        if (!renderer) return nullptr;
        auto it = pictures.find(kind);
        if (it != pictures.end()) return it->second;
        int px = std::clamp(static_cast<int>(worldSize * ppu), 8, MAX_PICTURE_PIXELS);
        host::TexturePtr t = renderer->MakeTexture(scenery::Particle(kind, px));
        result.textures.push_back(t);
        return pictures[kind] = t;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        auto obj = host::Object::Template(names[i]);
        auto& ps = obj->AddComponent<host::ParticleSystem>();
        ps.settings = settings[i];
        ps.layer = layer;
        ps.texture = picture(textures[i], settings[i].size.max * (1 + settings[i].sizeBloom));
        obj->AddComponent<ParticleEnd>();
        result.templates.push_back(std::move(obj));
        result.amounts.push_back(amounts[i]);
    }
    return result;
}

}  // namespace plimo
