#include "playfield/PatternLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "host/Animator.h"
#include "host/Drawable.h"
#include "host/Physics.h"
#include "playfield/Coin.h"
#include "playfield/Creeper.h"
#include "playfield/Death.h"
#include "playfield/FallingObject.h"
#include "playfield/JumpingBlock.h"
#include "playfield/MovingObstacle.h"
#include "playfield/ObstacleMoveForwardBack.h"
#include "playfield/ObstacleMoveHorizontal.h"
#include "playfield/ObstacleRotate.h"

namespace plimo {

using nlohmann::json;
using host::Vec2;

namespace {

struct Kind {
    Vec2 size;
    const char* look;
    std::set<std::string> looks;
};

const std::map<std::string, Kind>& Kinds() {
    static const std::map<std::string, Kind> kinds = {
        {"block", {{3, 0.8f}, "grass", {"grass", "stone", "wood", "ice", "candy"}}},
        {"spike", {{2, 0.6f}, "red", {"red", "purple"}}},
        {"saw", {{1.4f, 1.4f}, "steel", {"steel"}}},
        {"coin", {{0.7f, 0.7f}, "gold", {"gold"}}},
        {"jumpblock", {{1.6f, 0.7f}, "spring", {"spring"}}},
        {"creeper", {{0.6f, 3}, "vine", {"vine"}}},
        {"debris", {{1, 1}, "rock", {"rock"}}},
        {"deco", {{0.8f, 0.8f}, "flower", {"flower", "tuft"}}},
    };
    return kinds;
}

class Reader {
public:
    Reader(const std::string& file, const PatternKit& kit) : file_(file), kit_(kit) {}
    std::string error;

    bool Fail(const std::string& at, const std::string& why) {
        if (error.empty()) error = file_ + ": " + at + ": " + why;
        return false;
    }

    bool Number(const json& o, const std::string& at, const char* key, float& dst, float lo, float hi) {
        if (!o.contains(key)) return true;
        const json& v = o[key];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(at + "." + key, "a number is required");
        double d = v.get<double>();
        if (d < lo || d > hi) return Fail(at + "." + key, "must lie within " + Str(lo) + ".." + Str(hi));
        dst = static_cast<float>(d);
        return true;
    }

    bool Pair(const json& o, const std::string& at, const char* key, Vec2& dst, float lo, float hi) {
        if (!o.contains(key)) return true;
        const json& v = o[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(at + "." + key, "[x, y] is required");
        float a = v[0].get<float>(), b = v[1].get<float>();
        if (!std::isfinite(a) || !std::isfinite(b) || a < lo || a > hi || b < lo || b > hi)
            return Fail(at + "." + key, "values must lie within " + Str(lo) + ".." + Str(hi));
        dst = {a, b};
        return true;
    }

    bool Object(const json& o, const std::string& at, host::Object& parent, int depth) {
        if (depth > 8) return Fail(at, "children nest too deep");
        if (!o.is_object()) return Fail(at, "an object is required");
        static const std::set<std::string> known{"name", "kind", "position", "size", "rotation", "look", "power",
                                                 "movers", "children", "about"};
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.count(it.key())) return Fail(at + "." + it.key(), "unknown field");
        if (!o.contains("kind") || !o["kind"].is_string()) return Fail(at + ".kind", "a kind is required");
        std::string kindName = o["kind"];
        auto k = Kinds().find(kindName);
        if (k == Kinds().end() && kindName != "group") return Fail(at + ".kind", "unknown kind '" + kindName + "'");
        if (!o.contains("position")) return Fail(at + ".position", "a position is required");
        Vec2 pos, size = k != Kinds().end() ? k->second.size : Vec2{1, 1};
        float rotation = 0;
        if (!Pair(o, at, "position", pos, -20, 150) || !Pair(o, at, "size", size, 0.1f, 20) ||
            !Number(o, at, "rotation", rotation, -360, 360))
            return false;
        std::string look = k != Kinds().end() ? k->second.look : "";
        if (o.contains("look")) {
            if (!o["look"].is_string()) return Fail(at + ".look", "a name is required");
            look = o["look"];
            if (k == Kinds().end() || !k->second.looks.count(look))
                return Fail(at + ".look", "'" + look + "' is not a look of " + kindName);
        }
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : kindName;
        host::Object& obj = parent.AddChild(name);
        obj.transform().localPosition = {pos.x, pos.y, 0};
        obj.transform().localRotation = rotation;
        if (kindName != "group" && !Build(obj, kindName, look, size, o, at)) return false;
        if (o.contains("movers") && !Movers(obj, o["movers"], at + ".movers", kindName)) return false;
        if (o.contains("children")) {
            if (!o["children"].is_array()) return Fail(at + ".children", "a list is required");
            for (size_t i = 0; i < o["children"].size(); ++i)
                if (!Object(o["children"][i], at + ".children[" + std::to_string(i) + "]", obj, depth + 1)) return false;
        }
        return true;
    }

private:
    static std::string Str(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }

