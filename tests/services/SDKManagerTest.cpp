// The SDKs' front: "isDebug" read strictly as a decimal number switches the
// debug console on (once a process), alone and through a real fetch in a
// whole game.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "flow/DebugConsole.h"
#include "host/Log.h"
#include "services/SDKManager.h"
#include "services/VoskSDK.h"
#include "support/HttpServer.h"
#include "support/TestWorld.h"
#include "support/Watchdog.h"

namespace plimo {
namespace {

TEST(SDKManagerTest, OnlyADecimalOneForIsDebugStartsTheConsole) {
    // Leading zeros are a decimal number's ("01" is 1, as every number the
    // configuration carries is read); a sign, a point, a space or a word is not.
    struct Case {
        const char* info;  // the configuration's "info"
        bool on;
    };
    const Case cases[] = {
        {R"({"isDebug": "1"})", true},   {R"({"isDebug": 1})", true},     {R"({"isDebug": "01"})", true},
        {R"({"isDebug": "0"})", false},  {R"({"isDebug": "2"})", false},  {R"({"isDebug": "1.0"})", false},
        {R"({"isDebug": 1.0})", false},  {R"({"isDebug": " 1"})", false}, {R"({"isDebug": "1 "})", false},
        {R"({"isDebug": "+1"})", false}, {R"({"isDebug": "true"})", false}, {R"({"isDebug": true})", false},
        {R"({"isDebug": null})", false}, {R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        host::LogCapture quiet;
        VoskSDK vosk(nullptr, {});
        SDKManager sdk(vosk, nullptr);
        int started = 0;
        sdk.startConsole = [&] { ++started; };
        ASSERT_TRUE(vosk.ReadDocument(std::string(R"({"errno": 100, "info": )") + c.info + "}"));
        vosk.OnJsonComplete.Raise();
        EXPECT_EQ(started, c.on ? 1 : 0);
        // Every return to the foreground fetches again: the console is started
        // once, so a tester who closed it keeps it closed.
        vosk.OnJsonComplete.Raise();
        EXPECT_EQ(started, c.on ? 1 : 0);
    }
}

TEST(SDKManagerTest, AGameWhoseConfigurationSaysIsDebugShowsItsLogOnScreen) {
    test::HttpServer server;
    test::GameFixtureOptions o;
    o.remote.configUrl = server.Url("/body/" + test::Base64Url(R"({"errno": 100, "info": {"isDebug": "1"}})"));
    o.remote.timeout = 5;
    auto game = test::MakeGame(o);
    EXPECT_FALSE(game->console().Shown());
    test::Frames(*game, 1);  // the fetch goes out after the first frame
    {
        test::Watchdog dog("the game's configuration fetch");
        while (!game->vosk().Fetched()) {
            game->Frame(host::HEADLESS_FRAME_TIME, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    nlohmann::json d = game->Dump();
    EXPECT_EQ(d["console"]["shown"], true);
    EXPECT_GT(d["console"]["lines"].get<int>(), 0);
    // The newest line on it is the console's own announcement.
    const DebugConsole& c = game->console();
    ASSERT_FALSE(c.rows.empty());
    EXPECT_NE(c.rows.back()->text.find("Debug console: switched on by the configuration"), std::string::npos)
        << c.rows.back()->text;
}

}  // namespace
}  // namespace plimo
