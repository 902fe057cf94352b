#pragma once
// The game's own texts' line breaks, worked out when the content is packed:
// ICU's line rules (kinsoku: no line begins with 。、」 and the like) kept
// only where ICU's word dictionary sees the end of a word, so a Chinese or
// Japanese word is never cut in two, and Japanese breaks between its phrases
// (ICU's phrase breaking). Korean breaks between its space-separated words.
// Only this build-time tool links ICU; the game reads the offsets.

#include <string>
#include <vector>

#include "host/Archive.h"
#include "host/LineBreaks.h"

namespace tools {

// The offsets where a line of `text` (a pattern of the texts, placeholders
// such as {0} included) may break, in `language` (JAPANESE, GERMAN ...). A
// placeholder is read as a number, the only kind of argument the game passes,
// and never broken inside. False with the reason in `error`.
bool TextBreaks(const std::string& text, const std::string& language, host::BreakOffsets& out, std::string& error);

// The table the game loads (host::Localization::LoadBreaks) for the language
// files in `dir`: one entry per language, named after it, a JSON object of
// term -> [checksum of the text, offset, offset ...]. Every language the game
// offers must be there and read: a text without its breaks would still show,
// but cut wherever the general rules allow. False with the reason in `error`.
bool PackTextBreaks(const std::string& dir, std::vector<host::ArchiveEntry>& out, std::string& error);

}  // namespace tools
