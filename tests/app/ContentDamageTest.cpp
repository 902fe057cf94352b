// The whole game over damaged content: each file kind, damaged the way a
// play-tester found, leaves out only what it must and the game plays on.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A truncated ENGLISH.json used to leave the game with no language at all.
TEST(ContentDamageTest, ADamagedEnglishFileKeepsTheOtherTenLanguages) {
    std::string dir = test::CopyContent("damaged-english");
    std::string english = Read(dir + "/texts/ENGLISH.json");
    Write(dir + "/texts/ENGLISH.json", english.substr(0, english.size() / 2));
    host::LogCapture cap;
    auto game = test::MakeGame({.contentDir = dir});
    test::Frames(*game, 2);
    const host::Localization& loc = *game->gm().localization;
    EXPECT_TRUE(cap.Contains("ENGLISH.json: not valid JSON")) << cap.Text();
    EXPECT_EQ(loc.Languages().size(), host::Localization::LANGUAGES.size() - 1);
    EXPECT_FALSE(loc.HasLanguage("ENGLISH"));
    EXPECT_EQ(loc.CurrentLanguage(), "S_CHINESE");  // as every start opens
    EXPECT_NE(loc.Get("STAGE"), "STAGE");
}

// One field of the wrong type in each kind of file the game reads at start:
// the game names the file and the field, leaves out only that entry, and a
// stage still starts and the frog still flies.
TEST(ContentDamageTest, AFieldOfTheWrongTypeInAnyFileLeavesTheGamePlaying) {
    using nlohmann::json;
    struct Case {
        const char* file;
        std::function<void(json&)> damage;
        const char* logged;
    } cases[] = {
        {"effects/effects.json", [](json& j) { j["effects"][0]["loop"] = "yes"; },
         "effects.json: effects[0].loop: must be true or false, not string; that effect is left out"},
        {"sounds/effects.json", [](json& j) { j["clips"]["COIN_0"]["peakDb"] = "loud"; },
         "effects.json: clips.COIN_0.peakDb: must be a number"},
        {"sounds/music.json", [](json& j) { j["bpm"] = json::array({96}); }, "music.json: bpm: must be a number"},
        {"animations/coin.json", [](json& j) { j["states"][0]["loop"] = "yes"; },
         "coin.json: states[0].loop: must be true or false, not string"},
        {"texts/SPANISH.json", [](json& j) { j["STAGE"] = 5; }, "SPANISH.json: STAGE: must be a string, not number"},
        {"tuning/play.json", [](json& j) { j["frog"]["radius"] = "big"; },
         "play.json: frog.radius: must be a number, not string; keeping 0.48"},
        {"effects/effects.json", [](json& j) { j["scene"][0]["burst"] = "many"; },
         "effects.json: scene[0].burst: must be a number, not string; that object shows no particles"},
        {"effects/effects.json", [](json& j) { j["scene"][1]["texture"] = "star"; },
         "effects.json: scene[1].texture: scene particles use the picture of the object they belong to"},
        {"tuning/play.json", [](json& j) { j["goal"]["glowColor"] = "gold"; },
         "play.json: goal.glowColor: \"gold\" is not a colour such as \"#8fd3f8\"; keeping the built-in colour"},
        {"tuning/play.json", [](json& j) { j["camera"]["background"] = 7; },
         "play.json: camera.background: must be a string, not number; keeping the built-in colour"},
        {"config/AndroidBuild.json", [](json& j) { j["androidChannel"] = "Steam"; },
         "AndroidBuild.json' androidChannel takes TapTap, HaoYou, Migumigu, C4399, HeMa or OPPO (or 0 to 5); the "
         "default is kept"},
        {"config/AndroidBuild.json", [](json& j) { j = json::array({1}); },
         "AndroidBuild.json' is not a JSON object; this build uses the defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = test::CopyContent("wrong-type");
        json j = json::parse(Read(dir + "/" + c.file));
        c.damage(j);
        Write(dir + "/" + c.file, j.dump());
        host::LogCapture cap;
        auto game = test::MakeGame({.audio = true, .contentDir = dir});
        EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        test::StartStage(*game, 2);
        test::Fling(*game, 200);
        test::Frames(*game, 30);
        EXPECT_EQ(game->gm().playerState(), PlayerState::PLAYING);
        EXPECT_GT(game->frog().object().Position().y, 2);
    }
}

}  // namespace
}  // namespace plimo
