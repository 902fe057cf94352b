// The analytics front: the lines a played session leaves in analytics.jsonl,
// the vocabulary's names and parameters, the bound with its one rotation, a
// data directory that cannot take the file, a name that is no file of the
// game's own, and writes cut short.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "services/AnalyticsModify.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every line of the file, parsed; a line that is not one JSON object fails the test.
std::vector<json> ReadLines(const fs::path& file) {
    // A file that is missing or cannot be opened gives an empty list and no failure here, so
    // callers that need lines check for them with their own size or emptiness test.
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a line that does not parse comes back as a discarded value,
        // for which is_object() is false. The bad line is thus reported with its text and left
        // out, and the lines after it are still read.
        json j = json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << file << ": " << line;
        if (j.is_object()) out.push_back(j);
    }
    return out;
}

// Checks what every line carries: the time, and either an event or a key.
void ExpectWellFormed(const std::vector<json>& lines) {
    static const std::regex TIME(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const json& l : lines) {
        // A fatal assertion in a helper returns from the helper alone: the remaining lines go
        // unchecked, while the calling test carries on. It also guards the string read just below.
        ASSERT_TRUE(l.contains("time") && l["time"].is_string()) << l;
        EXPECT_TRUE(std::regex_match(l["time"].get<std::string>(), TIME)) << l;
        // Comparing the two flags for inequality is an exclusive or: a line with both an event and
        // a key fails, and so does a line with neither.
        EXPECT_NE(l.contains("event"), l.contains("key")) << l;
    }
}

// The events alone (keys left out), as name and data.
std::vector<json> Events(const std::vector<json>& lines) {
    // Each entry is a two-element JSON array such as ["STAGE-enter", {"stage": 3}], which is the
    // shape the expected values in the tests are written in. An event without data gets null as
    // its second element.
    std::vector<json> out;
    for (const json& l : lines)
        if (l.contains("event")) out.push_back({l["event"], l.value("data", json())});
    return out;
}

// Counts the places where the text occurs. The tests use it to require a log message exactly once,
// where a plain search would also accept a message repeated at each failure.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// --- A played session --------------------------------------------------------

// Puts the flying frog just under the goal line, rising, as the driver's
// teleport does, and waits for the clear.
void ClearStage(Game& g) {
    // The launch comes first, so that the frog is already in flight when it is moved. Only then
    // are its position and speed set, since the launch gives it a motion of its own.
    test::Fling(g, 150);
    Frog& f = g.frog();
    float goal = g.gm().GoalLine()->Position().y;
    // The frog keeps its depth and starts 2.5 units under the line at a speed of 12 upward, so it
    // has to cross the goal by moving through it; the state is not set by hand. The wait gives up
    // after 60 frames.
    f.object().SetPosition({0, goal - 2.5f, f.object().Position().z});
    if (f.rb) f.rb->SetVelocity({0, 12});
    ASSERT_TRUE(test::FramesUntil(g, [&] { return g.gm().playerState() == PlayerState::STAGECLEAR; }, 60));
}

// A launch, a death, and the two seconds until the game-over screen reports it.
void DieOnce(Game& g, const std::string& event) {
    test::Fling(g, 150);
    // The death is set directly as a state, with no fall or collision played out. The wait then
    // looks at the last event reported rather than at the file, because the line may still be held
    // in memory.
    g.gm().SetState(PlayerState::GAMEOVER);
    ASSERT_TRUE(test::FramesUntil(g, [&] { return g.analytics().LastEvent() == event; }, 300)) << event;
}

