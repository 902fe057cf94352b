// The scripted driver: its commands run the real game, expect reports both
// values, and the same seed and script give the same session frame for frame.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptDriver.h"
#include "flow/GameManager.h"
#include "host/Paths.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Feeds short scripts to a ScriptDriver inside the test process and checks the exit code and
// message it returns, or the JSON that dumps write to its stream. Options keeps each game
// headless, with rendering, sound and persistence switched off, and Script loads a script kept on
// disk. Each driver gets its own stream and runs one script, so no state passes between cases.
// Session uses the same pieces but collects a dump at each frame, so that two runs with one seed
// can be compared.
GameOptions Options() {
    GameOptions o;
    o.headless = true;
    o.render = false;
    o.persistent = false;
    o.audio = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    return o;
}

std::string Script(const char* name) {
    std::string text;
    // A file that cannot be read marks the test as failed but does not stop it; the script then
    // runs with whatever `text` holds.
    EXPECT_TRUE(host::ReadFile(std::string(PLIMO_TEST_SCRIPTS) + "/" + name, text)) << name;
    return text;
}

TEST(DriverTest, TheLaunchScriptPassesAndDumpsTheFlight) {
    std::ostringstream out;
    ScriptDriver d(out, Options());
    auto r = d.Run(Script("launch.plimo"), "launch.plimo");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // The parser throws on text after the first value, so this also requires the launch script to
    // dump exactly once.
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["state"], "PLAYING");
    EXPECT_EQ(j["ui"], "INGAME");
    for (const char* key : {"x", "y", "vx", "vy", "visible", "face"}) EXPECT_TRUE(j["frog"].contains(key)) << key;
    // The banner ad over the bottom of the screen, and the pause button.
    EXPECT_EQ(j["buttons"], nlohmann::json::array({"AdBanner", "pause"}));
    EXPECT_EQ(j["selectedStage"], 1);
}

