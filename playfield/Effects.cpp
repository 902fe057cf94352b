/*
 * Reads the effects JSON and builds from it what the game spawns: pooled particle effects, special
 * trails and the particle settings of scene objects. LoadEffects hands the same text to three
 * parsers in turn, each reading its own top-level list through the Read helpers, which check every
 * field and keep the first problem in a FieldReader. A parser returns false only when its whole
 * list is unusable; a bad entry is skipped and adds one line to the error text, which LoadEffects
 * then logs. After parsing, LoadEffects sizes one picture per particle kind, and only then builds
 * the templates that use them.
 */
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
constexpr int MAX_TRAILS = 16;
constexpr int MAX_LIVE_PARTICLES = 1000;  // per copy: the burst and what the rate keeps alive
constexpr int MAX_PICTURE_PIXELS = 256;   // a particle's picture; a larger particle is drawn scaled
// The fastest the frog flies (world units a second), for the particles a
// trail lays by distance.
constexpr float FASTEST_FROG = 30;

// The fields a particle system takes, in an effect and in a trail.
bool KnownParticleFields(host::FieldReader& f, const json& e, const std::string& at,
                         std::initializer_list<std::string_view> extra) {
    // This list must match the keys ReadParticles reads: a key added there but not here is refused
    // as unknown before it is ever read. "about" is let through as a free note, and `extra` holds
    // the keys the caller reads itself, such as "name" and "amount".
    static constexpr std::string_view fields[] = {
        "texture", "burst", "rate", "duration", "loop", "shape", "radius", "direction", "spread", "lifetime",
        "speed", "size", "sizeEnd", "sizeBloom", "spin", "colorStart", "colorEnd", "gravity", "drag", "align",
        "palette", "rateOverDistance", "inheritVelocity", "twinkle"};
    if (!f.IsObject(e, at)) return false;
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (it.key() == "about") continue;
        bool ok = std::find(std::begin(fields), std::end(fields), it.key()) != std::end(fields);
        for (std::string_view k : extra) ok = ok || it.key() == k;
        if (!ok) return f.Fail(host::FieldReader::Join(at, it.key()), "unknown field");
    }
    return true;
}

// One particle system's settings; false with the problem kept in `f`.
bool ReadParticles(host::FieldReader& f, const json& e, const std::string& at, host::ParticleSettings& s,
                   std::string& texture) {
    // The pair starts from the setting's current range, and both ends are written back only once
    // the order is known to be right. Equal ends pass, which gives a fixed value: [2, 2] is
    // accepted, [3, 2] is refused.
    auto range = [&](const char* key, host::FloatRange& dst, float lo, float hi) {
        host::Vec2 v{dst.min, dst.max};
        if (!f.Pair(e, at, key, v, lo, hi)) return false;
        if (v.x > v.y) return f.Fail(host::FieldReader::Join(at, key), "[min, max] needs min <= max");
        dst = {v.x, v.y};
        return true;
    };
    // A missing key also gets past String, with `text` still empty, so the key is looked up again
    // before parsing. Without that lookup, leaving a colour out would be reported as a bad colour
    // instead of keeping the default.
    auto color = [&](const char* key, host::Color& dst) {
        std::string text;
        if (!f.String(e, at, key, text, 16)) return false;
        if (host::FieldReader::Find(e, key) && !host::Color::Parse(text, dst))
            return f.Fail(host::FieldReader::Join(at, key), "a colour such as \"#ffffff80\" is required");
        return true;
    };
    // A missing palette is fine and leaves `dst` alone, but a list that is present must hold at
    // least one colour. Colours are appended, so the settings passed in must be fresh, as they are
    // in every caller here.
    auto palette = [&](const char* key, std::vector<host::Color>& dst) {
        const json* list = host::FieldReader::Find(e, key);
        if (!list) return true;
        std::string field = host::FieldReader::Join(at, key);
        if (!f.IsList(*list, field, 16)) return false;
        if (list->empty()) return f.Fail(field, "a list of 1 to 16 colours is required");
        for (size_t k = 0; k < list->size(); ++k) {
            host::Color c;
            const json& v = (*list)[k];
            if (!v.is_string() || !host::Color::Parse(v.get_ref<const std::string&>(), c))
                return f.Fail(host::FieldReader::Item(field, k), "a colour such as \"#ffffff80\" is required");
            dst.push_back(c);
        }
        return true;
    };
    // The chain stops at the first field that fails, so the problem kept is the first one met and
    // the settings are then only partly filled. Callers must drop them on false.
    std::string shape = "circle";
    if (!f.OneOf(e, at, "texture", texture, {"puff", "star", "spark", "glow", "twinkle", "crescent"}) ||
        !f.Whole(e, at, "burst", s.burst, 0, 500) || !f.Number(e, at, "rate", s.rate, 0, 1000) ||
        !f.Number(e, at, "duration", s.duration, 0.001f, 60) || !f.Bool(e, at, "loop", s.loop) ||
        !f.OneOf(e, at, "shape", shape, {"point", "circle", "cone"}) || !f.Number(e, at, "radius", s.radius, 0, 5) ||
        !f.Number(e, at, "direction", s.direction, -360, 360) || !f.Number(e, at, "spread", s.spread, 0, 360) ||
        !range("lifetime", s.lifetime, 0.01f, 10) || !range("speed", s.speed, 0, 100) ||
        !range("size", s.size, 0, 5) || !f.Number(e, at, "sizeEnd", s.sizeEnd, 0, 10) ||
        !f.Number(e, at, "sizeBloom", s.sizeBloom, 0, 3) || !range("spin", s.spin, -3600, 3600) ||
        !color("colorStart", s.colorStart) || !color("colorEnd", s.colorEnd) ||
        !f.Number(e, at, "gravity", s.gravity, -100, 100) || !f.Number(e, at, "drag", s.drag, 0, 100) ||
        !f.Bool(e, at, "align", s.alignToDirection) ||
        !f.Number(e, at, "rateOverDistance", s.rateOverDistance, 0, 100) ||
        !f.Number(e, at, "inheritVelocity", s.inheritVelocity, -2, 2) || !f.Number(e, at, "twinkle", s.twinkle, 0, 1) ||
        !palette("palette", s.palette))
        return false;
    // OneOf has already limited the word to three, so the last branch can only mean "circle",
    // which is also what a missing "shape" gives.
    s.shape = shape == "point" ? host::ParticleSettings::Shape::POINT
            : shape == "cone"  ? host::ParticleSettings::Shape::CONE
                               : host::ParticleSettings::Shape::CIRCLE;
    // Worst case for one copy: the burst plus everything emitted during the longest lifetime, with
    // distance emission counted at the frog's top speed. For burst 16, rate 100, rateOverDistance
    // 10 and lifetime up to 2 s this is 16 + (100 + 10 x 30) x 2 = 816, which passes; with a
    // lifetime of 3 s it is 1216 and the entry is refused.
    double live = s.burst + (static_cast<double>(s.rate) + s.rateOverDistance * FASTEST_FROG) * s.lifetime.max;
    if (live > MAX_LIVE_PARTICLES)
        return f.Fail(at, "keeps about " + host::FieldReader::Show(live) + " particles alive, more than " +
                              std::to_string(MAX_LIVE_PARTICLES) + " (burst + rate x lifetime)");
    return true;
}

