// Preferences persist across sessions once flushed, keep their types, and a
// damaged store is set aside rather than crashing or being overwritten.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "host/Log.h"
#include "host/Prefs.h"
#include "support/TestWorld.h"
#include "support/StoreLock.h"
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

namespace recovery {

namespace fs = std::filesystem;

// What the player would miss most, written as the game writes it.
void WriteProgress(const std::string& path) {
    Prefs p(path);
    p.SetInt("StageStar_1", 3);
    p.SetInt("stored_StoredNoAds", 1);
    p.SetInt("UserLanguage", 2);
    p.Flush();
}

void ExpectProgress(const Prefs& p) {
    EXPECT_EQ(p.GetInt("StageStar_1", -1), 3);
    EXPECT_EQ(p.GetInt("stored_StoredNoAds", -1), 1);
    EXPECT_EQ(p.GetInt("UserLanguage", -1), 2);
}

void Overwrite(const std::string& path, long offset, const std::string& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

class PrefsDamage : public ::testing::TestWithParam<Damage> {};

// A store that does not read is moved aside, and its backup (a copy written
// after every commit) brings everything back; the store is whole again after.
TEST_P(PrefsDamage, TheBackupBringsTheProgressBack) {
    const std::string path = (plimo::test::Scratch(std::string("prefs-damage-") + GetParam().name) / "prefs.sqlite").string();
    WriteProgress(path);
    ASSERT_GE(fs::file_size(path), 3 * 4096u) << "the store should have its table and key pages";
    GetParam().apply(path);
    {
        LogCapture log;
        Prefs p(path);
        ExpectProgress(p);
        EXPECT_TRUE(log.Contains("restored from its backup")) << log.Text();
        EXPECT_TRUE(fs::exists(path + ".damaged"));  // kept for a look, as before
    }
    // Made anew from the backup: it reads by itself.
    fs::remove(path + ".bak");
    LogCapture log;
    Prefs again(path);
    ExpectProgress(again);
    EXPECT_FALSE(log.Contains("could not be read")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, PrefsDamage,
    ::testing::Values(
        Damage{"badHeader", [](const std::string& p) { Overwrite(p, 0, "not SQLite at all"); }},
        // The table's page (page 2) turned to noise: the header still reads.
        Damage{"badPage", [](const std::string& p) { Overwrite(p, 4096, std::string(4096, '\xa5')); }},
        Damage{"truncated", [](const std::string& p) { fs::resize_file(p, 4096 + 1000); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program holding the store under an exclusive lock when the game
// starts: the file is the player's and stays where it is; the game plays on
// with the backup and writes there once the lock is gone.
TEST(PrefsLock, AStoreLockedAtStartIsWaitedOutNeverMovedAside) {
    const std::string path = (plimo::test::Scratch("prefs-locked-start") / "prefs.sqlite").string();
    WriteProgress(path);
    {
        std::optional<plimo::test::StoreLock> lock(std::in_place, path);
        LogCapture log;
        Prefs p(path);
        EXPECT_FALSE(fs::exists(path + ".damaged"));
        EXPECT_FALSE(log.Contains("could not be read")) << log.Text();
        ExpectProgress(p);
        p.SetInt("StageStar_2", 2);
        p.Flush();
        lock.reset();  // the other program lets go while the game runs
    }
    Prefs again(path);
    ExpectProgress(again);
    EXPECT_EQ(again.GetInt("StageStar_2", -1), 2);
}

// A program that takes the store while the game plays holds up nothing: the
// write waits in memory and lands when the lock goes, or, when the game quits
// first, in the backup, which the next start loads.
TEST(PrefsLock, AWriteWhileAnotherProgramHoldsTheStoreIsKept) {
    for (bool releasedBeforeQuit : {true, false}) {
        SCOPED_TRACE(releasedBeforeQuit ? "released while the game runs" : "held through the quit");
        const std::string path =
            (plimo::test::Scratch(releasedBeforeQuit ? "prefs-locked-play" : "prefs-locked-quit") / "prefs.sqlite").string();
        WriteProgress(path);
        {
            Prefs p(path);
            std::optional<plimo::test::StoreLock> lock(std::in_place, path);
            p.SetInt("stored_StoredNoAds", 0);
            p.SetInt("StageStar_7", 3);
            p.Flush();
            if (releasedBeforeQuit) lock.reset();
        }
        Prefs again(path);
        EXPECT_EQ(again.GetInt("StageStar_7", -1), 3);
        EXPECT_EQ(again.GetInt("stored_StoredNoAds", -1), 0);
        EXPECT_EQ(again.GetInt("StageStar_1", -1), 3);
    }
}

// A disk that refuses the writes (here the data folder replaced by a file,
// which stops root too): they wait in memory, Health says why, and they land
// when the folder is back.
TEST(PrefsLock, WritesTheDiskRefusesWaitUntilItTakesThem) {
    const fs::path dir = plimo::test::Scratch("prefs-refused") / "data";
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    PrefsOptions o;
    o.retrySeconds = 0.05;
    Prefs p(path, o);
    p.SetInt("UserAudioToggle", 1);
    p.Flush();
    ASSERT_TRUE(p.Settle());
    fs::rename(dir, dir.string() + ".away");
    Put(dir, "a file where the folder was");
    p.SetInt("StageStar_4", 3);
    p.Flush();
    EXPECT_FALSE(p.Settle());
    PrefsHealth h = p.Health();
    EXPECT_EQ(h.trouble, WriteTrouble::READ_ONLY) << h.why;
    EXPECT_GT(h.pending, 0);
    fs::remove(dir);
    fs::rename(dir.string() + ".away", dir);
    p.RetryNow();
    EXPECT_TRUE(p.Settle());
    EXPECT_EQ(p.Health().trouble, WriteTrouble::NONE);
    Prefs onDisk(path);
    EXPECT_EQ(onDisk.GetInt("StageStar_4", -1), 3);
}

}  // namespace recovery