// Each case plays a whole session into a data directory, quits, and compares the file with the
// exact list of events. A missing, extra or reordered event fails as much as a wrong parameter
// does.
TEST(AnalyticsSession, APlayedSessionLeavesItsEventsAsJsonLinesBesideTheSave) {
    struct Case {
        const char* name;
        void (*play)(Game&);
        std::vector<json> events;  // name and data, in order
    };
    const Case cases[] = {
        {"a stage cleared, the next one lost",
         [](Game& g) {
             test::Frames(g, 2);
             g.gm().SetCurrStage(3);
             test::StartStage(g, 3);
             ClearStage(g);
             // The clear is a save point: the stage's entry is on the disk already.
             std::vector<json> saved = Events(ReadLines(g.analytics().File()));
             // This is a condition for calling back() on the next line, which is undefined on an
             // empty vector. Clearing the stage adds no event of its own, so the entry to stage 3
             // is still the last one.
             ASSERT_FALSE(saved.empty());
             EXPECT_EQ(saved.back(), json({"STAGE-enter", {{"stage", 3}}}));
             test::StartStage(g, 4);
             DieOnce(g, "STAGE-gameover");
         },
         {{"STAGE-enter", {{"stage", 3}}}, {"STAGE-enter", {{"stage", 4}}},
          {"STAGE-gameover", {{"stage", 4}, {"heart", 3}}}}},
        {"an endless floor lost",
         [](Game& g) {
             test::Frames(g, 2);  // the game manager's start reads the save's stage first
             g.gm().SetCurrStage(9);
             g.gm().OnPlayEndlessBtnClick();
             GameManager& gm = g.gm();
             // Two waits are needed: the state turns to READY first, and the launch may follow
             // only when the manager also says it is ready and the fade has ended.
             ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.playerState() == PlayerState::READY; }, 60));
             ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady() && !gm.fader->IsPlaying(); }, 180));
             DieOnce(g, "ENDLESS-gameover");
         },
         {{"ENDLESS-enter", {{"floor", 1}}}, {"ENDLESS-gameover", {{"floor", 1}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases ask for the same scratch name, so the exact comparison below relies on the
        // directory coming back without the lines of the case before.
        fs::path dir = test::Scratch("analytics-session");
        auto g = test::MakeGame({.dataDir = dir.string()});
        EXPECT_EQ(g->analytics().File(), (dir / AnalyticsModify::FILE_NAME).string());
        c.play(*g);
        // The game object outlives its Quit, which is what lets the counters and the dump be
        // compared with the finished file afterwards.
        g->Quit();  // the quit appends what is kept
        std::vector<json> lines = ReadLines(dir / AnalyticsModify::FILE_NAME);
        ExpectWellFormed(lines);
        EXPECT_EQ(Events(lines), c.events);
        // The counter covers key lines as well as events, so it is compared with all the lines and
        // not with the filtered list.
        EXPECT_EQ(static_cast<size_t>(g->analytics().Written()), lines.size());
        json d = g->Dump()["analytics"];
        EXPECT_EQ(d["written"], lines.size());
        EXPECT_EQ(d["pending"], 0);
        EXPECT_EQ(d["file"], (dir / AnalyticsModify::FILE_NAME).string());
    }
}

// Ten screens are shown but only seven open keys are expected: the main menu, shown three times,
// reports none, while the skin screen reports again at its second showing. The skin choice and the
// continue button bring the list to nine, in the order of the calls.
TEST(AnalyticsSession, TheScreensAndTheContinueButtonReportTheirKeys) {
    fs::path dir = test::Scratch("analytics-keys");
    auto g = test::MakeGame({.dataDir = dir.string()});
    GameManager& gm = g->gm();
    test::Frames(*g, 2);
    for (UIState s : {UIState::PAUSE, UIState::MAINMENU, UIState::OPTION, UIState::MAINMENU, UIState::SKIN,
                      UIState::BUYCOINS, UIState::SKIN, UIState::SHOP, UIState::MAINMENU, UIState::SELECT_STAGE}) {
        gm.NeedScreen(s);
        gm.ShowUI(s);
    }
    // Skin 7 must appear in its key as 07, since the number is padded to two digits.
    gm.SelectSkin(7, nullptr);
    gm.LogTapToContinueButton();
    g->SetFocus(false);  // the background is a flush point
    std::vector<json> lines = ReadLines(dir / AnalyticsModify::FILE_NAME);
    ExpectWellFormed(lines);
    std::vector<std::string> keys;
    for (const json& l : lines)
        if (l.contains("key")) keys.push_back(l["key"]);
    EXPECT_EQ(keys, (std::vector<std::string>{"Open_PAUSE", "Open_OPTION", "Open_SKIN", "Open_SKIN_COIN", "Open_SKIN",
                                              "Open_SHOP", "Open_SELECT_STAGE", "Btn_SKIN_Select_07",
                                              "WatchAds_Gameover"}));
}

// One press of the button gives one event, and whether a video is loaded decides which. Both carry
// the same video_id, and the list is compared whole, so a request and a missing video can never be
// reported together.
TEST(AnalyticsSession, TheReviveButtonReportsTheVideoAskedForOrMissing) {
    struct Case {
        bool videoReady;
        const char* event;
    };
    for (const Case& c : {Case{true, "ADS-reward-request"}, Case{false, "ADS-reward-no_ad"}}) {
        SCOPED_TRACE(c.event);
        fs::path dir = test::Scratch("analytics-revive");
        auto g = test::MakeGame({.dataDir = dir.string()});
        test::Frames(*g, 2);
        // A video is there once the network's first loads have come in; none without a network.
        if (c.videoReady) g->adNetwork().FinishLoads();
        else g->adNetwork().SetOnline(false);
        // The network's state is changed before this frame and the button is pressed after it, so
        // the press meets a game that has already run with the new state.
        test::Frames(*g, 1);
        g->gm().WatchRewardAdAndRevive();
        g->Quit();
        std::vector<json> events = Events(ReadLines(dir / AnalyticsModify::FILE_NAME));
        EXPECT_EQ(events, (std::vector<json>{{c.event, {{"video_id", "Revive-Endless"}}}}));
    }
}

// Events counts what was reported and Written what reached a file, so without a directory the two
// part: one stage entry is counted and nothing is written. The dump then shows the file as null,
// not as an empty path.
TEST(AnalyticsSession, AGameWithoutADataDirectoryCountsEventsAndWritesNothing) {
    auto g = test::MakeGame();
    test::StartStage(*g, 2);
    g->Quit();
    EXPECT_EQ(g->analytics().Events(), 1);
    EXPECT_EQ(g->analytics().Written(), 0);
    EXPECT_TRUE(g->Dump()["analytics"]["file"].is_null());
}

TEST(AnalyticsSession, AFolderWhereTheFileGoesLeavesTheGamePlayingAndTheFolderAlone) {
    fs::path dir = test::Scratch("analytics-folder-game");
    fs::create_directories(dir / AnalyticsModify::FILE_NAME);
    std::ofstream(dir / AnalyticsModify::FILE_NAME / "keep.txt") << "mine";
    // The capture has to exist before the game does, or a failure logged while the game starts
    // would be missed by the count below.
    host::LogCapture log;
    auto g = test::MakeGame({.dataDir = dir.string()});
    test::Frames(*g, 2);
    g->gm().SetCurrStage(3);
    test::StartStage(*g, 3);
    ClearStage(*g);
    test::StartStage(*g, 4);
    g->Quit();
    // The stage clear and the quit each try to append, so the file fails more than once in this
    // session, yet the log may say so only once.
    EXPECT_EQ(Count(log.Text(), "数据上报失败"), 1u) << log.Text();
    EXPECT_EQ(g->analytics().Written(), 0);
    // Reaching stage 4 shows that the failed append at the clear did not hold up the move to the
    // next stage.
    EXPECT_EQ(g->gm().SelectedStage(), 4);
    g->SettleDisk();
    EXPECT_TRUE(fs::exists(dir / "playerData.save"));  // the save is made all the same
    ASSERT_TRUE(fs::is_directory(dir / AnalyticsModify::FILE_NAME));
    std::ifstream keep(dir / AnalyticsModify::FILE_NAME / "keep.txt");
    std::string text;
    keep >> text;
    EXPECT_EQ(text, "mine");
}

// --- The service alone -------------------------------------------------------

struct AnalyticsModifyTest : ::testing::Test {
    // The directory is named after the running test, so tests of this fixture do not meet in one
    // place. The order of the two members matters, because they are initialised as declared and
    // the file's path is built from the directory.
    fs::path dir = test::Scratch("analytics-" +
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path file = dir / AnalyticsModify::FILE_NAME;
};

// Runs the whole table through one service and then compares line by line, so it checks the names,
// the parameters and that the order of the calls is kept across events and keys alike.
TEST_F(AnalyticsModifyTest, EachEventOfTheVocabularyIsWrittenUnderItsNameWithItsParameters) {
    struct Case {
        void (*log)(AnalyticsModify&);
        const char* field;  // "event" or "key"
        const char* name;
        json data;
    };
    // An event's name is its category, a hyphen and the given name, as in UI-custom. Keys are
    // written as they are given, and SkinSelect pads its number to two digits: 3 becomes 03 and 27
    // stays 27.
    const Case cases[] = {
        {[](AnalyticsModify& a) { a.StageEnter(12); }, "event", "STAGE-enter", {{"stage", 12}}},
        {[](AnalyticsModify& a) { a.StageGameover(7, 2); }, "event", "STAGE-gameover", {{"stage", 7}, {"heart", 2}}},
        {[](AnalyticsModify& a) { a.EndlessEnter(3); }, "event", "ENDLESS-enter", {{"floor", 3}}},
        {[](AnalyticsModify& a) { a.EndlessGameover(5); }, "event", "ENDLESS-gameover", {{"floor", 5}}},
        {[](AnalyticsModify& a) { a.Interstitial(false); }, "event", "ADS-interstitial_stage", nullptr},
        {[](AnalyticsModify& a) { a.Interstitial(true); }, "event", "ADS-interstitial_endless", nullptr},
        {[](AnalyticsModify& a) { a.RewardRequest("Revive-Endless"); }, "event", "ADS-reward-request",
         {{"video_id", "Revive-Endless"}}},
        {[](AnalyticsModify& a) { a.RewardNoAd("ShopGetCoin"); }, "event", "ADS-reward-no_ad",
         {{"video_id", "ShopGetCoin"}}},
        {[](AnalyticsModify& a) { a.RewardComplete("StarFrogReward"); }, "event", "ADS-reward-complete",
         {{"video_id", "StarFrogReward"}}},
        {[](AnalyticsModify& a) { a.StarFrog(false); }, "event", "UI-star_frog_cannot", nullptr},
        {[](AnalyticsModify& a) { a.StarFrog(true); }, "event", "UI-star_frog_open", nullptr},
        {[](AnalyticsModify& a) { a.LogEvent(LogEventCategory::UI, "custom", {{"f", 0.5}, {"b", true}}); }, "event",
         "UI-custom", {{"f", 0.5}, {"b", true}}},
        {[](AnalyticsModify& a) { a.LogKey(AnalyticsKey::OPEN_PAUSE); }, "key", "Open_PAUSE", nullptr},
        {[](AnalyticsModify& a) { a.LogKey(AnalyticsKey::SkinSelect(3)); }, "key", "Btn_SKIN_Select_03", nullptr},
        {[](AnalyticsModify& a) { a.LogKey(AnalyticsKey::SkinSelect(27)); }, "key", "Btn_SKIN_Select_27", nullptr},
        {[](AnalyticsModify& a) { a.LogKey("Pattern_fail_EASY_03"); }, "key", "Pattern_fail_EASY_03", nullptr},
    };
    {
        AnalyticsModify a(file.string());
        for (const Case& c : cases) c.log(a);
        EXPECT_EQ(a.Events(), static_cast<int>(std::size(cases)));
    }  // the last lines go when the service does (the game's end)
    std::vector<json> lines = ReadLines(file);
    ExpectWellFormed(lines);
    // The sizes must agree before the loop, which uses the index of a line to pick its case.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines[i][c.field], c.name);
        // A line without data reads as null through the default, which is why the cases without
        // parameters expect nullptr.
        EXPECT_EQ(lines[i].value("data", json()), c.data);
    }
}

// One bad parameter must not cost the whole event: the line is written with the parameters that
// remain. JSON has no form for NaN or infinity, and the JSON library by default throws when asked
// to serialise text that is not UTF-8, so such values have to be taken out beforehand.
TEST_F(AnalyticsModifyTest, AParameterThatCannotBeWrittenIsLeftOutAndSaidOnce) {
    struct Case {
        const char* name;
        json data;
        json written;     // the data the line carries (null: none)
        const char* log;  // what the log says, once
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A parameter is kept or dropped as a whole: in the list holding 1 and infinity, the 1 goes
    // too. Data that is an array instead of a dictionary is dropped entirely, and the line then
    // carries no data at all.
    const Case cases[] = {
        {"not a number", {{"stage", 4}, {"x", nan}}, {{"stage", 4}}, "parameter \"x\" of STAGE-t is not a finite number"},
        {"infinite, deep inside", {{"list", {1, inf}}, {"ok", "yes"}}, {{"ok", "yes"}}, "\"list\" of STAGE-t is not a finite"},
        {"text that is not UTF-8", {{"video_id", "\xff\xfe"}, {"n", 1}}, {{"n", 1}}, "\"video_id\" of STAGE-t is not UTF-8"},
        {"a name that is not UTF-8", {{"\xc3", 1}, {"n", 2}}, {{"n", 2}}, "of STAGE-t is not UTF-8"},
        {"data that is not a dictionary", json::array({1, 2}), nullptr, "the data of STAGE-t is not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service appends to what it finds, so lines left by the previous case would spoil the
        // count of two.
        fs::remove(file);
        host::LogCapture log;
        {
            AnalyticsModify a(file.string());
            // The same event is logged twice on purpose: both lines must be written and stripped
            // alike, while the log mentions the parameter only the first time.
            a.LogEvent(LogEventCategory::STAGE, "t", c.data);
            a.LogEvent(LogEventCategory::STAGE, "t", c.data);
        }
        std::vector<json> lines = ReadLines(file);
        ASSERT_EQ(lines.size(), 2u);
        for (const json& l : lines) {
            EXPECT_EQ(l["event"], "STAGE-t");
            EXPECT_EQ(l.value("data", json()), c.written);
        }
        EXPECT_EQ(Count(log.Text(), c.log), 1u) << log.Text();
    }
}

// The cast makes a value the enumeration does not have. Both calls with it, without and with data,
// are refused before they are counted, so only the stage entry shows in Events and in the file,
// and the two refusals share one log line.
TEST_F(AnalyticsModifyTest, ACategoryOutsideTheEnumerationIsRefusedWithALine) {
    host::LogCapture log;
    {
        AnalyticsModify a(file.string());
        a.LogEvent(static_cast<LogEventCategory>(9), "enter");
        a.LogEvent(static_cast<LogEventCategory>(9), "enter", {{"stage", 1}});
        a.StageEnter(1);
        EXPECT_EQ(a.Events(), 1);
    }
    EXPECT_EQ(Count(log.Text(), "category 9 is none of"), 1u) << log.Text();
    std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "STAGE-enter");
}

// When the next line would pass the bound, the current file becomes the one ending in .1 and a new
// one is begun. A later turn replaces that older file, so the two together never hold more than
// twice the bound and the oldest lines are the ones given up.
TEST_F(AnalyticsModifyTest, PastTheBoundTheFileTurnsOnceAndNothingNewerIsLost) {
    constexpr size_t BOUND = 2000;
    struct Case {
        const char* name;
        int events;
        bool flushEach;  // one append an event, or all in one
    };
    // About 90 bytes a line: 30 lines fill one and a half files, 60 three.
    const Case cases[] = {{"once past", 30, true}, {"three files' worth", 60, true}, {"in one flush", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            AnalyticsModify a(file.string(), BOUND);
            for (int n = 0; n < c.events; ++n) {
                a.LogEvent(LogEventCategory::ENDLESS, "enter", {{"floor", n}});
                if (c.flushEach) a.Flush();
            }
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before the
        // comparison. The exact list also rules out a third file after several turns.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
        EXPECT_LE(fs::file_size(file), BOUND);
        EXPECT_LE(fs::file_size(file.string() + ".1"), BOUND);
        // Lines here are shorter than 100 bytes, so a turned file of 1900 bytes or less would have
        // had room for another one. Its size must therefore lie above 1900 and at most at 2000.
        EXPECT_GT(fs::file_size(file.string() + ".1"), BOUND - 100);  // it turned when full, not before
        // The turned file and the current one hold the newest floors, in order, without a gap.
        std::vector<json> lines = ReadLines(file.string() + ".1");
        // The turned file holds the older lines and is read first. With the current file's lines
        // behind it, the floors must rise by exactly one, also across the seam between the two
        // files.
        for (const json& l : ReadLines(file)) lines.push_back(l);
        ExpectWellFormed(lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["data"]["floor"], c.events - 1);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]["data"]["floor"].get<int>(), lines[i - 1]["data"]["floor"].get<int>() + 1);
        size_t kept = lines.size();
        // In numbers, at least 23 lines must be left: 23 times 90 is 2070 and passes the bound of
        // 2000, while 22 times 90 is 1980 and does not.
        EXPECT_GT(kept * 90, BOUND) << "more than one file's worth is kept";
        if (c.events == 30) {
            EXPECT_EQ(lines.front()["data"]["floor"], 0);  // nothing lost yet
        }
    }
}

// Four obstacles, each met with forty flushes. Every case must keep counting events, log the
// failure once, and leave the files marked "mine" unchanged.
TEST_F(AnalyticsModifyTest, AFileThatCannotBeWrittenIsSaidOnceAndWhatStandsThereIsLeftAlone) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& dir);
        std::string file;  // under dir
        size_t bound;
        int events;
        bool permissions = false;  // only a user without the superuser's rights is refused by them
    };
    const Case cases[] = {
        {"a folder in the file's place",
         [](const fs::path& d) {
             fs::create_directories(d / "analytics.jsonl");
             std::ofstream(d / "analytics.jsonl" / "keep.txt") << "mine";
         },
         "analytics.jsonl", AnalyticsModify::MAX_FILE_BYTES, 40},
        {"a file in the data directory's place",
         [](const fs::path& d) { std::ofstream(d / "data") << "mine"; }, "data/analytics.jsonl",
         AnalyticsModify::MAX_FILE_BYTES, 40},
        {"a read-only data directory",
         [](const fs::path& d) {
             fs::create_directories(d / "data");
             std::ofstream(d / "data" / "playerData.save") << "mine";
             // Read and execute rights stay, so the checks below can still list the folder and
             // open the file in it; what is refused is creating a new entry there.
             fs::permissions(d / "data", fs::perms::owner_read | fs::perms::owner_exec);
         },
         "data/analytics.jsonl", AnalyticsModify::MAX_FILE_BYTES, 40, true},
        {"a folder where the file turns to",
         [](const fs::path& d) {
             fs::create_directories(d / "analytics.jsonl.1");
             std::ofstream(d / "analytics.jsonl.1" / "keep.txt") << "mine";
         },
         "analytics.jsonl", 1000, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser is not held back by permission bits, so for that user the file would
        // simply be written and the case would prove nothing.
        if (c.permissions && ::geteuid() == 0) continue;
        // Entries cannot be removed from a directory without write permission, so the rights are
        // given back before remove_all.
        if (fs::exists(dir / "data")) fs::permissions(dir / "data", fs::perms::owner_all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.prepare(dir);
        host::LogCapture log;
        int written = 0;
        {
            AnalyticsModify a((dir / c.file).string(), c.bound);
            for (int n = 0; n < c.events; ++n) {
                a.StageEnter(n);
                a.Flush();
            }
            written = a.Written();
            EXPECT_EQ(a.Events(), c.events);  // the game went on reporting
        }
        // The limit is loose because the last case does write at first: the file fills up to its
        // 1000 bytes and stops only when it has to turn. Forty lines of more than 70 bytes do not
        // fit, so some must fail.
        EXPECT_LT(written, c.events);
        EXPECT_EQ(Count(log.Text(), "数据上报失败"), 1u) << log.Text();
        // Whatever the player had there is as it was.
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            // The service's own file is skipped, as it holds events and not the marker. A folder
            // of that name is no regular file, but the iterator still goes into it and finds
            // keep.txt.
            if (!e.is_regular_file() || e.path().filename() == "analytics.jsonl") continue;
            std::ifstream in(e.path());
            std::string text;
            in >> text;
            EXPECT_EQ(text, "mine") << e.path();
        }
        // Only the last case can leave a regular file here, and it shows that a failed turn does
        // not let the file grow past its bound.
        if (fs::is_regular_file(dir / c.file)) {
            EXPECT_LE(fs::file_size(dir / c.file), c.bound);
        }
        if (fs::is_directory(dir / "data")) fs::permissions(dir / "data", fs::perms::owner_all);
    }
}

