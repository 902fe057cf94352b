#pragma once
// Which font file the texts are drawn in. content/fonts.json names a font
// family (and, for a machine laid out differently, a file to use instead);
// fontconfig finds the family's file, the way every Debian program finds
// its fonts.
//
//   {"family": "WenQuanYi Micro Hei", "package": "fonts-wqy-microhei"}
//   {"family": "...", "path": "/some/font.ttc", "face": 0}
//
// When the family is not installed, a font that covers every language of the
// texts stands in for it. When there is none, the game runs without texts:
// its buttons are pictures and stay usable, and the message says which font
// to install.

#include <string>

namespace host {

struct FontSetting {
    std::string family = "WenQuanYi Micro Hei";
    std::string package = "fonts-wqy-microhei";  // the Debian package that installs it (for the message)
    std::string path;                            // a file to use before asking fontconfig
    int face = 0;                                // the face within `path` (a .ttc holds several)
};

// Reads the setting. A missing or malformed file, or a bad field, logs a line
// naming the file and the field and keeps the built-in value.
FontSetting LoadFontSetting(const std::string& file);

struct FoundFont {
    std::string path;     // empty: no usable font
    int face = 0;
    std::string family;   // the family of the file found
    std::string message;  // what went differently from the setting (empty when nothing did)
};

// Finds the font for the setting: its path when that file opens as a font,
// else fontconfig's file for the family, else a stand-in covering the texts'
// languages. `fontconfigFile`, when given, is searched instead of the
// system's configuration (tests build a machine of their own).
FoundFont FindFont(const FontSetting& setting, const std::string& fontconfigFile = "");

// The languages of the texts as fontconfig names them: a stand-in font must cover all.
extern const char* const TEXT_LANGUAGES[];

}  // namespace host
