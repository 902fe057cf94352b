#pragma once
// Where a line of text may break. The game's own texts come with their break
// offsets worked out when the content is packed (tools/pack, with a
// dictionary for the scripts written without spaces), so a Japanese word or
// a Chinese one is never cut in two. A text the game only learns at run time
// (the remote configuration's prompt, a store's reason) has no such table and
// gets the Unicode line-breaking rules from libunibreak: kinsoku and spaces,
// but no dictionary, so it may break between any two ideographs.
//
// Offsets are UTF-8 byte offsets where a new line may begin, ascending, never
// 0 or the text's length. A hard line break ('\n') is not listed: it always
// breaks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using BreakOffsets = std::vector<uint32_t>;

// A text with the offsets it may break at.
struct BreakableText {
    std::string text;
    BreakOffsets breaks;
};

// The run-time rule, for texts without a packed table. `language` is the
// language's code name (JAPANESE, GERMAN ...): it picks libunibreak's
// language tweaks, and Korean keeps its words whole (it breaks at spaces, as
// Korean is set), since without a dictionary every syllable would be a break.
BreakOffsets RuntimeBreaks(std::string_view text, std::string_view language);

// FormatText with break offsets: `patternBreaks` are the pattern's, and
// stay where they were around each argument; inside an argument the
// run-time rule decides.
BreakableText FormatWithBreaks(std::string_view pattern, const BreakOffsets& patternBreaks,
                               const std::vector<std::string>& args, std::string_view language);

// The check a packed table keeps of the text it was worked out for, so a
// table from another build of the texts is never applied to a changed one
// (FNV-1a, 32 bits).
uint32_t TextChecksum(std::string_view text);

// Whether offsets are fit for the text: ascending, inside it, each at the
// start of a character.
bool BreaksFit(std::string_view text, const BreakOffsets& breaks);

}  // namespace host
