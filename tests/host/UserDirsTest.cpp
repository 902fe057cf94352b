// The pictures folder as xdg-user-dir finds it, read from a user-dirs.dirs
// text without a shell: the file's two forms, its escapes, its comments and
// the forms it does not have.

#include <gtest/gtest.h>

#include "host/Paths.h"
#include "support/ScopedEnv.h"

namespace host {
namespace {

// Each row is a whole file's text, and the home folder is passed in as an argument. The strings
// carry two layers of escaping: \\\" in this source is \" in the file and a plain quote in the
// result. In the dangling backslash row the backslash escapes the closing quote, so the value
// never ends and is refused.
TEST(UserDirsTest, TheFilesOwnTwoFormsAreReadAndNothingElse) {
    const std::string home = "/home/ana";
    struct Case {
        const char* what;
        const char* text;
        // A refused value and a missing line both give the empty string, so a row cannot tell them
        // apart.
        const char* want;  // "" none
    } cases[] = {
        {"under the home folder", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ana/Pictures"},
        {"an absolute path", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ana"},
        {"escaped quote and backslash", "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\\\c\"", "/home/ana/a \"b\" \\c"},
        {"a name with spaces and letters beyond ASCII", "XDG_PICTURES_DIR=\"$HOME/Mes Images é\"", "/home/ana/Mes Images é"},
        {"the last line wins, as sourcing it would",
         "XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", "/home/ana/Two"},
        {"comments, blank lines, other folders and Windows line ends",
         "# This file is written by xdg-user-dirs-update\r\n\r\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n"
         "  XDG_PICTURES_DIR=\"$HOME/Bilder\"  \r\n",
         "/home/ana/Bilder"},
        {"a commented-out line", "#XDG_PICTURES_DIR=\"$HOME/Pictures\"", ""},
        {"another key that starts the same", "XDG_PICTURES_DIR_OLD=\"$HOME/Old\"", ""},
        {"a relative path is no form of the file", "XDG_PICTURES_DIR=\"Pictures\"", ""},
        {"another variable is not expanded", "XDG_PICTURES_DIR=\"$USER/Pictures\"", ""},
        {"$HOMEX is not $HOME", "XDG_PICTURES_DIR=\"$HOMEX/Pictures\"", ""},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/Pictures", ""},
        {"an unescaped quote inside", "XDG_PICTURES_DIR=\"$HOME/a\"b\"", ""},
        {"a dangling backslash", "XDG_PICTURES_DIR=\"$HOME/a\\\"", ""},
        {"empty", "XDG_PICTURES_DIR=\"\"", ""},
        {"no such line", "XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
    };
    // The row's label goes into the failure message, and a failing row does not stop the later
    // ones.
    for (const Case& c : cases) EXPECT_EQ(UserDirsValue(c.text, "XDG_PICTURES_DIR", home), c.want) << c.what;
    // Plain substitution would give /Pictures here, a folder at the root of the disk.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOME/Pictures\"", "XDG_PICTURES_DIR", ""), "")
        << "without a home folder $HOME means nothing";
}

TEST(UserDirsTest, APathUnderTheHomeFolderIsShownFromTheTilde) {
    plimo::test::ScopedEnv env;
    // The trailing slash is deliberate: the shortened path must still have exactly one slash after
    // the tilde.
    env.Set("HOME", "/home/ana/");
    EXPECT_EQ(PathForPeople("/home/ana/Pictures/replay.gif"), "~/Pictures/replay.gif");
    // /home/anabel begins with the letters of /home/ana, so the match has to end at a folder
    // boundary.
    EXPECT_EQ(PathForPeople("/home/anabel/replay.gif"), "/home/anabel/replay.gif");
    EXPECT_EQ(PathForPeople("/tmp/replay.gif"), "/tmp/replay.gif");
}

}  // namespace
}  // namespace host
