// The texts' font is found by its family through fontconfig, a file named in
// the setting comes first, a font covering every language stands in for a
// missing family, and a machine without any says which font to install.
// Each case builds its own font folder and fontconfig configuration, so the
// machine's own fonts do not decide the outcome.

#include <gtest/gtest.h>

#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "host/Fonts.h"
#include "host/Log.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// scripts/setup.sh installs it: two faces, "WenQuanYi Micro Hei" and its Mono.
const char* const WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The prefix keeps these folders apart from the ones other tests ask the same helper for, such as
// "gif" or "texts-fallback".
fs::path Scratch(const std::string& name) { return plimo::test::Scratch("fonts-" + name); }

// A fontconfig configuration that sees only the fonts linked into its folder.
std::string Machine(const std::string& name, bool withWqy) {
    fs::path dir = Scratch(name);
    // The folder is made even when no font goes into it, so "nothing installed" means an empty
    // font folder, not a configuration naming a folder that does not exist.
    fs::create_directories(dir / "fonts");
    // A symlink is created whether or not its target exists, so WQY has to be checked before a
    // machine is built. The call throws if the link is already there, so each machine needs a name
    // of its own.
    if (withWqy) fs::create_symlink(WQY, dir / "fonts" / "wqy-microhei.ttc");
    // The stream is a temporary that dies at the end of the statement, so the file is flushed and
    // closed before anyone gets its path. The cache folder sits in the same scratch folder, apart
    // from the user's own font cache.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (dir / "fonts").string()
                                      << "</dir>\n  <cachedir>" << (dir / "cache").string()
                                      << "</cachedir>\n</fontconfig>\n";
    return (dir / "fonts.conf").string();
}

std::string WriteSetting(const std::string& name, const std::string& body) {
    fs::path file = Scratch(name) / "fonts.json";
    std::ofstream(file) << body;
    return file.string();
}

}  // namespace

TEST(FontsTest, FindsTheFileForTheSetting) {
    ASSERT_TRUE(fs::exists(WQY)) << WQY << " (scripts/setup.sh installs fonts-wqy-microhei)";
    struct Row {
        const char* what;
        FontSetting setting;
        bool machineHasWqy;
        std::string path;  // expected; empty: none
        int face;
        std::string family;
        std::vector<std::string> message;  // each must appear; none: no message at all
    };
    // Nothing writes this file: the rows that use it need a path that cannot be opened.
    const std::string missingFile = (Scratch("missing") / "gone.ttf").string();
    // The expected family is that of the face opened, not the one asked for. The fourth row asks
    // for "No Such Family", but its path leads to face 1 of the file, so "WenQuanYi Micro Hei
    // Mono" comes back.
    const Row rows[] = {
        {"the family, installed", {"WenQuanYi Micro Hei", "pkg", "", 0}, true, WQY, 0, "WenQuanYi Micro Hei", {}},
        {"the other face of the same file", {"WenQuanYi Micro Hei Mono", "pkg", "", 0}, true, WQY, 1,
         "WenQuanYi Micro Hei Mono", {}},
        {"family names ignore case", {"wenquanyi micro hei", "pkg", "", 0}, true, WQY, 0, "WenQuanYi Micro Hei", {}},
        {"a path wins over fontconfig", {"No Such Family", "pkg", WQY, 1}, false, WQY, 1, "WenQuanYi Micro Hei Mono",
         {}},
        {"a path that does not open falls back to the family", {"WenQuanYi Micro Hei", "pkg", missingFile, 0}, true,
         WQY, 0, "WenQuanYi Micro Hei", {missingFile, "using 'WenQuanYi Micro Hei'"}},
        {"a missing family: a font with every language stands in", {"No Such Family", "fonts-nosuch", "", 0}, true,
         WQY, 0, "WenQuanYi Micro Hei",
         {"'No Such Family' is not installed", "fonts-nosuch", "instead"}},
        {"nothing installed", {"WenQuanYi Micro Hei", "fonts-wqy-microhei", "", 0}, false, "", 0, "",
         {"'WenQuanYi Micro Hei' is not installed", "fonts-wqy-microhei", "no installed font"}},
        {"nothing installed and a path that does not open", {"WenQuanYi Micro Hei", "pkg", missingFile, 0}, false, "",
         0, "", {missingFile, "'WenQuanYi Micro Hei' is not installed"}},
    };
    // Numbers the machines m0 to m7, one for each row, so no row sees the fonts of another.
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FoundFont f = FindFont(r.setting, Machine("m" + std::to_string(i++), r.machineHasWqy));
        // The machine's folder links to the installed file.
        if (r.path.empty()) EXPECT_EQ(f.path, "");
        else EXPECT_TRUE(!f.path.empty() && fs::equivalent(f.path, r.path)) << f.path;
        EXPECT_EQ(f.face, r.face);
        EXPECT_EQ(f.family, r.family);
        // An empty list demands silence. The loop below would accept any message for such a row,
        // since it has nothing to look for.
        if (r.message.empty()) {
            EXPECT_EQ(f.message, "");
        }
        for (const std::string& m : r.message) EXPECT_NE(f.message.find(m), std::string::npos) << f.message;
    }
}

