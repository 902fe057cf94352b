/*
 * Turns a pattern's JSON text into an object tree. LoadPattern checks the header and name, then
 * gives each entry of `objects` to Reader::Object, which checks the fields, adds a child and calls
 * Build for its components, Movers for its motion and itself for nested children. One Reader
 * serves the whole pattern, because it carries the piece count and picture area. A failed check
 * returns false up the chain, with its message kept in the FieldReader until LoadPattern puts it
 * in the result.
 */
#include "playfield/PatternLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "host/Animator.h"
#include "playfield/AnimationPlaybackSpeed.h"
#include "host/Drawable.h"
#include "host/FieldReader.h"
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

// The defaults of one kind, `size` in world units and `look`, plus the looks a file may ask for.
struct Kind {
    Vec2 size;
    const char* look;
    std::set<std::string> looks;
};

// Built once, on first use. `group` has no entry: Reader::Object lets it through by name, and it
// gets no picture or collider of its own.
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

constexpr size_t MAX_PIECES = 256;  // per pattern, children included (the shipped ones use up to 52)
// Square world units of pictures one pattern may draw, five times the
// largest shipped pattern's: each piece's picture is drawn at the screen's
// density when the stage is built, so this bounds the memory a stage takes.
constexpr float MAX_PICTURE_AREA = 600;
constexpr size_t MAX_NAME = 64;
constexpr size_t MAX_ABOUT = 4096;

// Holds the state of one pattern's parse. The limits count per Reader, so each pattern needs a
// fresh one, and the kit is kept by reference and must outlive it.
class Reader {
public:
    Reader(const std::string& file, const PatternKit& kit) : f_(file), kit_(kit) {}

    host::FieldReader& Fields() { return f_; }

    // Adds one piece and its subtree under `parent`; false means f_ holds the message. Build and
    // Movers read their fields after the child has been added, so a failure can leave a half-made
    // piece behind and the caller must drop the whole tree.
    bool Object(const json& o, const std::string& at, host::Object& parent, int depth) {
        // Top-level objects have depth 0, so nine levels are accepted in all.
        if (depth > 8) return f_.Fail(at, "children nest too deep");
        // The count covers all levels of nesting: the 256th piece passes and the 257th fails.
        if (++pieces_ > MAX_PIECES) return f_.Fail(at, "more than " + std::to_string(MAX_PIECES) + " pieces in one pattern");
        if (!f_.KnownFields(o, at, {"name", "kind", "position", "size", "rotation", "look", "power", "movers",
                                    "children"}))
            return false;
        std::string kindName, about;
        if (!f_.String(o, at, "kind", kindName, MAX_NAME, true) || !f_.String(o, at, "about", about, MAX_ABOUT))
            return false;
        auto k = Kinds().find(kindName);
        if (k == Kinds().end() && kindName != "group") return f_.Fail(at + ".kind", "unknown kind '" + kindName + "'");
        // The kind's defaults go in first, for the optional fields read below. A group has no
        // table entry and takes 1 by 1.
        Vec2 pos, size = k != Kinds().end() ? k->second.size : Vec2{1, 1};
        float rotation = 0;
        std::string look = k != Kinds().end() ? k->second.look : "";
        std::string name = kindName;
        if (!f_.Pair(o, at, "position", pos, -20, 150, true) || !f_.Pair(o, at, "size", size, 0.1f, 20) ||
            !f_.Number(o, at, "rotation", rotation, -360, 360) || !f_.String(o, at, "look", look, MAX_NAME) ||
            !f_.String(o, at, "name", name, MAX_NAME))
            return false;
        // Only a look written in the file is tested, as the default comes from the table. A group
        // has no looks, so naming one there is an error.
        if (o.contains("look") && (k == Kinds().end() || !k->second.looks.count(look)))
            return f_.Fail(at + ".look", "'" + look + "' is not a look of " + kindName);
        if (kindName != "group") {
            bool round = kindName == "saw" || kindName == "coin";  // drawn size.x square
            // A saw or coin counts by its width squared, whatever its size.y: a saw of 2 by 1 adds
            // 4, a block of 2 by 1 adds 2.
            area_ += round ? size.x * size.x : size.x * size.y;
            if (area_ > MAX_PICTURE_AREA)
                return f_.Fail(at + ".size", "the pattern's pictures add up to more than " +
                                                 host::FieldReader::Show(MAX_PICTURE_AREA) + " square units");
        }
        const json* movers = host::FieldReader::Find(o, "movers");
        const json* children = host::FieldReader::Find(o, "children");
        if (movers && !f_.IsObject(*movers, at + ".movers")) return false;
        if (children && !f_.IsList(*children, at + ".children", MAX_PIECES)) return false;
        host::Object& obj = parent.AddChild(name);
        // Position and rotation are local, so children move and turn with their parent.
        obj.transform().localPosition = {pos.x, pos.y, 0};
        obj.transform().localRotation = rotation;
        // Build must come before Movers: the fall mover looks up the FallingObject that Build
        // gives to debris, and Movers adds a body only where Build has not made one.
        if (kindName != "group" && !Build(obj, kindName, look, size, o, at)) return false;
        if (movers && !Movers(obj, *movers, at + ".movers", kindName)) return false;
        if (children)
            for (size_t i = 0; i < children->size(); ++i)
                if (!Object((*children)[i], host::FieldReader::Item(at + ".children", i), obj, depth + 1)) return false;
        return true;
    }

private:
    // An empty kit_.art leaves the texture unset, so a tree can be built without pictures.
    host::SpriteRenderer& Sprite(host::Object& obj, const std::string& kind, const std::string& look, Vec2 size) {
        auto& s = obj.AddComponent<host::SpriteRenderer>();
        s.size = size;
        s.layer = kit_.layer;
        if (kit_.art) s.texture = kit_.art(kind, look, size);
        return s;
    }

