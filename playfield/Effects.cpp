#include "playfield/Effects.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/SceneryArt.h"

namespace plimo {

using nlohmann::json;

bool ParseParticleSettings(const std::string& text, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& out, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    if (!j.contains("effects") || !j["effects"].is_array()) {
        error = file + ": effects: a list is required";
        return false;
    }
    static const std::set<std::string> kTextures{"puff", "star", "spark"};
    for (size_t i = 0; i < j["effects"].size(); ++i) {
        const json& e = j["effects"][i];
        std::string at = file + ": effects[" + std::to_string(i) + "].";
        auto fail = [&](const std::string& field, const std::string& why) {
            error = at + field + ": " + why;
            return false;
        };
        if (!e.is_object()) return fail("", "each effect is an object");
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            return fail("name", "the pool key is required");
        host::ParticleSettings s;
        auto num = [&](const char* key, float& dst, float lo, float hi) {
            if (!e.contains(key)) return true;
            if (!e[key].is_number()) return fail(key, "a number is required");
            double v = e[key].get<double>();
            if (!std::isfinite(v) || v < lo || v > hi)
                return fail(key, "must lie within " + std::to_string(lo) + ".." + std::to_string(hi));
            dst = static_cast<float>(v);
            return true;
        };
        auto range = [&](const char* key, host::FloatRange& dst, float lo, float hi) {
            if (!e.contains(key)) return true;
            const json& r = e[key];
            if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
                return fail(key, "[min, max] is required");
            float a = r[0].get<float>(), b = r[1].get<float>();
            if (!std::isfinite(a) || !std::isfinite(b) || a > b || a < lo || b > hi)
                return fail(key, "needs min <= max within " + std::to_string(lo) + ".." + std::to_string(hi));
            dst = {a, b};
            return true;
        };
        auto color = [&](const char* key, host::Color& dst) {
            if (!e.contains(key)) return true;
            if (!e[key].is_string() || !host::Color::Parse(e[key].get<std::string>().c_str(), dst))
                return fail(key, "a colour such as \"#ffffff80\" is required");
            return true;
        };
        float burst = static_cast<float>(s.burst), amount = 4;
        if (!num("burst", burst, 0, 500) || !num("rate", s.rate, 0, 1000) || !num("duration", s.duration, 0.001f, 60) ||
            !num("radius", s.radius, 0, 20) || !num("direction", s.direction, -360, 360) ||
            !num("spread", s.spread, 0, 360) || !num("sizeEnd", s.sizeEnd, 0, 10) ||
            !num("sizeBloom", s.sizeBloom, 0, 10) || !num("gravity", s.gravity, -100, 100) ||
            !num("drag", s.drag, 0, 100) || !num("amount", amount, 1, 64) ||
            !range("lifetime", s.lifetime, 0.01f, 30) || !range("speed", s.speed, 0, 100) ||
            !range("size", s.size, 0, 20) || !range("spin", s.spin, -3600, 3600) ||
            !color("colorStart", s.colorStart) || !color("colorEnd", s.colorEnd))
            return false;
        s.burst = static_cast<int>(burst);
        s.loop = e.value("loop", false);
        s.alignToDirection = e.value("align", false);
        std::string shape = e.value("shape", "circle");
        if (shape == "point") s.shape = host::ParticleSettings::Shape::POINT;
        else if (shape == "circle") s.shape = host::ParticleSettings::Shape::CIRCLE;
        else if (shape == "cone") s.shape = host::ParticleSettings::Shape::CONE;
        else return fail("shape", "unknown shape '" + shape + "' (point, circle, cone)");
        std::string tex = e.value("texture", "puff");
        if (!kTextures.count(tex)) return fail("texture", "unknown picture '" + tex + "' (puff, star, spark)");
        names.push_back(e["name"]);
        out.push_back(s);
        textures.push_back(tex);
        amounts.push_back(static_cast<int>(amount));
    }
    return true;
}

EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float ppu, int layer) {
    EffectTemplates result;
    std::string text, error;
    std::vector<std::string> names, textures;
    std::vector<host::ParticleSettings> settings;
    std::vector<int> amounts;
    if (!host::ReadFile(path, text)) {
        host::Log("Effects: '", path, "' cannot be read; playing without puffs.");
        return result;
    }
    if (!ParseParticleSettings(text, path, names, settings, textures, amounts, error)) {
        host::Log("Effects: ", error, "; playing without puffs.");
        return result;
    }
    std::map<std::string, host::TexturePtr> pictures;
    auto picture = [&](const std::string& kind, float worldSize) -> host::TexturePtr {
        if (!renderer) return nullptr;
        auto it = pictures.find(kind);
        if (it != pictures.end()) return it->second;
        int px = std::max(8, static_cast<int>(worldSize * ppu));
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