TEST(FontsTest, TheShippedSettingFindsAFontOnThisMachine) {
    LogCapture cap;
    FontSetting s = LoadFontSetting(std::string(PLIMO_CONTENT_DIR) + "/fonts.json");
    // A setting with a bad or unknown field would leave a message here, so the shipped file must
    // be read without complaint.
    EXPECT_EQ(cap.Text(), "");
    FoundFont f = FindFont(s);
    EXPECT_FALSE(f.path.empty()) << f.message;
    EXPECT_EQ(f.family, s.family) << f.message;
}

TEST(FontsTest, ABadSettingNamesTheFileAndFieldAndKeepsTheBuiltInValue) {
    // A default-constructed setting supplies the expected family, so the rows stay right when the
    // built-in value changes.
    FontSetting builtIn;
    struct Row {
        const char* what;
        const char* body;  // nullptr: no file
        std::string family, path;
        int face;
        std::vector<std::string> log;
    };
    // A bad field costs only itself: the negative face falls back to 0 while the path beside it is
    // kept, and the unknown "size" leaves the family as read. Text that is no JSON object leaves
    // every compared field at its default.
    const Row rows[] = {
        {"no file", nullptr, builtIn.family, "", 0, {"cannot be read"}},
        {"not JSON", "{\"family\": ", builtIn.family, "", 0, {"is not a JSON object"}},
        {"a list", "[\"Arial\"]", builtIn.family, "", 0, {"is not a JSON object"}},
        {"a number for the family", R"({"family": 3})", builtIn.family, "", 0, {"family must be a non-empty string"}},
        {"an empty family", R"({"family": ""})", builtIn.family, "", 0, {"family must be a non-empty string"}},
        {"a negative face", R"({"path": "/x.ttc", "face": -1})", builtIn.family, "/x.ttc", 0, {"face must be"}},
        {"an unknown field", R"({"family": "Noto Sans", "size": 12})", "Noto Sans", "", 0, {"unknown field 'size'"}},
        {"all fields", R"({"family": "Noto Sans", "package": "fonts-noto", "path": "/f.ttc", "face": 2})",
         "Noto Sans", "/f.ttc", 2, {}},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Only rows with a body use up a number. The row without one gets a path in a folder where
        // no file was written.
        std::string file = r.body ? WriteSetting("s" + std::to_string(i++), r.body)
                                  : (Scratch("none") / "fonts.json").string();
        // Each row has its own capture, so a message from one row cannot satisfy the next.
        LogCapture cap;
        FontSetting s = LoadFontSetting(file);
        EXPECT_EQ(s.family, r.family);
        EXPECT_EQ(s.path, r.path);
        EXPECT_EQ(s.face, r.face);
        if (r.log.empty()) {
            EXPECT_EQ(cap.Text(), "");
        }
        for (const std::string& l : r.log) {
            EXPECT_TRUE(cap.Contains(l)) << cap.Text();
            // The message must also name the file, so that whoever edits the setting knows where
            // to look.
            EXPECT_TRUE(cap.Contains(file)) << cap.Text();
        }
    }
}