    // Adds what one kind needs. Blocks and debris are solid, spikes, saws, coins, jumpblocks and
    // creepers are triggers, and deco has no collider. The animated kinds keep collider and
    // Animator on the piece itself and put the sprite on a child.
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
            // The default spike of 2 by 0.6 gets a trigger of 1.8 by 0.42.
            box.size = {size.x * 0.9f, size.y * 0.7f};  // forgiving: the tips, not the picture's edge
            obj.AddComponent<Death>();
            Sprite(obj, kind, look, size);
        } else if (kind == "saw") {
            auto& c = obj.AddComponent<host::CircleCollider2D>();
            c.isTrigger = true;
            // The default saw, 1.4 across, gets a radius of 0.588, while its drawn teeth reach
            // 0.66.
            c.radius = size.x * 0.42f;
            obj.AddComponent<Death>();
            Sprite(obj, kind, look, {size.x, size.x});
        } else if (kind == "coin") {
            auto& c = obj.AddComponent<host::CircleCollider2D>();
            c.isTrigger = true;
            // The default coin, 0.7 across, gets a radius of 0.385 against 0.32 as drawn.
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
            if (!f_.Number(o, at, "power", power, 5, 60)) return false;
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
            // With the pivot at the top centre and the child raised by half the height, the vine
            // still fills the collider's box, but turning or stretching the child works from its
            // top edge.
            s.pivot = {0.5f, 1};
            vine.transform().localPosition = {0, size.y / 2, 0};
            auto& anim = obj.AddComponent<host::Animator>();
            anim.controller = kit_.creeper;
            obj.AddComponent<Creeper>().anim = &anim;
            // A bank of creepers sways each at its own pace.
            auto& pace = obj.AddComponent<AnimationPlaybackSpeed>();
            pace.minSpeed = Creeper::SWAY_SPEED_MIN;
            pace.maxSpeed = Creeper::SWAY_SPEED_MAX;
            pace.anim = &anim;
            pace.random = kit_.paceRandom;
        } else if (kind == "deco") {
            Sprite(obj, kind, look, size);
        }
        // KnownFields accepts power whatever the kind, so the kinds built here that would ignore
        // it are turned down at this point.
        if (o.contains("power") && kind != "jumpblock") return f_.Fail(at + ".power", "only a jumpblock has a power");
        return true;
    }

    // Each key names a mover, so a piece can combine several types but has at most one of each.
    // The JSON object iterates in key order, not file order, so components are added
    // alphabetically. Values are read straight into the new component, whose own initial values
    // serve as defaults.
    bool Movers(host::Object& obj, const json& m, const std::string& at, const std::string& kind) {
        for (auto it = m.begin(); it != m.end(); ++it) {
            const std::string& type = it.key();
            const json& v = it.value();
            std::string vat = at + "." + type;
            if (type == "about") continue;
            if (type == "horizontal") {
                auto& c = obj.AddComponent<ObstacleMoveHorizontal>();
                if (!f_.KnownFields(v, vat, {"speed", "leftEnd", "rightEnd", "startLeft"}) ||
                    !f_.Number(v, vat, "speed", c.speed, 0, 40) || !f_.Number(v, vat, "leftEnd", c.leftEnd, -10, 10) ||
                    !f_.Number(v, vat, "rightEnd", c.rightEnd, -10, 10) || !f_.Bool(v, vat, "startLeft", c.isLeft))
                    return false;
                // With crossed ends the piece would turn round on each frame while between them.
                // Equal ends are accepted.
                if (c.leftEnd > c.rightEnd) return f_.Fail(vat + ".rightEnd", "must not be left of leftEnd");
            } else if (type == "forwardBack") {
                auto& c = obj.AddComponent<ObstacleMoveForwardBack>();
                // The lower bound on minDistance matters for the eased move: it closes only a
                // share of the gap each frame, so it needs some distance left at which to turn.
                if (!f_.KnownFields(v, vat, {"speed", "forwardEnd", "backwardEnd", "smooth", "minDistance"}) ||
                    !f_.Number(v, vat, "speed", c.speed, 0, 40) ||
                    !f_.Number(v, vat, "forwardEnd", c.forwardEnd, 0, 60) ||
                    !f_.Number(v, vat, "backwardEnd", c.backwardEnd, 0, 60) ||
                    !f_.Number(v, vat, "minDistance", c.MIN_DISTANCE, 0.05f, 20) ||
                    !f_.Bool(v, vat, "smooth", c.isSmooth))
                    return false;
            } else if (type == "rotate") {
                auto& c = obj.AddComponent<ObstacleRotate>();
                if (!f_.KnownFields(v, vat, {"speed"}) || !f_.Number(v, vat, "speed", c.speed, -720, 720)) return false;
            } else if (type == "sweep") {
                auto& c = obj.AddComponent<MovingObstacle>();
                if (!f_.KnownFields(v, vat, {"speed"}) || !f_.Number(v, vat, "speed", c.velocity, 0.5f, 40)) return false;
            } else if (type == "fall") {
                // Build has already given debris its FallingObject, so this mover only tunes it; a
                // piece without one is an error.
                auto* c = obj.GetComponent<FallingObject>();
                if (!c) return f_.Fail(vat, "only debris falls");
                if (!f_.KnownFields(v, vat, {"rotatingSpeed", "fallingSpeed"}) ||
                    !f_.Number(v, vat, "rotatingSpeed", c->rotatingSpeed, -720, 720) ||
                    !f_.Number(v, vat, "fallingSpeed", c->fallingSpeed, 0, 40))
                    return false;
            } else {
                return f_.Fail(vat, "unknown mover (horizontal, forwardBack, rotate, sweep, fall)");
            }
        }
        // A moved collider is a kinematic body, so it pushes the frog instead of teleporting through it.
        if (!obj.GetComponent<host::Rigidbody2D>() && kind != "group")
            obj.AddComponent<host::Rigidbody2D>().SetBodyType(host::BodyType::KINEMATIC);
        return true;
    }

    host::FieldReader f_;
    const PatternKit& kit_;
    // Running totals over the whole pattern, not reset between pieces.
    size_t pieces_ = 0;
    float area_ = 0;
};

}  // namespace