TEST(DriverTest, FailuresSayWhatAndWhere) {
    // In these rows code 1 is for a command the running game could not satisfy, and code 2 for a
    // script that is wrong as written: an unknown word, a bad value or a command in the wrong
    // place.
    struct Case {
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"frames 1\nexpect state == PLAYING\n", 1, "s:2: expect state: expected == PLAYING, got \"DEFAULT\""},
        {"expect frog.nothing == 1\n", 1, "no such field"},
        {"click resume\n", 1, "no visible, interactable button 'resume' (clickable now: play, endless"},
        {"frames 1\nscreen 720x1280\n", 2, "before the first frame"},
        {"jump 3\n", 2, "s:1: unknown command 'jump'"},
        {"frames many\n", 2, "frames takes a count"},
        {"expect state ~ DEFAULT\n", 2, "unknown comparison"},
        {"skin 28\n", 2, "s:1: skin takes a skin number from 0 to 27"},
        {"store next maybe\n", 2, "s:1: store takes next success|cancel|player|<failure reason>"},
        {"buy\n", 2, "s:1: buy takes a product id"},
        {"splash maybe\n", 2, "s:1: splash takes 'on' or 'off'"},
        {"frames 1\nsplash on\n", 2, "s:2: splash must come at the head of the script"},
        // The game scene is made behind the splash's cover; until then what needs it waits.
        {"splash on\nframes 10\nstage 2\n", 1, "s:3: stage: the game scene is not made yet"},
        {"splash on\nframes 10\nclick play\n", 1, "s:3: click: no visible, interactable button 'play' (clickable now: none)"},
    };
    for (auto& c : cases) {
        std::ostringstream out;
        ScriptDriver d(out, Options());
        auto r = d.Run(c.script, "s");
        EXPECT_EQ(r.exitCode, c.code) << c.script;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

// `stage` while a stage clear runs is refused: the clear goes on and ends as
// it always does, and the next stage takes aim.
TEST(DriverTest, AStageAskedForDuringAStageClearIsRefusedAndTheClearEndsAsUsual) {
    const std::string clear =
        "seed 5\nframes 3\nclick play\nwait 1.2\ndrag 540 1400 540 1560 0.2\nframes 2\n"
        "teleport 0 157.5 0 12\nframes 12\nexpect state == STAGECLEAR\n";
    struct Case {
        const char* when;
        std::string script;  // ends with the refused stage
        bool continued;      // the continue button was pressed already
    };
    const Case cases[] = {
        {"as the clear begins", clear + "stage 3\n", false},
        {"with the stars and the continue button shown", clear + "wait 5.1\nstage 3\n", false},
        {"while the Moon leaves for the next stage", clear + "wait 5.1\nclick continue\nframes 20\nstage 3\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        std::ostringstream out;
        ScriptDriver d(out, Options());
        auto r = d.Run(c.script, "s");
        EXPECT_EQ(r.exitCode, 1) << r.message;
        EXPECT_NE(r.message.find("stage: the stage clear is still running"), std::string::npos) << r.message;
        Game& g = *d.game();
        EXPECT_EQ(g.gm().playerState(), PlayerState::STAGECLEAR);
        if (!c.continued) {
            ASSERT_TRUE(test::FramesUntil(g, [&] { return g.FindClickableButton("continue") != nullptr; }, 600));
            g.FindClickableButton("continue")->onClick.back()();
        }
        // The Moon back at the start, the egg in place: stage 2 takes aim.
        ASSERT_TRUE(test::FramesUntil(g, [&] { return g.gm().playerState() == PlayerState::READY && g.gm().IsReady(); },
                                      600));
        EXPECT_EQ(g.gm().SelectedStage(), 2);
    }
}

TEST(DriverTest, ScreenAndFindPath) {
    std::ostringstream out;
    ScriptDriver d(out, Options());
    auto r = d.Run("screen 1080x2340\nframes 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(d.game()->engine().screen.height, 2340);
    // A number in a path picks an array element: in "a.b.1.c" the 1 selects the object after the
    // 10. The array has two elements, so "a.b.2" is just past its end and must give null rather
    // than throw.
    auto j = nlohmann::json::parse(R"({"a": {"b": [10, {"c": true}]}})");
    ASSERT_NE(FindPath(j, "a.b.1.c"), nullptr);
    EXPECT_TRUE(FindPath(j, "a.b.1.c")->get<bool>());
    EXPECT_EQ(FindPath(j, "a.b.2"), nullptr);
    EXPECT_EQ(FindPath(j, "a.x"), nullptr);
}

// Every frame's dump of a session: the record a determinism check compares.
std::vector<std::string> Session(uint64_t seed) {
    std::ostringstream out;
    GameOptions o = Options();
    ScriptDriver d(out, o);
    std::vector<std::string> frames;
    // Set before Run so that the first frame is recorded too. The lambda holds `frames` by
    // reference, which works because the driver does not outlive this function.
    d.onFrame = [&](Game& g) { frames.push_back(g.Dump().dump()); };
    // The seed line comes first so that the launch script already runs under it. No line break is
    // added after that script, so its file has to end with one or "wait 2" would join its last
    // line.
    auto r = d.Run("seed " + std::to_string(seed) + "\n" + Script("launch.plimo") + "wait 2\n"
                   "drag 540 1400 700 1560 0.3\nwait 3\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    return frames;
}

TEST(DriverTest, SameSeedAndScriptGiveTheSameSessionFrameForFrame) {
    auto a = Session(5);
    auto b = Session(5);
    ASSERT_EQ(a.size(), b.size());
    // Two sessions that broke off early would also be equal; the minimum length makes sure there
    // is a real flight to compare.
    ASSERT_GT(a.size(), 300u);
    // ASSERT stops at the first frame that differs, which is where to look; what follows would
    // mostly be its consequences.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at frame " << i;
}

}  // namespace
}  // namespace plimo
