// Arbitrary bytes as a skin file (content/skins/frog_NN.json) into its reader
// (SkinLook::Parse, playfield/SkinLook.cpp). A refusal must name the file; a
// look it accepts must keep to every rule the reader states (a name of 1 to
// 64 bytes, colours written as "#rrggbb" or "#rrggbbaa" in full, known
// kinds, at most twelve parts a list), and is drawn with all five faces, so
// that whatever passes the checks also passes the painter and the
// sanitizers. fuzz/README.md says how to run it.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "playfield/FrogArt.h"
#include "playfield/SkinLook.h"

namespace {

using nlohmann::json;

bool Known(const std::vector<std::string>& kinds, const std::string& k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// Every colour the document names, wherever it stands, is written in full.
void CheckColours(const json& j, const std::string& key) {
    if (j.is_object()) {
        for (const auto& m : j.items()) CheckColours(m.value(), m.key());
    } else if (j.is_array()) {
        for (const auto& e : j) CheckColours(e, key);
    } else if (j.is_string() && key != "name" && key != "kind" && key != "bellyShape" && key != "pattern" &&
               key != "accessory") {
        const std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) std::abort();
        if (s[0] != '#') std::abort();
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::SetLogQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    plimo::SkinLook look;
    std::string error;
    if (!plimo::SkinLook::Parse(text, "f.json", look, error)) {
        if (error.rfind("f.json: ", 0) != 0 || error.size() <= 8) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    if (look.name.empty() || look.name.size() > 64) std::abort();
    if (look.patterns.size() > 12 || look.accessories.size() > 12) std::abort();
    for (const plimo::SkinPart& p : look.patterns)
        if (!Known(plimo::SkinLook::PatternKinds(), p.kind)) std::abort();
    for (const plimo::SkinPart& p : look.accessories)
        if (!Known(plimo::SkinLook::AccessoryKinds(), p.kind)) std::abort();
    if (!Known(plimo::SkinLook::BellyShapes(), look.bellyShape)) std::abort();
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) std::abort();  // the reader took it as JSON
    CheckColours(doc, "");
    // Small pictures: the painter's every path, at a fraction of the cost.
    auto faces = plimo::FrogArt::DrawFaces(look, 48);
    for (const host::Image& f : faces)
        if (f.width != 48 || f.height != 48) std::abort();
    return 0;
}
