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
// The publisher writes in one language, Simplified Chinese unless a "lang"
// line names another (by the game's language names: "lang:ENGLISH"). A
// "text" or "btn_text" tag followed by "@" and a language name
// ("text@GERMAN:...") is that language's line of the prompt it is written
// in, the one of the nearest "text" line above it, so a translation may
// leave prompts out. A player whose language the document does not carry
// reads the game's own words instead (flow/RateModify).
//
// A document is checked whole before any of it is used: the publisher edits
// it by hand, and a prompt half filled from a damaged one would show the
// player a broken screen. Reading throws nothing.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plimo {

// One prompt, ready to show.
struct RatePrompt {
    std::string text;        // line breaks in place
    std::string btn0, btn1;  // an empty label hides its button
    int reward = 0;          // never below 0
    // Whether the text and the labels are in the language asked for; where
    // not, they are the document's own lines.
    bool textInLanguage = true, labelsInLanguage = true;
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
    // The language of the untagged lines, and the lines of each language
    // named after "@", by language and prompt (numbered as the lists are).
    std::string language = DEFAULT_LANGUAGE;
    std::map<std::string, std::map<int, std::string>> textsIn, btnTextsIn;
    static constexpr const char* DEFAULT_LANGUAGE = "S_CHINESE";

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
    // The same prompt for a player reading `language`: its own lines where
    // the document has them, else the document's lines, marked as in the
    // language only when the document is written in it. The reward and the
    // hidden buttons are the prompt's whatever the language.
    bool Prompt(int index, const std::string& language, RatePrompt& out, std::string& why) const;

    // A whole decimal number, spaces around it allowed; false for anything else.
    static bool ParseInt(std::string_view s, int& out);

private:
    // "x-y" into btn0 and btn1 (a third label is not read).
    static void SplitLabels(const std::string& labels, RatePrompt& p);
};

}  // namespace plimo
