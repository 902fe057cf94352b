#pragma once
// UTF-8 by the character: what the log and the screens need to cut a text
// without splitting a character, whatever bytes it holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The length in bytes of the UTF-8 character that starts at s[i], with its
// code point in `cp`; 0 when the bytes there are none: a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate, or past U+10FFFF.
size_t Utf8CharAt(std::string_view s, size_t i, char32_t& cp);

// The bytes the first `chars` characters of `s` take, and the characters in
// `s`; a byte that is no part of a character counts as one of its own.
size_t Utf8Prefix(std::string_view s, size_t chars);
size_t Utf8Count(std::string_view s);

// The most a screen shows of a text that comes from outside the game's own
// tables (the configuration's rating prompt, a store's message): more than a
// card's few lines hold, so that anything meant to be read is shown whole,
// and little enough that laying it out costs a frame nothing.
constexpr size_t MAX_SHOWN_CHARS = 300;
// Cuts `text` to `maxChars` characters at a character's boundary, marking the
// cut with an ellipsis. The characters it had when it was cut; 0 when it was
// short enough and is unchanged.
size_t CapShownText(std::string& text, size_t maxChars = MAX_SHOWN_CHARS);

}  // namespace host
