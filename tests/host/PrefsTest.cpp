// Preferences persist across sessions once flushed, keep their types, and a
// damaged store is set aside rather than crashing or being overwritten.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "host/Log.h"
#include "host/Prefs.h"

using namespace host;

namespace {

std::string TempPath(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("plimo-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    std::filesystem::remove(p.string() + ".damaged");
    return p.string();
}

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
    Prefs again(path);
    EXPECT_EQ(again.GetInt("k"), 3);
}

}  // namespace
