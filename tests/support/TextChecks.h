#pragma once
// Checks of the texts a screen shows, read from the dump's `rects` as a
// script would read them: nothing shrunk out of reading, no line broken
// inside a word or before a closing mark, no ribbon title crowding its
// ribbon's edges. Words are judged by ICU's word boundaries (with its
// dictionaries for Chinese and Japanese), an outside judge of the game's
// own breaking.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace plimo::test {

// A text is read as a mistake when drawn smaller than this share of its size.
inline constexpr float READABLE = 0.85f;

// Every text whose path starts with one of `prefixes`, in `language` (its
// code name); each fault names the text and what is wrong.
std::vector<std::string> TextFaults(const nlohmann::json& rects, const std::vector<std::string>& prefixes,
                                    const std::string& language, float minFit = READABLE);

// The faults of one text's lines (as the dump lists them) alone.
std::vector<std::string> LineFaults(const std::vector<std::string>& lines, const std::string& language);

}  // namespace plimo::test