// The service writes only to a plain file with a single name. For each thing that may stand under
// the name instead, the test requires no line written, one log line giving the reason, and both
// the name and whatever it leads to unchanged.
TEST_F(AnalyticsModifyTest, ALinkOrAnythingButAFileOfItsOwnIsRefusedAndWhatItNamesIsLeftAlone) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& dir, const fs::path& file);
        const char* says;  // in the one log line
        const char* target;  // under dir: what the name leads to, which must stay as it was ("" for none)
    };
    const Case cases[] = {
        {"a link to a file of the player's",
         [](const fs::path& d, const fs::path& f) {
             std::ofstream(d / "notes.txt") << "mine\n";
             fs::create_symlink(d / "notes.txt", f);
         },
         "is a symbolic link", "notes.txt"},
        {"a link to a file that is not there yet",
         [](const fs::path& d, const fs::path& f) { fs::create_symlink(d / "made-through-the-link", f); },
         "is a symbolic link", ""},
        {"a link to a folder",
         [](const fs::path& d, const fs::path& f) {
             fs::create_directories(d / "folder");
             fs::create_symlink(d / "folder", f);
         },
         "is a symbolic link", ""},
        {"a pipe", [](const fs::path&, const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "a pipe stands at", ""},
        {"a second name of a file of the player's",
         [](const fs::path& d, const fs::path& f) {
             std::ofstream(d / "notes.txt") << "mine\n";
             // A hard link is an ordinary regular file by its type, so only its count of names
             // tells it apart. Appending to it would change notes.txt, which is the same file.
             fs::create_hard_link(d / "notes.txt", f);
         },
         "has other names", "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.prepare(dir, file);
        // symlink_status looks at the link itself. The following kind of status would report the
        // target, and so would miss a link that had been replaced by a file.
        const fs::file_type before = fs::symlink_status(file).type();
        host::LogCapture log;
        int written = 0;
        {
            AnalyticsModify a(file.string());
            for (int n = 0; n < 3; ++n) {
                a.StageEnter(n);
                a.Flush();
            }
            written = a.Written();
            EXPECT_EQ(a.Events(), 3);  // the game went on reporting
        }
        EXPECT_EQ(written, 0);
        EXPECT_EQ(Count(log.Text(), "数据上报失败"), 1u) << log.Text();
        EXPECT_EQ(Count(log.Text(), c.says), 1u) << log.Text();
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "what stands under the name is left there";
        if (*c.target) {
            std::ifstream in(dir / c.target);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "mine\n");
        }
        // Opening a dangling link for appending normally creates the file it points to, so the
        // target's absence shows that the link was not followed.
        EXPECT_FALSE(fs::exists(dir / "made-through-the-link"));
        if (fs::is_directory(dir / "folder")) {
            EXPECT_TRUE(fs::is_empty(dir / "folder"));
        }
    }
}

