// Where the services' settings come from: the settings file in the config
// directory, then the environment, then the command line, each over the one
// before; a bad value is ignored by name and the earlier one kept.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/Settings.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

struct Env {
    std::map<std::string, std::string> vars;
    EnvLookup Lookup() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

std::string ConfigDir(const std::string& name, const std::string& settings) {
    auto dir = test::Scratch(name);
    if (!settings.empty()) std::ofstream(dir / "settings.json") << settings;
    return dir.string();
}

TEST(SettingsTest, EachSourceOverridesTheOneBeforeAndBadValuesAreIgnored) {
    struct Case {
        const char* what;
        std::string file;
        std::map<std::string, std::string> env;
        std::string commandLine;
        VoskSettings want;
    };
    auto make = [](std::string url, std::string id, AndroidChannel ch, double connect, double total) {
        VoskSettings s;
        s.configUrl = url;
        s.gameId = id;
        s.channel = ch;
        s.connectTimeout = connect;
        s.timeout = total;
        return s;
    };
    const VoskSettings none;
    const std::vector<Case> cases = {
        {"nothing set", "", {}, "", none},
        {"the file",
         R"({"configUrl": "http://cfg.example:8080", "gameId": "g1", "channel": "HaoYou", "connectTimeout": 2, "timeout": "3.5"})",
         {}, "", make("http://cfg.example:8080", "g1", AndroidChannel::HaoYou, 2, 3.5)},
        {"the environment over the file", R"({"configUrl": "http://a.example", "gameId": "g1"})",
         {{"PLIMO_CONFIG_URL", "https://b.example"}, {"PLIMO_CHANNEL", "OPPO"}, {"PLIMO_TIMEOUT", "0.25"}}, "",
         make("https://b.example", "g1", AndroidChannel::OPPO, none.connectTimeout, 0.25)},
        {"the command line over both", R"({"configUrl": "http://a.example"})", {{"PLIMO_CONFIG_URL", "http://b.example"}},
         "http://c.example", make("http://c.example", none.gameId, none.channel, none.connectTimeout, none.timeout)},
        {"bad values keep the earlier ones",
         R"({"configUrl": "http://a.example", "channel": "Steam", "timeout": 0, "gameId": ""})",
         {{"PLIMO_CONFIG_URL", "file:///etc/passwd"}, {"PLIMO_CONNECT_TIMEOUT", "soon"}}, "",
         make("http://a.example", none.gameId, none.channel, none.connectTimeout, none.timeout)},
        {"a file that is not JSON", "{configUrl: http://a.example", {{"PLIMO_GAME_ID", "g2"}}, "",
         make("", "g2", none.channel, none.connectTimeout, none.timeout)},
        {"a value of the wrong type", R"({"configUrl": ["http://a.example"], "timeout": 4})", {}, "",
         make("", none.gameId, none.channel, none.connectTimeout, 4)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env{c.env};
        VoskSettings got = LoadRemoteSettings(ConfigDir("settings-" + std::to_string(n++), c.file), c.commandLine,
                                              env.Lookup());
        EXPECT_EQ(got.configUrl, c.want.configUrl);
        EXPECT_EQ(got.gameId, c.want.gameId);
        EXPECT_EQ(got.channel, c.want.channel);
        EXPECT_DOUBLE_EQ(got.connectTimeout, c.want.connectTimeout);
        EXPECT_DOUBLE_EQ(got.timeout, c.want.timeout);
    }
}

}  // namespace
}  // namespace plimo
