/*
 * Turns the JSON text of a skin into a SkinLook, or refuses it with a single message. Parse goes
 * in a fixed order: first the keys, then the name, the colours and the belly shape, and last the
 * pattern and accessory parts, which start from colours the earlier steps have settled. Parts pass
 * through ReadParts, which takes the test for a valid kind as a function, so both fields share one
 * reader. Everything gathers in a local look that is copied to the caller at the very end, so a
 * refused file leaves the caller's look as it was.
 */
#include "playfield/SkinLook.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/FieldReader.h"
#include "playfield/SkinAccessories.h"
#include "playfield/SkinPatterns.h"

namespace plimo {

using host::Color;

namespace {

bool ReadColour(const nlohmann::json& v, const std::string& file, const std::string& field, Color& out,
                std::string& error) {
    // The type test has to come first: get_ref throws when the value is not a string.
    if (!v.is_string() || !Color::Parse(v.get_ref<const std::string&>(), out)) {
        error = file + ": " + field + ": expected a colour such as \"#6cc24a\"";
        return false;
    }
    return true;
}

constexpr size_t MAX_PARTS = 12;  // in one list (the shipped skins wear up to 3)

// A part is a kind's name, or {"kind", "color", "color2"}; a field may hold
// one part or a list of them.
bool ReadParts(const nlohmann::json& v, const std::string& file, const std::string& field, const char* what,
               bool (*known)(const std::string&), Color color, Color color2, std::vector<SkinPart>& out,
               std::string& error) {
    // Reads one part and appends it only when all of it has passed. `where` is the path shown in
    // messages, such as pattern[1].color2 for a bad second colour in a list's second entry.
    auto one = [&](const nlohmann::json& e, const std::string& where, bool inList) {
        // An object that gives only one colour keeps the look's default for the other.
        SkinPart part{"", color, color2};
        if (e.is_string()) {
            part.kind = e.get<std::string>();
        } else if (e.is_object()) {
            for (auto it = e.begin(); it != e.end(); ++it) {
                const std::string& key = it.key();
                if (key == "kind") {
                    if (!it->is_string()) {
                        error = file + ": " + where + ".kind: expected a name";
                        return false;
                    }
                    part.kind = it->get<std::string>();
                } else if (key == "color" || key == "color2") {
                    if (!ReadColour(*it, file, where + "." + key, key == "color" ? part.color : part.color2, error))
                        return false;
                } else {
                    error = file + ": " + where + "." + key + ": unknown field";
                    return false;
                }
            }
            // Catches an absent kind as well as an empty one, which is why it waits until all keys
            // are read.
            if (part.kind.empty()) {
                error = file + ": " + where + ".kind: missing";
                return false;
            }
        } else {
            error = file + ": " + where + ": expected a " + what + " name, an object or a list";
            return false;
        }
        // A lone "none" succeeds and adds no part; inside a list it goes on to the kind test like
        // any other name.
        if (part.kind == "none" && !inList) return true;
        if (!known(part.kind)) {
            error = file + ": " + where + ": unknown " + what + " '" + part.kind + "'";
            return false;
        }
        out.push_back(part);
        return true;
    };
    if (!v.is_array()) return one(v, field, false);
    // Each part is drawn over the whole picture: a runaway list would hold up
    // the first wearing of the skin for as long as it is long.
    if (v.size() > MAX_PARTS) {
        error = file + ": " + field + ": more than " + std::to_string(MAX_PARTS) + " parts";
        return false;
    }
    // An empty list is valid and means no parts.
    for (size_t i = 0; i < v.size(); ++i)
        if (!one(v[i], field + "[" + std::to_string(i) + "]", true)) return false;
    return true;
}

}  // namespace

const std::vector<std::string>& SkinLook::PatternKinds() { return skinart::PatternKinds(); }

const std::vector<std::string>& SkinLook::AccessoryKinds() { return skinart::AccessoryKinds(); }

const std::vector<std::string>& SkinLook::BellyShapes() {
    static const std::vector<std::string> shapes{"oval", "round", "heart", "plates", "citrus", "panel", "none"};
    return shapes;
}

bool SkinLook::Parse(const std::string& text, const std::string& file, SkinLook& out, std::string& error) {
    nlohmann::json j;
    std::string why;
    if (!host::ParseContent(text, j, why)) {
        error = file + ": " + why;
        return false;
    }
    if (!j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    // Starts with the header's defaults, so a file with nothing but a name is a complete look.
    SkinLook look;
    // Each row serves both the check for unknown keys and the reading below, so a new colour needs
    // just one row here.
    struct Field {
        const char* key;
        Color* dst;
    } colours[] = {{"body", &look.body},
                   {"bodyShade", &look.bodyShade},
                   {"belly", &look.belly},
                   {"outline", &look.outline},
                   {"cheek", &look.cheek},
                   {"eyeWhite", &look.eyeWhite},
                   {"pupil", &look.pupil},
                   {"mouth", &look.mouth},
                   {"tongue", &look.tongue},
                   {"patternColor", &look.patternColor},
                   {"patternColor2", &look.patternColor2},
                   {"accessoryColor", &look.accessoryColor},
                   {"accessoryColor2", &look.accessoryColor2}};
    // Kept apart from the plain colours because a key left out must leave the value unset.
    struct Optional {
        const char* key;
        std::optional<Color>* dst;
    } optionals[] = {{"limbs", &look.limbs}, {"glow", &look.glow}, {"sparkle", &look.sparkle}};
    // Every key must be known, so that a misspelt field is an error rather
    // than a look that silently ignores it.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = key == "name" || key == "pattern" || key == "accessory" || key == "bellyShape";
        for (auto& f : colours) known = known || key == f.key;
        for (auto& f : optionals) known = known || key == f.key;
        if (!known) {
            error = file + ": " + key + ": unknown field";
            return false;
        }
    }
    // The size counts bytes, not letters, so a name in accented or non-Latin script reaches 64
    // sooner.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().size() > 64) {
        error = file + ": name: expected the skin's name";
        return false;
    }
    look.name = j["name"].get<std::string>();
    // These have to be read before the parts, which copy patternColor and accessoryColor and their
    // seconds as defaults.
    for (auto& f : colours)
        if (j.contains(f.key) && !ReadColour(j[f.key], file, f.key, *f.dst, error)) return false;
    for (auto& f : optionals) {
        if (!j.contains(f.key)) continue;
        Color c;
        if (!ReadColour(j[f.key], file, f.key, c, error)) return false;
        *f.dst = c;
    }
    if (j.contains("bellyShape")) {
        const auto& v = j["bellyShape"];
        const auto& shapes = BellyShapes();
        if (!v.is_string() || std::find(shapes.begin(), shapes.end(), v.get<std::string>()) == shapes.end()) {
            // dump() also copes with a value that is not a string, such as 5.
            error = file + ": bellyShape: unknown belly shape " + v.dump();
            return false;
        }
        look.bellyShape = v.get<std::string>();
    }
    if (j.contains("pattern") && !ReadParts(j["pattern"], file, "pattern", "pattern", skinart::IsPattern, look.patternColor,
                                            look.patternColor2, look.patterns, error))
        return false;
    if (j.contains("accessory") &&
        !ReadParts(j["accessory"], file, "accessory", "accessory", skinart::IsAccessory, look.accessoryColor,
                   look.accessoryColor2, look.accessories, error))
        return false;
    out = look;
    return true;
}

}  // namespace plimo
