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

namespace {

const std::set<std::string> kTextures{"puff", "star", "spark", "glow", "twinkle", "crescent"};

// One particle system's settings from `e`; `at` names the entry in messages
// ("fx.json: effects[2].").
bool ParseParticle(const json& e, const std::string& at, host::ParticleSettings& s, std::string& texture,
                   float& amount, std::string& error) {
    auto fail = [&](const std::string& field, const std::string& why) {
        error = at + field + ": " + why;
        return false;
    };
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
    auto palette = [&](const char* key, std::vector<host::Color>& dst) {
        if (!e.contains(key)) return true;
        const json& list = e[key];
        if (!list.is_array() || list.empty() || list.size() > 16) return fail(key, "a list of 1 to 16 colours is required");
        for (size_t k = 0; k < list.size(); ++k) {
            host::Color c;
            if (!list[k].is_string() || !host::Color::Parse(list[k].get<std::string>().c_str(), c))
                return fail(std::string(key) + "[" + std::to_string(k) + "]", "a colour such as \"#ffffff80\" is required");
            dst.push_back(c);
        }
        return true;
    };
    float burst = static_cast<float>(s.burst);
    if (!num("burst", burst, 0, 500) || !num("rate", s.rate, 0, 1000) || !num("duration", s.duration, 0.001f, 60) ||
        !num("radius", s.radius, 0, 20) || !num("direction", s.direction, -360, 360) ||
        !num("spread", s.spread, 0, 360) || !num("sizeEnd", s.sizeEnd, 0, 10) ||
        !num("sizeBloom", s.sizeBloom, 0, 10) || !num("gravity", s.gravity, -100, 100) ||
        !num("drag", s.drag, 0, 100) || !num("amount", amount, 1, 64) ||
        !num("rateOverDistance", s.rateOverDistance, 0, 100) || !num("inheritVelocity", s.inheritVelocity, -2, 2) ||
        !num("twinkle", s.twinkle, 0, 1) || !range("lifetime", s.lifetime, 0.01f, 30) ||
        !range("speed", s.speed, 0, 100) || !range("size", s.size, 0, 20) || !range("spin", s.spin, -3600, 3600) ||
        !color("colorStart", s.colorStart) || !color("colorEnd", s.colorEnd) || !palette("palette", s.palette))
        return false;
    // Looked at before reading, so a wrong type is a message, not an exception.
    auto flag = [&](const char* key, bool& dst) {
        if (!e.contains(key)) return true;
        if (!e[key].is_boolean()) return fail(key, "true or false is required");
        dst = e[key].get<bool>();
        return true;
    };
    auto word = [&](const char* key, std::string& dst) {
        if (!e.contains(key)) return true;
        if (!e[key].is_string()) return fail(key, "a name is required");
        dst = e[key].get<std::string>();
        return true;
    };
    s.burst = static_cast<int>(burst);
    std::string shape = "circle";
    texture = "puff";
    if (!flag("loop", s.loop) || !flag("align", s.alignToDirection) || !word("shape", shape) ||
        !word("texture", texture))
        return false;
    if (shape == "point") s.shape = host::ParticleSettings::Shape::POINT;
    else if (shape == "circle") s.shape = host::ParticleSettings::Shape::CIRCLE;
    else if (shape == "cone") s.shape = host::ParticleSettings::Shape::CONE;
    else return fail("shape", "unknown shape '" + shape + "' (point, circle, cone)");
    if (!kTextures.count(texture))
        return fail("texture", "unknown picture '" + texture + "' (puff, star, spark, glow, twinkle, crescent)");
    return true;
}

}  // namespace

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
    for (size_t i = 0; i < j["effects"].size(); ++i) {
        const json& e = j["effects"][i];
        std::string at = file + ": effects[" + std::to_string(i) + "].";
        if (!e.is_object()) {
            error = at + ": each effect is an object";
            return false;
        }
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            error = at + "name: the pool key is required";
            return false;
        }
        host::ParticleSettings s;
        std::string tex;
        float amount = 4;
        if (!ParseParticle(e, at, s, tex, amount, error)) return false;
        names.push_back(e["name"]);
        out.push_back(s);
        textures.push_back(tex);
        amounts.push_back(static_cast<int>(amount));
    }
    return true;
}

