// Where the services' settings come from: the settings file in the config
// directory, then the environment, then the command line, each over the one
// before; a bad value is ignored by name and the earlier one kept.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "app/Settings.h"
#include "host/Log.h"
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

TEST(SettingsTest, TheUploadAndTheMoreGamesPageTakeOnlyGoodValuesAndNeverLogThePassword) {
    struct Want {
        std::string ftpUrl, ftpUser, ftpPassword, imageUrl;
        double uploadTimeout;
        std::string moreGameUrl, publisherUrl;
        std::optional<int32_t> gameId;
    };
    const UploaderSettings noUpload;
    struct Case {
        const char* what;
        std::string file;
        std::map<std::string, std::string> env;
        Want want;
        std::vector<std::string> logged;  // names of the values refused
    };
    const std::vector<Case> cases = {
        {"the file",
         R"({"ftpUrl": "ftp://up.example:2121/gif/", "ftpUser": "frog", "ftpPassword": "Pw-123456789",
             "imageUrl": "https://img.example/gif", "uploadTimeout": 30, "moreGameUrl": "https://promo.example",
             "publisherUrl": "https://publisher.example/", "moreGameId": 20481})",
         {},
         {"ftp://up.example:2121/gif/", "frog", "Pw-123456789", "https://img.example/gif", 30, "https://promo.example",
          "https://publisher.example/", 20481},
         {}},
        {"the environment over the file", R"({"ftpUser": "frog", "moreGameId": "7"})",
         {{"PLIMO_FTP_USER", "toad"}, {"PLIMO_FTP_PASSWORD", "Pw-abcdefghi"}, {"PLIMO_MORE_GAME_ID", "8"},
          {"PLIMO_FTP_URL", "ftp://127.0.0.1:21/"}},
         {"ftp://127.0.0.1:21/", "toad", "Pw-abcdefghi", "", noUpload.timeout, "", "", 8},
         {}},
        {"bad values are refused by name",
         R"({"ftpUrl": "ftp://user:Pw-inTheUrl1@up.example/gif/", "imageUrl": "https://img.example/gif/",
             "moreGameUrl": "javascript:void", "publisherUrl": "file:///etc", "moreGameId": -3, "uploadTimeout": 0,
             "ftpUser": ""})",
         {{"PLIMO_FTP_PASSWORD", "Pw-with\nbreak"}, {"PLIMO_FTP_URL", "ftp://up.example/gif"}},
         {"", "", "", "", noUpload.timeout, "", "", std::nullopt},
         {"ftpUrl", "imageUrl", "moreGameUrl", "publisherUrl", "moreGameId", "uploadTimeout", "ftpUser",
          "PLIMO_FTP_PASSWORD ftpPassword", "PLIMO_FTP_URL ftpUrl"}},
        {"an ftp address that is not a folder, and a game id too large",
         R"({"ftpUrl": "http://up.example/gif/", "moreGameId": 2147483648})", {},
         {"", "", "", "", noUpload.timeout, "", "", std::nullopt}, {"ftpUrl", "moreGameId"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env{c.env};
        host::LogCapture cap;
        ServiceSettings got = LoadServiceSettings(ConfigDir("upload-settings-" + std::to_string(n++), c.file), "",
                                                  env.Lookup());
        EXPECT_EQ(got.upload.ftpUrl, c.want.ftpUrl);
        EXPECT_EQ(got.upload.ftpUser, c.want.ftpUser);
        EXPECT_EQ(got.upload.ftpPassword, c.want.ftpPassword);
        EXPECT_EQ(got.upload.imageUrl, c.want.imageUrl);
        EXPECT_DOUBLE_EQ(got.upload.timeout, c.want.uploadTimeout);
        EXPECT_EQ(got.moreGame.moreGameUrl, c.want.moreGameUrl);
        EXPECT_EQ(got.moreGame.publisherUrl, c.want.publisherUrl);
        EXPECT_EQ(got.moreGame.gameId, c.want.gameId);
        for (const std::string& name : c.logged) EXPECT_TRUE(cap.Contains(name + " takes")) << name << "\n" << cap.Text();
        for (const char* secret : {"Pw-", "inTheUrl"}) EXPECT_FALSE(cap.Contains(secret)) << cap.Text();
    }
}

}  // namespace
}  // namespace plimo