// On success templ is set and error stays empty; on failure templ stays null and error says why.
// `text` is the JSON itself, and `file` serves the messages.
PatternLoadResult LoadPattern(const std::string& text, const std::string& file, const PatternKit& kit) {
    PatternLoadResult r;
    Reader reader(file, kit);
    host::FieldReader& f = reader.Fields();
    json j;
    std::string name, about;
    if (!f.ParseObject(text, j) || !f.KnownFields(j, "", {"name", "objects"}) ||
        !f.String(j, "", "name", name, MAX_NAME, true) || !f.String(j, "", "about", about, MAX_ABOUT)) {
        r.error = f.Error();
        return r;
    }
    // Pieces are one more than the underscores: "a_b_1" has three and passes, "a_b" has two and
    // fails.
    size_t pieces = 1;
    for (char c : name) pieces += c == '_';
    if (pieces < 3) {
        r.error = file + ": name: '" + name + "' needs the pool and a number as its second and third '_' pieces";
        return r;
    }
    const json* objects = host::FieldReader::Find(j, "objects");
    // Only records the message; the test below then stops at the null pointer before IsList could
    // use it.
    if (!objects) f.Fail("objects", "is missing");
    if (!objects || !f.IsList(*objects, "objects", MAX_PIECES)) {
        r.error = f.Error();
        return r;
    }
    // Kept in a local until every piece has been read, so an early return destroys the partly
    // built tree and the caller never receives it.
    auto templ = host::Object::Template(name);
    for (size_t i = 0; i < objects->size(); ++i)
        if (!reader.Object((*objects)[i], host::FieldReader::Item("objects", i), *templ, 0)) {
            r.error = f.Error();
            return r;
        }
    r.templ = std::move(templ);
    return r;
}

}  // namespace plimo