bool ParseTrailLooks(const std::string& text, const std::string& file, std::vector<TrailLook>& out,
                     std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    if (!j.contains("trails")) return true;  // a game without special trails
    if (!j["trails"].is_array()) {
        error = file + ": trails: a list is required";
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < j["trails"].size(); ++i) {
        const json& t = j["trails"][i];
        std::string at = file + ": trails[" + std::to_string(i) + "].";
        auto fail = [&](const std::string& field, const std::string& why) {
            error = at + field + ": " + why;
            return false;
        };
        if (!t.is_object()) return fail("", "each trail is an object");
        if (!t.contains("name") || !t["name"].is_string() || t["name"].get<std::string>().empty())
            return fail("name", "the pool key is required");
        TrailLook look;
        look.name = t["name"];
        if (!seen.insert(look.name).second) return fail("name", "'" + look.name + "' is given twice");
        if (t.contains("amount")) {
            if (!t["amount"].is_number_integer() || t["amount"].get<int>() < 1 || t["amount"].get<int>() > 8)
                return fail("amount", "a whole number from 1 to 8 is required");
            look.amount = t["amount"].get<int>();
        }
        const json empty = json::array();
        const json& ribbons = t.contains("ribbons") ? t["ribbons"] : empty;
        const json& particles = t.contains("particles") ? t["particles"] : empty;
        if (!ribbons.is_array() || ribbons.size() > 4) return fail("ribbons", "a list of at most 4 ribbons is required");
        if (!particles.is_array() || particles.size() > 4)
            return fail("particles", "a list of at most 4 particle systems is required");
        if (ribbons.empty() && particles.empty()) return fail("", "a trail needs a ribbon or particles");
        for (size_t k = 0; k < ribbons.size(); ++k) {
            const json& r = ribbons[k];
            std::string rat = "ribbons[" + std::to_string(k) + "].";
            if (!r.is_object()) return fail(rat, "each ribbon is an object");
            TrailRibbon rb;
            auto num = [&](const char* key, float& dst, float lo, float hi) {
                if (!r.contains(key)) return true;
                double v = r[key].is_number() ? r[key].get<double>() : NAN;
                if (!std::isfinite(v) || v < lo || v > hi)
                    return fail(rat + key, "a number within " + std::to_string(lo) + ".." + std::to_string(hi) + " is required");
                dst = static_cast<float>(v);
                return true;
            };
            if (!num("time", rb.time, 0.02f, 5) || !num("startWidth", rb.startWidth, 0, 4) ||
                !num("endWidth", rb.endWidth, 0, 4) || !num("minVertexDistance", rb.minVertexDistance, 0.01f, 2))
                return false;
            if (r.contains("softEdges")) {
                if (!r["softEdges"].is_boolean()) return fail(rat + "softEdges", "true or false is required");
                rb.softEdges = r["softEdges"].get<bool>();
            }
            if (!r.contains("colors") || !r["colors"].is_array() || r["colors"].empty() || r["colors"].size() > 8)
                return fail(rat + "colors", "a list of 1 to 8 colours, head to tail, is required");
            for (size_t c = 0; c < r["colors"].size(); ++c) {
                host::Color col;
                const json& v = r["colors"][c];
                if (!v.is_string() || !host::Color::Parse(v.get<std::string>().c_str(), col))
                    return fail(rat + "colors[" + std::to_string(c) + "]", "a colour such as \"#ffffff80\" is required");
                rb.colors.push_back(col);
            }
            look.ribbons.push_back(rb);
        }
        for (size_t k = 0; k < particles.size(); ++k) {
            const json& e = particles[k];
            std::string pat = at + "particles[" + std::to_string(k) + "].";
            if (!e.is_object()) {
                error = pat + ": each particle system is an object";
                return false;
            }
            TrailParticles tp;
            // A trail's particles stream for as long as the trail is worn:
            // no opening burst unless one is asked for, and never an end.
            tp.settings.burst = 0;
            float unusedAmount = 1;
            if (!ParseParticle(e, pat, tp.settings, tp.texture, unusedAmount, error)) return false;
            tp.settings.loop = true;
            if (tp.settings.rate <= 0 && tp.settings.rateOverDistance <= 0 && tp.settings.burst <= 0) {
                error = pat + "rateOverDistance: a trail's particles need a rate, a rateOverDistance or a burst";
                return false;
            }
            look.particles.push_back(tp);
        }
        out.push_back(std::move(look));
    }
    return true;
}

EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float ppu, int layer, int trailLayer) {
    EffectTemplates result;
    std::string text, error;
    std::vector<std::string> names, textures;
    std::vector<host::ParticleSettings> settings;
    std::vector<int> amounts;
    std::vector<TrailLook> trails;
    if (!host::ReadFile(path, text)) {
        host::Log("Effects: '", path, "' cannot be read; playing without puffs.");
        return result;
    }
    if (!ParseParticleSettings(text, path, names, settings, textures, amounts, error)) {
        host::Log("Effects: ", error, "; playing without puffs.");
        names.clear(), settings.clear(), textures.clear(), amounts.clear();
    }
    error.clear();
    if (!ParseTrailLooks(text, path, trails, error)) {
        host::Log("Effects: ", error, "; the special skins fly without their trails.");
        trails.clear();
    }
    // One picture per kind, drawn at the largest size any particle shows it.
    std::map<std::string, float> sizes;
    auto need = [&](const std::string& kind, const host::ParticleSettings& s) {
        float& w = sizes[kind];
        w = std::max(w, s.size.max * (1 + s.sizeBloom));
    };
    for (size_t i = 0; i < names.size(); ++i) need(textures[i], settings[i]);
    for (const TrailLook& t : trails)
        for (const TrailParticles& p : t.particles) need(p.texture, p.settings);
    std::map<std::string, host::TexturePtr> pictures;
    if (renderer)
        for (auto& [kind, worldSize] : sizes) {
            int px = std::max(8, static_cast<int>(worldSize * ppu));
            host::TexturePtr t = renderer->MakeTexture(scenery::Particle(kind, px));
            result.textures.push_back(t);
            pictures[kind] = t;
        }
    auto picture = [&](const std::string& kind) { return renderer ? pictures[kind] : nullptr; };

    for (size_t i = 0; i < names.size(); ++i) {
        auto obj = host::Object::Template(names[i]);
        auto& ps = obj->AddComponent<host::ParticleSystem>();
        ps.settings = settings[i];
        ps.layer = layer;
        ps.texture = picture(textures[i]);
        obj->AddComponent<ParticleEnd>();
        result.templates.push_back(std::move(obj));
        result.amounts.push_back(amounts[i]);
    }
    for (const TrailLook& t : trails) {
        // The ribbons first, the particles over them; all behind the frog.
        auto obj = host::Object::Template(t.name);
        int order = 0;
        for (size_t k = 0; k < t.ribbons.size(); ++k) {
            const TrailRibbon& r = t.ribbons[k];
            auto& tr = obj->AddChild("Ribbon" + std::to_string(k)).AddComponent<host::TrailRenderer>();
            tr.time = r.time;
            tr.startWidth = r.startWidth;
            tr.endWidth = r.endWidth;
            tr.minVertexDistance = r.minVertexDistance;
            tr.colors = r.colors;
            tr.softEdges = r.softEdges;
            tr.layer = trailLayer;
            tr.order = order++;
        }
        for (size_t k = 0; k < t.particles.size(); ++k) {
            auto& ps = obj->AddChild("Particles" + std::to_string(k)).AddComponent<host::ParticleSystem>();
            ps.settings = t.particles[k].settings;
            ps.texture = picture(t.particles[k].texture);
            ps.layer = trailLayer;
            ps.order = order++;
        }
        result.trails.push_back(std::move(obj));
        result.trailAmounts.push_back(t.amount);
    }
    return result;
}

}  // namespace plimo