// One pooled effect; false with the problem kept in `f`.
bool ReadEffect(host::FieldReader& f, const json& e, const std::string& at, std::string& name,
                host::ParticleSettings& s, std::string& texture, int& amount) {
    // The unknown-field check comes first, so a misspelt key is reported under its own name rather
    // than being silently ignored while its default is used.
    return KnownParticleFields(f, e, at, {"name", "amount"}) && f.String(e, at, "name", name, 64, true) &&
           f.Whole(e, at, "amount", amount, 1, 64) && ReadParticles(f, e, at, s, texture);
}

// One special trail; false with the problem kept in `f`.
bool ReadTrail(host::FieldReader& f, const json& t, const std::string& at, TrailLook& look) {
    if (!f.KnownFields(t, at, {"name", "amount", "ribbons", "particles"}) ||
        !f.String(t, at, "name", look.name, 64, true) || !f.Whole(t, at, "amount", look.amount, 1, 8))
        return false;
    // Stands in for whichever list is missing, so the loops below need no null checks. It has to
    // be declared at this level because the pointers refer to it until the function returns.
    const json empty = json::array();
    const json* ribbons = host::FieldReader::Find(t, "ribbons");
    const json* particles = host::FieldReader::Find(t, "particles");
    std::string rat = host::FieldReader::Join(at, "ribbons"), pat = host::FieldReader::Join(at, "particles");
    if ((ribbons && !f.IsList(*ribbons, rat, 4)) || (particles && !f.IsList(*particles, pat, 4))) return false;
    if (!ribbons) ribbons = &empty;
    if (!particles) particles = &empty;
    // A missing list and an empty one count the same here, so a trail may have ribbons alone or
    // particles alone, but not neither.
    if (ribbons->empty() && particles->empty()) return f.Fail(at, "a trail needs a ribbon or particles");
    for (size_t k = 0; k < ribbons->size(); ++k) {
        const json& r = (*ribbons)[k];
        std::string rk = host::FieldReader::Item(rat, k);
        TrailRibbon rb;
        if (!f.KnownFields(r, rk, {"time", "startWidth", "endWidth", "minVertexDistance", "softEdges", "colors"}) ||
            !f.Number(r, rk, "time", rb.time, 0.02f, 5) || !f.Number(r, rk, "startWidth", rb.startWidth, 0, 4) ||
            !f.Number(r, rk, "endWidth", rb.endWidth, 0, 4) ||
            !f.Number(r, rk, "minVertexDistance", rb.minVertexDistance, 0.01f, 2) ||
            !f.Bool(r, rk, "softEdges", rb.softEdges))
            return false;
        // Unlike the ribbon's other fields, the colours have no default: a ribbon without them
        // fails the whole trail, including ribbons already read into `look`.
        const json* colors = host::FieldReader::Find(r, "colors");
        std::string ck = host::FieldReader::Join(rk, "colors");
        if (!colors || !colors->is_array() || colors->empty() || colors->size() > 8)
            return f.Fail(ck, "a list of 1 to 8 colours, head to tail, is required");
        for (size_t c = 0; c < colors->size(); ++c) {
            host::Color col;
            const json& v = (*colors)[c];
            if (!v.is_string() || !host::Color::Parse(v.get_ref<const std::string&>(), col))
                return f.Fail(host::FieldReader::Item(ck, c), "a colour such as \"#ffffff80\" is required");
            rb.colors.push_back(col);
        }
        look.ribbons.push_back(rb);
    }
    for (size_t k = 0; k < particles->size(); ++k) {
        const json& e = (*particles)[k];
        std::string pk = host::FieldReader::Item(pat, k);
        TrailParticles tp;
        // A trail's particles stream for as long as the trail is worn: no
        // opening burst unless one is asked for, and never an end.
        tp.settings.burst = 0;
        tp.texture = "puff";
        // The extra list is empty, so "name" and "amount" are refused here; they belong to the
        // trail as a whole.
        if (!KnownParticleFields(f, e, pk, {}) || !ReadParticles(f, e, pk, tp.settings, tp.texture)) return false;
        // Set after reading, so it overrides a "loop": false in the data.
        tp.settings.loop = true;
        if (tp.settings.rate <= 0 && tp.settings.rateOverDistance <= 0 && tp.settings.burst <= 0)
            return f.Fail(host::FieldReader::Join(pk, "rateOverDistance"),
                          "a trail's particles need a rate, a rateOverDistance or a burst");
        look.particles.push_back(tp);
    }
    return true;
}

}  // namespace