    host::SpriteRenderer& Sprite(host::Object& obj, const std::string& kind, const std::string& look, Vec2 size) {
        auto& s = obj.AddComponent<host::SpriteRenderer>();
        s.size = size;
        s.layer = kit_.layer;
        if (kit_.art) s.texture = kit_.art(kind, look, size);
        return s;
    }

    bool Build(host::Object& obj, const std::string& kind, const std::string& look, Vec2 size, const json& o,
               const std::string& at) {
        if (kind == "block" || kind == "debris") {
            auto& box = obj.AddComponent<host::BoxCollider2D>();
            box.size = size;
            box.bounciness = 0.35f;
            box.friction = 0.3f;
            Sprite(obj, kind, look, size);
            if (kind == "debris") {
                obj.AddComponent<host::Rigidbody2D>().SetBodyType(host::BodyType::KINEMATIC);
                obj.AddComponent<FallingObject>();
            }
        } else if (kind == "spike") {
            auto& box = obj.AddComponent<host::BoxCollider2D>();
            box.isTrigger = true;
            box.size = {size.x * 0.9f, size.y * 0.7f};  // forgiving: the tips, not the picture's edge
            obj.AddComponent<Death>();
            Sprite(obj, kind, look, size);
        } else if (kind == "saw") {
            auto& c = obj.AddComponent<host::CircleCollider2D>();
            c.isTrigger = true;
            c.radius = size.x * 0.42f;
            obj.AddComponent<Death>();
            Sprite(obj, kind, look, {size.x, size.x});
        } else if (kind == "coin") {
            auto& c = obj.AddComponent<host::CircleCollider2D>();
            c.isTrigger = true;
            c.radius = size.x * 0.55f;  // generous: a near miss still collects
            host::Object& face = obj.AddChild("Face");
            Sprite(face, kind, look, {size.x, size.x});
            auto& anim = obj.AddComponent<host::Animator>();
            anim.controller = kit_.coin;
            obj.AddComponent<Coin>().anim = &anim;
        } else if (kind == "jumpblock") {
            auto& box = obj.AddComponent<host::BoxCollider2D>();
            box.isTrigger = true;
            box.size = size;
            float power = 24;
            if (!Number(o, at, "power", power, 5, 60)) return false;
            host::Object& body = obj.AddChild("Spring");
            Sprite(body, kind, look, size);
            host::Object& point = obj.AddChild("ParticlePoint");
            point.transform().localPosition = {0, size.y / 2, 0};
            auto& anim = obj.AddComponent<host::Animator>();
            anim.controller = kit_.jumpBlock;
            auto& jb = obj.AddComponent<JumpingBlock>();
            jb.jumpingPower = power;
            jb.particlePoint = &point;
            jb.anim = &anim;
        } else if (kind == "creeper") {
            auto& box = obj.AddComponent<host::BoxCollider2D>();
            box.isTrigger = true;
            box.size = size;
            host::Object& vine = obj.AddChild("Vine");
            auto& s = Sprite(vine, kind, look, size);
            s.pivot = {0.5f, 1};
            vine.transform().localPosition = {0, size.y / 2, 0};
            auto& anim = obj.AddComponent<host::Animator>();
            anim.controller = kit_.creeper;
            obj.AddComponent<Creeper>().anim = &anim;
        } else if (kind == "deco") {
            Sprite(obj, kind, look, size);
        }
        if (o.contains("power") && kind != "jumpblock") return Fail(at + ".power", "only a jumpblock has a power");
        return true;
    }

