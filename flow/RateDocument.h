#pragma once
// The rating prompt's wording, as the publisher writes it into the
// configuration's "rrr" text: one "tag:value" a line, several prompts in one
// document. The tags are "text" (the prompt; a backslash and an n stand for a
// line break), "btn_text" (the two buttons' labels joined by a hyphen),
// "reward" (coins for a rating) and "single_btn" (1 hides the first button,
// 2 the second); other tags are ignored. The lines are read from the last to
// the first, so the last line of a tag is element 0 of its list, and the
// prompt of a day is picked by the allowance left, counting from the end.
//
// A document is checked whole before any of it is used: the publisher edits
// it by hand, and a prompt half filled from a damaged one would show the
// player a broken screen. Reading throws nothing.

#include <string>
#include <string_view>
#include <vector>

namespace plimo {

// One prompt, ready to show.
struct RatePrompt {
    std::string text;        // line breaks in place
    std::string btn0, btn1;  // an empty label hides its button
    int reward = 0;          // never below 0
};

struct RateDocument {
    // The most coins one rating pays, whatever the document says: the
    // publisher types the reward by hand, and a slip of a few zeros must not
    // hand out a fortune.
    static constexpr int MAX_REWARD = 100000;

    std::vector<std::string> textList;
    std::vector<std::string> btnTextList;
    std::vector<int> rewardList;
    std::vector<int> singleBtnList;

    // Reads the whole document; false (with why, naming the line) when a
    // line has no colon, a "btn_text" has no hyphen or a "single_btn" is not
    // a whole number. The line feed that ends a document's last line is a
    // file's usual ending, not an empty line: it is accepted; any other
    // empty line is a line without a colon. A carriage return before a line
    // feed (a document saved on Windows) is dropped.
    static bool Parse(std::string_view rrr, RateDocument& out, std::string& why);

    // The prompt at `index` (reduced to the last text when at or beyond the
    // texts' count); false with why when a tag has too few lines for it.
    bool Prompt(int index, RatePrompt& out, std::string& why) const;

    // A whole decimal number, spaces around it allowed; false for anything else.
    static bool ParseInt(std::string_view s, int& out);
};

}  // namespace plimo