// Fills four parallel lists: entry i of each describes the same effect. True with a non-empty
// `error` means some effects were left out, one line for each; false means nothing was added.
bool ParseParticleSettings(const std::string& text, const std::string& file, std::vector<std::string>& names,
                           std::vector<host::ParticleSettings>& out, std::vector<std::string>& textures,
                           std::vector<int>& amounts, std::string& error) {
    host::FieldReader f(file);
    json j;
    const json* effects = nullptr;
    // Only this parser checks the top-level keys. An unknown one therefore costs the game all its
    // pooled effects, while the trails and scene particles, read by their own parsers, still load.
    if (f.ParseObject(text, j) && f.KnownFields(j, "", {"effects", "trails", "scene"})) {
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
        // The duplicate check runs only on an effect that read well, so it cannot replace an
        // earlier problem. Fail's result is not used because Ok() is asked right after. Names of
        // skipped effects are not recorded, so with two effects of one name, the second is kept if
        // the first was bad.
        if (ReadEffect(f, (*effects)[i], at, name, s, texture, amount) &&
            std::find(names.begin(), names.end(), name) != names.end())
            f.Fail(at + ".name", "'" + name + "' is already an effect's pool key");
        if (!f.Ok()) {
            error += (error.empty() ? "" : "\n") + f.Error();
            continue;
        }
        // All four are added together and only after every check, which keeps their indices in
        // step.
        names.push_back(name);
        out.push_back(s);
        textures.push_back(texture);
        amounts.push_back(amount);
    }
    return true;
}

// With no "trails" key this returns before `error` is cleared, so the caller must pass in an empty
// string or it will read old text as trail problems.
bool ParseTrailLooks(const std::string& text, const std::string& file, std::vector<TrailLook>& out,
                     std::string& error) {
    host::FieldReader f(file);
    json j;
    if (!f.ParseObject(text, j)) {
        error = f.Error();
        return false;
    }
    const json* trails = host::FieldReader::Find(j, "trails");
    if (!trails) return true;  // a game without special trails
    if (!f.IsList(*trails, "trails", MAX_TRAILS)) {
        error = f.Error();
        return false;
    }
    // Each trail stands alone: a bad one is left out and the others are worn.
    error.clear();
    for (size_t i = 0; i < trails->size(); ++i) {
        f.Clear();
        TrailLook look;
        std::string at = host::FieldReader::Item("trails", i);
        if (ReadTrail(f, (*trails)[i], at, look) &&
            std::any_of(out.begin(), out.end(), [&](const TrailLook& t) { return t.name == look.name; }))
            f.Fail(at + ".name", "'" + look.name + "' is given twice");
        if (!f.Ok()) {
            error += (error.empty() ? "" : "\n") + f.Error();
            continue;
        }
        out.push_back(std::move(look));
    }
    return true;
}

