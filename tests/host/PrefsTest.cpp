// Preferences persist across sessions once flushed, keep their types, and a
// damaged store is set aside rather than crashing or being overwritten.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/Log.h"
#include "host/Prefs.h"
#include "support/TestWorld.h"
#include "support/Watchdog.h"

using namespace host;

namespace {

// A store's path in a fresh folder of its own.
std::string TempPath(const char* name) { return (plimo::test::Scratch(std::string("prefs-") + name) / name).string(); }

TEST(PrefsTest, ValuesSurviveReopeningWithTheirTypes) {
    std::string path = TempPath("a.sqlite");
    {
        Prefs p(path);
        p.SetInt("UserAudioToggle", 1);
        p.SetFloat("volume", 0.25f);
        p.SetString("UserLanguage", "ENGLISH");
        p.SetInt("gone", 5);
        p.DeleteKey("gone");
        p.Flush();
    }
    Prefs p(path);
    EXPECT_TRUE(p.Persistent());
    EXPECT_EQ(p.GetInt("UserAudioToggle"), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
    EXPECT_EQ(p.GetString("UserLanguage"), "ENGLISH");
    EXPECT_FALSE(p.HasKey("gone"));
    // A key read as the wrong type gives the fallback, as a player's store would.
    EXPECT_EQ(p.GetInt("UserLanguage", -1), -1);
    EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
}

TEST(PrefsTest, HeldCommitsBecomeOneCommitWhenLetGo) {
    std::string path = TempPath("held.sqlite");
    {
        Prefs p(path);
        EXPECT_EQ(p.Commits(), 0);  // the new table waits for the first commit
        p.HoldCommits(true);
        // Three owners, each writing and flushing as it starts.
        p.SetInt("UserAudioToggle", 1);
        p.Flush();
        p.SetInt("UserVibrationToggle", 1);
        p.Flush();
        p.SetString("register_game_date", "Thursday, December 24, 2026 9:00:00 PM");
        p.Flush();
        EXPECT_EQ(p.Commits(), 0);
        p.HoldCommits(false);
        p.Settle();  // the writer's commits, once it has made them
        EXPECT_EQ(p.Commits(), 1);
        p.Flush();  // nothing new: no commit
        p.Settle();
        EXPECT_EQ(p.Commits(), 1);
        p.SetInt("UserAudioToggle", 0);
        p.Flush();  // no longer held
        p.Settle();
        EXPECT_EQ(p.Commits(), 2);
    }
    Prefs again(path);
    EXPECT_EQ(again.Commits(), 0);  // opening a store only reads it
    EXPECT_EQ(again.GetInt("UserAudioToggle", -1), 0);
    EXPECT_EQ(again.GetInt("UserVibrationToggle", -1), 1);
    EXPECT_EQ(again.GetString("register_game_date"), "Thursday, December 24, 2026 9:00:00 PM");
}

TEST(PrefsTest, ClosingAHeldStoreStillCommitsItsWrites) {
    std::string path = TempPath("closed.sqlite");
    {
        Prefs p(path);
        p.HoldCommits(true);
        p.SetInt("k", 4);
        p.Flush();
    }
    Prefs again(path);
    EXPECT_EQ(again.GetInt("k"), 4);
}

TEST(PrefsTest, ADamagedFileIsSetAsideAndANewStoreStarts) {
    std::string path = TempPath("b.sqlite");
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, just some bytes that look nothing like one";
    }
    LogCapture cap;
    Prefs p(path);
    EXPECT_TRUE(cap.Contains("could not be read"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    p.SetInt("k", 3);
    p.Flush();
    p.Settle();
    Prefs again(path);
    EXPECT_EQ(again.GetInt("k"), 3);
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

enum class Thing { PIPE, FOLDER, DAMAGED_FILE };

struct InTheWay {
    const char* name;
    const char* suffix;    // "" (the store) or one of SQLite's companions ("-journal")
    Thing thing;
    bool earlierDamaged;   // an earlier "<name>.damaged" holds something of the player's
};

class PrefsInTheWay : public ::testing::TestWithParam<InTheWay> {};

// Whatever stands under the store's names is kept aside, the start never
// blocks, and settings are kept again from then on. A journal in the way costs
// nothing of the store, and a store in the way costs nothing either: its
// backup brings the settings back.
TEST_P(PrefsInTheWay, IsMovedAsideAndSettingsAreKept) {
    namespace fs = std::filesystem;
    const InTheWay& p = GetParam();
    fs::path dir = plimo::test::Scratch(std::string("prefs-") + p.name);
    const std::string path = (dir / "prefs.sqlite").string();
    {
        Prefs before(path);
        before.SetInt("UserAudioToggle", 0);
    }
    const std::string at = path + p.suffix;
    const std::string earlier = at + ".damaged";
    if (p.earlierDamaged) Put(earlier, "the player's own copy");
    fs::remove(at);
    if (p.thing == Thing::PIPE) {
        ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
    } else if (p.thing == Thing::FOLDER) {
        fs::create_directories(at);
        Put(fs::path(at) / "inside", "kept");
    } else {
        Put(at, "this is not a database, just some bytes that look nothing like one");
    }
    {
        plimo::test::Watchdog dog(p.name);
        LogCapture log;
        Prefs store(path);
        EXPECT_TRUE(log.Contains("'" + at + "'"));
        EXPECT_TRUE(store.Persistent());
        EXPECT_EQ(store.GetInt("UserAudioToggle", 1), 0);
        store.SetInt("UserVibrationToggle", 0);
        store.Flush();
    }
    Prefs again(path);
    EXPECT_EQ(again.GetInt("UserVibrationToggle", 1), 0);
    const std::string aside = p.earlierDamaged ? at + ".damaged.2" : at + ".damaged";
    if (p.thing == Thing::PIPE) EXPECT_TRUE(fs::is_fifo(aside)) << aside;
    else if (p.thing == Thing::FOLDER) EXPECT_EQ(Slurp(fs::path(aside) / "inside"), "kept") << aside;
    else EXPECT_NE(Slurp(aside).find("look nothing like one"), std::string::npos) << aside;
    if (p.earlierDamaged) {
        EXPECT_EQ(Slurp(earlier), "the player's own copy");
    }
}

INSTANTIATE_TEST_SUITE_P(PrefsNames, PrefsInTheWay,
                         ::testing::Values(InTheWay{"pipeAsTheStore", "", Thing::PIPE, false},
                                           InTheWay{"folderAsTheStore", "", Thing::FOLDER, true},
                                           InTheWay{"damagedStore", "", Thing::DAMAGED_FILE, true},
                                           InTheWay{"pipeAsTheJournal", "-journal", Thing::PIPE, false},
                                           InTheWay{"folderAsTheJournal", "-journal", Thing::FOLDER, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