// Every line of the file parses, whatever cut a write short: an append the
// disk had no room for in this run, or a line an earlier run left unfinished.
TEST_F(AnalyticsModifyTest, AWriteCutShortLeavesNoCutLineForTheNextRunToGlueOnto) {
    struct Case {
        const char* name;
        std::string before;  // the file as an earlier run left it
        // The final file must hold this many lines plus the two of the next run: in the first case
        // two whole lines stay, the cut one goes, and four are expected.
        size_t keptLines;    // of those, the lines still there
        bool fullDisk;       // this run's appends fail part way
    };
    // The line is 76 characters long. Its first 37 end just after the e that opens the event
    // member's name, and its first 20 end at the T within the time, so neither piece parses as
    // JSON.
    const std::string good = R"({"time":"2026-01-01T00:00:00.000Z","event":"STAGE-enter","data":{"stage":1}})";
    const Case cases[] = {
        {"an earlier run's last line cut short", good + "\n" + good + "\n" + good.substr(0, 37), 2, false},
        {"a file that is one cut line", good.substr(0, 20), 0, false},
        {"whole lines only", good + "\n", 1, false},
        {"appends cut short in this run", good + "\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file, std::ios::binary) << c.before;
        host::LogCapture log;
        if (c.fullDisk) {
            // The disk fills after the first few hundred bytes the run
            // appends: each append gets in part, and fails.
            AnalyticsModify a(file.string());
            rlimit saved{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            // Passing the file size limit raises SIGXFSZ, which by default ends the process.
            // Ignored, it lets the write fail with an error that the service can handle.
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            // The file holds one line of 77 bytes, so the limit comes to 377. The 300 bytes of
            // room take three of these lines but not four, and a larger append is cut in the
            // middle.
            small.rlim_cur = fs::file_size(file) + 300;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            for (int n = 0; n < 40; ++n) a.LogEvent(LogEventCategory::ENDLESS, "enter", {{"floor", n}});
            a.Flush();
            // Only the soft limit was lowered, so it may be raised again without special rights.
            // It has to be back before the next service is made, and before the signal gets its
            // old handling again.
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
            std::signal(SIGXFSZ, previous);
            EXPECT_EQ(a.Written(), 0) << "every append failed";
            EXPECT_EQ(Count(log.Text(), "数据上报失败"), 1u) << log.Text();
        }
        {
            AnalyticsModify next(file.string());  // the next run, with room again
            next.StageEnter(7);
            next.StageEnter(8);
        }
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::vector<json> lines = ReadLines(file);  // fails on a line that does not parse
        EXPECT_EQ(lines.size(), c.keptLines + 2);
        // The newlines are counted apart from the parsed lines: equal numbers mean that each
        // object stands on a line of its own and that no blank line was left behind.
        EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), c.keptLines + 2);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2]["data"]["stage"], 7);
        EXPECT_EQ(lines.back()["data"]["stage"], 8);
        // Only a file that began with a cut line may bring this message. In the full disk case the
        // next run must find whole lines, so the failing run has to have removed its own partial
        // bytes. Reading back() needs a non-empty string, which every case has.
        bool cut = c.before.back() != '\n';
        EXPECT_EQ(Count(log.Text(), "ended in a line cut short"), cut ? 1u : 0u) << log.Text();
    }
}

