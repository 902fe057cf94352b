/*
 * Turns the built-in theme table and an optional JSON text into the per-field arrays of
 * StageColors. Load hands the text it reads to Parse, which starts from a full built-in set and
 * replaces it one theme at a time. Each entry is read by ReadTheme into a scratch copy, and Put
 * spreads that copy over the arrays only once the whole entry has passed. Every failure path
 * therefore still returns a complete set, with a line in the log.
 */
#include "playfield/StageColors.h"

#include "host/FieldReader.h"
#include "host/Log.h"

namespace plimo {

namespace {

// One theme as a row, the shape the table and the reader work on, while StageColors holds the same
// data as one array per field. The table fills it by position, so the order of the members must
// match the order of the values in BUILT_IN.
struct Theme {
    const char* name;
    host::Color sky, up, down;
    MaskOffset offset;
    host::Color cloudBody, cloudEdge, lotus, mountains, hills, ground;
};

constexpr host::Color C(uint8_t r, uint8_t g, uint8_t b) { return host::Color::Rgb8(r, g, b); }

// A day climbing into night and back: morning, a fresh breeze, the warm
// afternoon, the golden hour, sunset, dusk, twilight, night, the aurora,
// midnight, the first light and dawn, which leads back into the morning.
// content/tuning/themes.json holds the same, for people to tune.
const Theme BUILT_IN[StageColors::COUNT] = {
        {"day", C(0x9f, 0xdc, 0xfb), C(0x5d, 0xb8, 0xf0), C(0xe9, 0xf8, 0xff), {0.45f, 0.55f, 0.45f, 0.45f},
         C(0xff, 0xff, 0xff), C(0xff, 0xff, 0xff), C(0xff, 0xff, 0xff), C(0xff, 0xff, 0xff), C(0xff, 0xff, 0xff), C(0xff, 0xff, 0xff)},
        {"breeze", C(0x8f, 0xe3, 0xe6), C(0x36, 0xb3, 0xd9), C(0xe2, 0xff, 0xf1), {0.5f, 0.5f, 0.4f, 0.4f},
         C(0xff, 0xff, 0xff), C(0xf4, 0xff, 0xfd), C(0xec, 0xff, 0xf0), C(0xe6, 0xfb, 0xff), C(0xf2, 0xff, 0xe8), C(0xfa, 0xff, 0xfa)},
        {"afternoon", C(0xa8, 0xd8, 0xf5), C(0x4a, 0xa3, 0xe6), C(0xff, 0xf0, 0xd6), {0.4f, 0.6f, 0.5f, 0.5f},
         C(0xff, 0xfd, 0xf6), C(0xff, 0xfa, 0xf0), C(0xff, 0xf4, 0xdc), C(0xff, 0xf0, 0xdc), C(0xff, 0xfa, 0xe6), C(0xff, 0xfa, 0xf0)},
        {"golden", C(0xf7, 0xc9, 0x8b), C(0x6d, 0x8f, 0xd8), C(0xff, 0xdf, 0x9e), {0.55f, 0.45f, 0.35f, 0.35f},
         C(0xff, 0xe7, 0xc2), C(0xff, 0xf0, 0xd8), C(0xff, 0xe2, 0xb0), C(0xff, 0xd2, 0xa0), C(0xff, 0xe6, 0xb8), C(0xff, 0xf0, 0xd8)},
        {"sunset", C(0xff, 0x9f, 0x7a), C(0x58, 0x65, 0xc8), C(0xff, 0xc3, 0x6b), {0.6f, 0.4f, 0.4f, 0.4f},
         C(0xff, 0xc2, 0xa8), C(0xff, 0xd6, 0xc0), C(0xff, 0xc8, 0xa0), C(0xd8, 0x8a, 0xa0), C(0xf0, 0xb0, 0x90), C(0xff, 0xe0, 0xcc)},
        {"dusk", C(0xa0, 0x60, 0x9f), C(0x2f, 0x35, 0x80), C(0xff, 0x9a, 0x88), {0.5f, 0.5f, 0.35f, 0.35f},
         C(0xe8, 0xa8, 0xc0), C(0xf0, 0xbc, 0xd0), C(0xd8, 0xa0, 0xc0), C(0xa8, 0x70, 0xa8), C(0xc0, 0x8a, 0xa8), C(0xf0, 0xd0, 0xe0)},
        {"twilight", C(0x4b, 0x4a, 0x96), C(0x1b, 0x23, 0x54), C(0xb8, 0x8a, 0xd0), {0.45f, 0.55f, 0.4f, 0.4f},
         C(0x8e, 0x86, 0xc8), C(0xa4, 0x9a, 0xd8), C(0x98, 0x90, 0xc8), C(0x6a, 0x62, 0xa8), C(0x80, 0x78, 0xb0), C(0xc8, 0xc4, 0xec)},
        {"night", C(0x17, 0x28, 0x5a), C(0x08, 0x12, 0x30), C(0x35, 0x50, 0x8f), {0.4f, 0.6f, 0.45f, 0.45f},
         C(0x4a, 0x5a, 0x90), C(0x5a, 0x6a, 0xa0), C(0x60, 0x70, 0xa0), C(0x3a, 0x4a, 0x80), C(0x4a, 0x60, 0x88), C(0x98, 0xa8, 0xd8)},
        {"aurora", C(0x0b, 0x2a, 0x45), C(0x2f, 0xb3, 0x8f), C(0x3a, 0x2a, 0x6a), {0.55f, 0.45f, 0.35f, 0.35f},
         C(0x3e, 0x6a, 0x80), C(0x4a, 0x80, 0x90), C(0x5a, 0x9a, 0x9a), C(0x2f, 0x5a, 0x70), C(0x3a, 0x6a, 0x70), C(0x90, 0xc0, 0xc8)},
        {"midnight", C(0x2a, 0x1a, 0x5a), C(0x10, 0x09, 0x2a), C(0x5a, 0x3a, 0x9a), {0.45f, 0.55f, 0.45f, 0.45f},
         C(0x4a, 0x3a, 0x80), C(0x5a, 0x4a, 0x90), C(0x6a, 0x5a, 0xa0), C(0x3a, 0x2e, 0x70), C(0x4a, 0x3e, 0x78), C(0xa8, 0x98, 0xd0)},
        {"firstLight", C(0x8a, 0x7c, 0xc0), C(0x2a, 0x34, 0x68), C(0xff, 0xb0, 0x9a), {0.55f, 0.45f, 0.5f, 0.5f},
         C(0xe0, 0xb0, 0xc0), C(0xec, 0xc4, 0xd0), C(0xd0, 0xb0, 0xd0), C(0xa0, 0x88, 0xc0), C(0xb8, 0xa0, 0xc8), C(0xe0, 0xd0, 0xe8)},
        {"dawn", C(0xf8, 0xc4, 0xcc), C(0x78, 0xa8, 0xe8), C(0xff, 0xe6, 0xb4), {0.45f, 0.55f, 0.4f, 0.4f},
         C(0xff, 0xf0, 0xf0), C(0xff, 0xe8, 0xec), C(0xff, 0xe0, 0xe0), C(0xf0, 0xc8, 0xd8), C(0xff, 0xe0, 0xe0), C(0xff, 0xf0, 0xf0)},
};

// The same theme out of one entry of the file: its own fields over the built-in ones.
bool ReadTheme(host::FieldReader& f, const nlohmann::json& j, const std::string& at, Theme& t, std::string& name) {
    // A false return can leave `t` partly overwritten, because fields are stored as they are read.
    // The caller must pass a copy it can throw away.
    if (!f.IsObject(j, at)) return false;
    if (!f.KnownFields(j, at, {"name", "bgColor", "gmColor_up", "gmColor_down", "offsetPreset", "cloudColor_body",
                               "cloudColor_edge", "lotusColor", "mountainColor", "hillColor", "groundColor"}))
        return false;
    if (!f.String(j, at, "name", name, 40)) return false;
    // Each file key is paired with a pointer into `t`, so a parsed colour lands straight in the
    // theme. A new colour field needs an entry here and in the list of known fields above.
    const std::pair<const char*, host::Color*> colors[] = {
        {"bgColor", &t.sky},           {"gmColor_up", &t.up},           {"gmColor_down", &t.down},
        {"cloudColor_body", &t.cloudBody}, {"cloudColor_edge", &t.cloudEdge}, {"lotusColor", &t.lotus},
        {"mountainColor", &t.mountains}, {"hillColor", &t.hills}, {"groundColor", &t.ground}};
    for (const auto& c : colors) {
        std::string value;
        // A colour the entry leaves out is no error: the built-in one already in `t` stays.
        if (!host::FieldReader::Find(j, c.first)) continue;
        if (!f.String(j, at, c.first, value, 16)) return false;
        if (!host::Color::Parse(value, *c.second))
            return f.Fail(host::FieldReader::Join(at, c.first), "\"" + value + "\" is not a colour such as \"#9fdcfb\"");
    }
    if (const nlohmann::json* o = host::FieldReader::Find(j, "offsetPreset")) {
        std::string field = host::FieldReader::Join(at, "offsetPreset");
        if (!f.IsList(*o, field, 4)) return false;
        // Shorter lists, the empty one included, are refused here, before the loop below indexes
        // entries 0 to 3.
        if (o->size() != 4) return f.Fail(field, "must list four numbers, not " + std::to_string(o->size()));
        // Heights may lie a little outside the view (a mask clear below it);
        // a reach of nothing would divide by zero.
        const double lo[4] = {-0.5, 0.05, -0.5, 0.05}, hi[4] = {1.5, 2, 1.5, 2};
        // The numbers are gathered here first, so the offset is replaced only when all four pass.
        // With [0.5, 0, 0.4, 0.4] the second number is under its lower bound of 0.05 and the entry
        // is refused.
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (!f.NumberValue((*o)[static_cast<size_t>(i)], host::FieldReader::Item(field, static_cast<size_t>(i)), v[i],
                               lo[i], hi[i]))
                return false;
        // The file's order is x, y, z, w. The casts are needed because a braced list does not
        // accept a double narrowed to float.
        t.offset = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                    static_cast<float>(v[3])};
    }
    return true;
}

// Copies one row into position `i` of every array. The arrays do not check the index, so `i` must
// lie from 0 to COUNT - 1.
void Put(StageColors& s, int i, const Theme& t) {
    s.names[i] = t.name;
    s.bgColors[i] = t.sky;
    s.gmColors_up[i] = t.up;
    s.gmColors_down[i] = t.down;
    s.offsetPreset[i] = t.offset;
    s.cloudColors_body[i] = t.cloudBody;
    s.cloudColors_edge[i] = t.cloudEdge;
    s.lotusColors[i] = t.lotus;
    s.mountainColors[i] = t.mountains;
    s.hillColors[i] = t.hills;
    s.groundColors[i] = t.ground;
}

}  // namespace

