/*
 * Turns the colour file into a ScreenPalette, starting from the built-in colours and replacing
 * only those the text gives in a valid form. Load reads the file and hands its text to Parse,
 * which checks the outer shape, then takes each entry of PALETTE_COLORS by itself. Callers get a
 * full palette either way; failures show only in the log.
 */
#include "app/ScreenPalette.h"

#include "host/FieldReader.h"
#include "host/Log.h"

namespace plimo {

ScreenPalette ScreenPalette::Load(const std::string& path) {
    std::string text, why;
    if (!host::ReadContentFile(path, text, why)) {
        host::Log("Palette: ", path, ": ", why, "; using the built-in colours.");
        return ScreenPalette{};
    }
    return Parse(text, path);
}

ScreenPalette ScreenPalette::Parse(const std::string& text, const std::string& file) {
    ScreenPalette p;
    host::FieldReader f(file);
    nlohmann::json j;
    // A failure here gives up the whole file, not one colour.
    if (!f.ParseObject(text, j) || !f.KnownFields(j, "", {"colors"})) {
        host::Log("Palette: ", f.Error(), "; using the built-in colours.");
        return p;
    }
    const nlohmann::json* colors = host::FieldReader::Find(j, "colors");
    if (!colors) return p;
    if (!f.IsObject(*colors, "colors")) {
        host::Log("Palette: ", f.Error(), "; using the built-in colours.");
        return p;
    }
    // A misspelt name would silently keep the built-in colour: say so.
    for (auto it = colors->begin(); it != colors->end(); ++it) {
        // "about" names no colour but passes without a warning.
        bool known = it.key() == "about";
        for (const PaletteColor& c : PALETTE_COLORS) known = known || it.key() == c.key;
        if (!known) host::Log("Palette: ", file, ": colors.", it.key(), ": unknown field; ignored.");
    }
    // Each colour stands alone: a bad one keeps its built-in value, the others still count.
    for (const PaletteColor& c : PALETTE_COLORS) {
        // Forget the previous colour's error before reading this one.
        f.Clear();
        // An absent colour keeps its built-in value without a log line.
        if (!host::FieldReader::Find(*colors, c.key)) continue;
        std::string value;
        host::Color parsed;
        if (!f.String(*colors, "colors", c.key, value, 16))
            host::Log("Palette: ", f.Error(), "; keeping the built-in colour.");
        else if (!host::Color::Parse(value, parsed))
            host::Log("Palette: ", file, ": colors.", c.key, ": \"", value,
                      "\" is not a colour such as \"#1c3d5ad0\"; keeping the built-in colour.");
        else
            p.*c.member = parsed;
    }
    return p;
}

}  // namespace plimo