// A failure does not switch the service off: the next flush tries the file again, and its recovery
// is logged. The event of the failed flush is dropped and is not counted as written.
TEST_F(AnalyticsModifyTest, WritingResumesWhenTheFolderInTheWayIsGone) {
    fs::create_directories(file);
    host::LogCapture log;
    AnalyticsModify a(file.string());
    a.StageEnter(1);
    a.Flush();
    EXPECT_EQ(a.Written(), 0);
    fs::remove_all(file);
    a.StageEnter(2);
    a.Flush();
    EXPECT_EQ(a.Written(), 1);
    EXPECT_TRUE(log.Contains("is written again")) << log.Text();
    std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["data"]["stage"], 2);  // the one that failed is not retried
}

TEST_F(AnalyticsModifyTest, EventsWaitInMemoryUntilAFlushOrAFewHaveGathered) {
    AnalyticsModify a(file.string());
    // Writing the condition as n + 1 below the limit gives one event fewer than the limit without
    // subtracting from an unsigned number. With a limit of 4, n would run from 0 to 2.
    for (size_t n = 0; n + 1 < AnalyticsModify::FLUSH_LINES; ++n) a.EndlessEnter(static_cast<int>(n));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(a.Pending(), AnalyticsModify::FLUSH_LINES - 1);
    // This event reaches the limit, and the append follows within the call itself, with no Flush
    // from the test.
    a.EndlessEnter(99);
    EXPECT_EQ(a.Pending(), 0u);
    EXPECT_EQ(ReadLines(file).size(), AnalyticsModify::FLUSH_LINES);
}