// Settings are keyed by name, and the first entry of a name wins. Like ParseTrailLooks, it leaves
// `error` untouched when its list is missing.
bool ParseSceneParticles(const std::string& text, const std::string& file,
                         std::map<std::string, host::ParticleSettings>& out, std::string& error) {
    host::FieldReader f(file);
    json j;
    if (!f.ParseObject(text, j)) {
        error = f.Error();
        return false;
    }
    const json* list = host::FieldReader::Find(j, "scene");
    if (!list) return true;
    if (!f.IsList(*list, "scene", MAX_EFFECTS)) {
        error = f.Error();
        return false;
    }
    error.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        f.Clear();
        const json& e = (*list)[i];
        std::string at = host::FieldReader::Item("scene", i), name, texture;
        host::ParticleSettings s;
        if (KnownParticleFields(f, e, at, {"name"}) && f.String(e, at, "name", name, 64, true)) {
            // "texture" is among the shared particle fields and so passes the check above; it is
            // refused here to give the reason rather than "unknown field".
            if (host::FieldReader::Find(e, "texture"))
                f.Fail(at + ".texture", "scene particles use the picture of the object they belong to");
            else if (ReadParticles(f, e, at, s, texture) && out.count(name))
                f.Fail(at + ".name", "'" + name + "' is given twice");
        }
        if (!f.Ok()) {
            error += (error.empty() ? "" : "\n") + f.Error();
            continue;
        }
        out[name] = s;
    }
    return true;
}

// Without a renderer the templates are still built in full, only with null textures. An unreadable
// file gives an empty result.
EffectTemplates LoadEffects(const std::string& path, host::Renderer* renderer, float ppu, int layer, int trailLayer) {
    EffectTemplates result;
    std::string text, error;
    std::vector<std::string> names, textures;
    std::vector<host::ParticleSettings> settings;
    std::vector<int> amounts;
    std::vector<TrailLook> trails;
    if (!host::ReadContentFile(path, text, error)) {
        host::Log("Effects: ", path, ": ", error, "; playing without puffs or special trails.");
        return result;
    }
    // Splits the joined problems into one log line each; an empty string logs nothing.
    auto logLeftOut = [](const std::string& lines, const char* what) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) host::Log("Effects: ", line, "; ", what);
    };
    if (!ParseParticleSettings(text, path, names, settings, textures, amounts, error)) {
        host::Log("Effects: ", error, "; playing without puffs.");
        names.clear(), settings.clear(), textures.clear(), amounts.clear();
    } else {
        logLeftOut(error, "that effect is left out.");
    }
    // Needed because the trail parser may return without touching `error`; the effects' problems
    // would then be logged a second time as trail problems. The clear before the scene parser
    // serves the same end.
    error.clear();
    if (!ParseTrailLooks(text, path, trails, error)) {
        host::Log("Effects: ", error, "; the special skins fly without their trails.");
        trails.clear();
    } else {
        logLeftOut(error, "that skin flies without its trail.");
    }
    error.clear();
    if (!ParseSceneParticles(text, path, result.scene, error)) {
        host::Log("Effects: ", error, "; the Moon and the egg show no particles.");
        result.scene.clear();
    } else {
        logLeftOut(error, "that object shows no particles.");
    }
    // One picture per kind, drawn at the largest size any particle shows it.
    std::map<std::string, float> sizes;
    // Keeps the largest width asked of each kind across effects and trails; a kind seen for the
    // first time starts at 0. A size up to 0.5 with a bloom of 0.5 asks for 0.5 x 1.5 = 0.75
    // units.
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
            // At 100 pixels per unit, 0.75 units become 75 pixels. Tiny particles still get 8, and
            // 3 units would be 300 but stop at 256.
            int px = std::clamp(static_cast<int>(worldSize * ppu), 8, MAX_PICTURE_PIXELS);
            host::TexturePtr t = renderer->MakeTexture(scenery::Particle(kind, px));
            result.textures.push_back(t);
            pictures[kind] = t;
        }
    // Every kind used below went through `need`, so with a renderer the lookup finds a picture
    // already made.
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
        // One counter runs through both loops, so two ribbons and one particle system get orders
        // 0, 1 and 2.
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
        // Template and amount are added as a pair, so the two lists share their indices, as
        // `templates` and `amounts` do.
        result.trails.push_back(std::move(obj));
        result.trailAmounts.push_back(t.amount);
    }
    return result;
}

}  // namespace plimo