StageColors StageColors::BuiltIn() {
    StageColors s;
    for (int i = 0; i < COUNT; ++i) Put(s, i, BUILT_IN[i]);
    return s;
}

StageColors StageColors::Load(const std::string& path) {
    std::string text, why;
    if (!host::ReadContentFile(path, text, why)) {
        host::Log("Themes: ", path, ": ", why, "; using the built-in themes.");
        return BuiltIn();
    }
    return Parse(text, path);
}

StageColors StageColors::Parse(const std::string& text, const std::string& file) {
    // Starting from the full built-in set lets every early return below hand back `s` as it is.
    StageColors s = BuiltIn();
    host::FieldReader f(file);
    nlohmann::json j;
    if (!f.ParseObject(text, j) || !f.KnownFields(j, "", {"themes"})) {
        host::Log("Themes: ", f.Error(), "; using the built-in themes.");
        return s;
    }
    const nlohmann::json* list = host::FieldReader::Find(j, "themes");
    // A file without a list of themes is accepted and gives the built-in set, with nothing logged.
    if (!list) return s;
    if (!f.IsList(*list, "themes", 64)) {
        host::Log("Themes: ", f.Error(), "; using the built-in themes.");
        return s;
    }
    if (list->size() != COUNT)
        host::Log("Themes: ", file, ": themes: ", list->size(), " themes where the game cycles through ", COUNT,
                  "; the missing ones are built in, any more are not used.");
    // Entries are matched by position, not by name: the first one overlays "day" whatever it calls
    // itself. With 5 entries, themes 5 to 11 stay built in; with 14, the last two are never read.
    for (size_t i = 0; i < list->size() && i < static_cast<size_t>(COUNT); ++i) {
        // One reader serves all the entries, so it is cleared before each to keep an earlier
        // failure out of the next.
        f.Clear();
        // A scratch copy: if the third colour of an entry is bad, the two already stored are
        // dropped with it and `s` is untouched.
        Theme t = BUILT_IN[i];
        std::string name = t.name;
        if (ReadTheme(f, (*list)[i], host::FieldReader::Item("themes", i), t, name)) {
            Put(s, static_cast<int>(i), t);
            // Must follow Put, which writes the built-in name that `t` still carries. The name
            // read from the file lives in its own string because Theme holds only a pointer to its
            // characters.
            s.names[i] = name;
        } else {
            host::Log("Themes: ", f.Error(), "; theme ", i, " keeps its built-in colours (", BUILT_IN[i].name, ").");
        }
    }
    return s;
}

}  // namespace plimo