    bool Movers(host::Object& obj, const json& m, const std::string& at, const std::string& kind) {
        if (!m.is_object()) return Fail(at, "an object of movers is required");
        for (auto it = m.begin(); it != m.end(); ++it) {
            const std::string& type = it.key();
            const json& v = it.value();
            std::string vat = at + "." + type;
            if (!v.is_object()) return Fail(vat, "an object is required");
            if (type == "horizontal") {
                auto& c = obj.AddComponent<ObstacleMoveHorizontal>();
                if (!Number(v, vat, "speed", c.speed, 0, 40) || !Number(v, vat, "leftEnd", c.leftEnd, -10, 10) ||
                    !Number(v, vat, "rightEnd", c.rightEnd, -10, 10))
                    return false;
                if (c.leftEnd > c.rightEnd) return Fail(vat + ".rightEnd", "must not be left of leftEnd");
                c.isLeft = v.value("startLeft", true);
            } else if (type == "forwardBack") {
                auto& c = obj.AddComponent<ObstacleMoveForwardBack>();
                if (!Number(v, vat, "speed", c.speed, 0, 40) || !Number(v, vat, "forwardEnd", c.forwardEnd, 0, 60) ||
                    !Number(v, vat, "backwardEnd", c.backwardEnd, 0, 60) ||
                    !Number(v, vat, "minDistance", c.MIN_DISTANCE, 0.05f, 20))
                    return false;
                c.isSmooth = v.value("smooth", true);
            } else if (type == "rotate") {
                auto& c = obj.AddComponent<ObstacleRotate>();
                if (!Number(v, vat, "speed", c.speed, -720, 720)) return false;
            } else if (type == "sweep") {
                auto& c = obj.AddComponent<MovingObstacle>();
                if (!Number(v, vat, "speed", c.velocity, 0.5f, 40)) return false;
            } else if (type == "fall") {
                auto* c = obj.GetComponent<FallingObject>();
                if (!c) return Fail(vat, "only debris falls");
                if (!Number(v, vat, "rotatingSpeed", c->rotatingSpeed, -720, 720) ||
                    !Number(v, vat, "fallingSpeed", c->fallingSpeed, 0, 40))
                    return false;
            } else {
                return Fail(vat, "unknown mover (horizontal, forwardBack, rotate, sweep, fall)");
            }
        }
        // A moved collider is a kinematic body, so it pushes the frog instead of teleporting through it.
        if (!obj.GetComponent<host::Rigidbody2D>() && kind != "group")
            obj.AddComponent<host::Rigidbody2D>().SetBodyType(host::BodyType::KINEMATIC);
        return true;
    }

    std::string file_;
    const PatternKit& kit_;
};

}  // namespace

PatternLoadResult LoadPattern(const std::string& text, const std::string& file, const PatternKit& kit) {
    PatternLoadResult r;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = file + ": not a JSON object";
        return r;
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        r.error = file + ": name: a template name is required";
        return r;
    }
    std::string name = j["name"];
    size_t pieces = 1;
    for (char c : name) pieces += c == '_';
    if (pieces < 3) {
        r.error = file + ": name: '" + name + "' needs the pool and a number as its second and third '_' pieces";
        return r;
    }
    if (!j.contains("objects") || !j["objects"].is_array()) {
        r.error = file + ": objects: a list is required";
        return r;
    }
    auto templ = host::Object::Template(name);
    Reader reader(file, kit);
    for (size_t i = 0; i < j["objects"].size(); ++i)
        if (!reader.Object(j["objects"][i], "objects[" + std::to_string(i) + "]", *templ, 0)) {
            r.error = reader.error;
            return r;
        }
    r.templ = std::move(templ);
    return r;
}

}  // namespace plimo
