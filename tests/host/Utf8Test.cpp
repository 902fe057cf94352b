// Texts cut by the character: the count and the cut never split a UTF-8
// sequence, and a byte that belongs to none counts as one character.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Utf8.h"

namespace {

TEST(Utf8Test, ATextIsCutAfterItsCharactersWithAnEllipsisAndNeverInsideOne) {
    const std::string dots = "\xE2\x80\xA6";
    struct Case {
        const char* what;
        std::string text;
        size_t max;
        std::string cut;  // what is left
        size_t had;       // the characters it had when cut, 0 when left alone
    };
    const std::vector<Case> cases = {
        {"short enough", "Rate us", 10, "Rate us", 0},
        {"exactly the bound", "abcde", 5, "abcde", 0},
        {"letters", "abcdefgh", 5, "abcde" + dots, 8},
        {"two-byte characters", "\xd0\x96\xd0\x96\xd0\x96\xd0\x96", 3, "\xd0\x96\xd0\x96\xd0\x96" + dots, 4},
        {"more bytes than the bound, not more characters", "\xe5\xa5\xbd\xe5\xa5\xbd", 2, "\xe5\xa5\xbd\xe5\xa5\xbd", 0},
        {"three-byte characters", "\xe5\xa5\xbd\xe5\xa5\xbd\xe5\xa5\xbd", 2, "\xe5\xa5\xbd\xe5\xa5\xbd" + dots, 3},
        {"four-byte characters", "\xf0\x9f\x90\xb8\xf0\x9f\x90\xb8", 1, "\xf0\x9f\x90\xb8" + dots, 2},
        {"a stray continuation byte is a character", "\x80\x80\x80\x80", 2, "\x80\x80" + dots, 4},
        {"a sequence cut short is a character a byte", "a\xe5\xa5" "b", 2, "a\xe5" + dots, 4},
        {"mixed", "a\xd0\x96\xe5\xa5\xbd\xf0\x9f\x90\xb8z", 4, "a\xd0\x96\xe5\xa5\xbd\xf0\x9f\x90\xb8" + dots, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string t = c.text;
        EXPECT_EQ(host::CapShownText(t, c.max), c.had);
        EXPECT_EQ(t, c.cut);
    }
    EXPECT_EQ(host::Utf8Count("a\xd0\x96\xe5\xa5\xbd\xf0\x9f\x90\xb8\xff"), 5u);
    EXPECT_EQ(host::Utf8Prefix("a\xd0\x96\xe5\xa5\xbd", 2), 3u);
}

}  // namespace