TEST_F(AnalyticsModifyTest, TheSdkStartUpsLeaveOneLineEachAndKeepTheKeysOutOfTheLog) {
    struct Case {
        void (*start)(AnalyticsModify&);
        const char* says;
    };
    // The log may tell whether a key was given, but not the key. A key of "0" counts as missing,
    // just as the second case expects.
    const Case cases[] = {
        {[](AnalyticsModify& a) { a.InitUmeng("umeng-secret-key", "TapTap"); }, "Umeng starts on the phone only (app key given, channel TapTap)"},
        {[](AnalyticsModify& a) { a.InitUmeng("0", "HaoYou"); }, "app key missing, channel HaoYou"},
        {[](AnalyticsModify& a) { a.SetUmengLog(true); }, "Umeng's own log would be on"},
        {[](AnalyticsModify& a) { a.InitTT("tt-secret-key", "C4399", "Plimo"); }, "TT starts on the phone only (key given, channel C4399, app name Plimo)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        host::LogCapture log;
        AnalyticsModify a(file.string());
        c.start(a);
        // Counting the line ends of the whole captured log shows that there is one line in all,
        // not merely one line with the expected words.
        EXPECT_EQ(Count(log.Text(), "\n"), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(c.says)) << log.Text();
        // The test keys contain this word and the expected messages do not, so finding it would
        // mean that a key had reached the log.
        EXPECT_FALSE(log.Contains("secret")) << log.Text();
        EXPECT_EQ(a.Events(), 0);  // a start-up is no event
    }
}

}  // namespace
}  // namespace plimo
