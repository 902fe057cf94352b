#include "app/Settings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace plimo {

bool IsServiceUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (url.rfind(s, 0) == 0 && url.size() > s.size() && url[s.size()] != '/') return true;
    }
    return false;
}

namespace {

// Each setting takes text; `where` names the source for the log line. The
// address's value is never logged whole: a service address may carry a token.
void Apply(VoskSettings& s, const std::string& name, const std::string& value, const std::string& where) {
    auto bad = [&](const char* takes) {
        host::Log("Settings: ", where, " ", name, " takes ", takes, "; ignored.");
    };
    if (name == "configUrl") {
        if (IsServiceUrl(value)) s.configUrl = value;
        else bad("an http:// or https:// address");
    } else if (name == "gameId") {
        if (!value.empty()) {
            s.gameId = value;
            s.gameIdSet = true;
        } else {
            bad("a game id, not an empty one");
        }
    } else if (name == "channel") {
        if (auto c = ParseAndroidChannel(value)) {
            s.channel = *c;
            s.channelSet = true;
        } else {
            bad("TapTap, HaoYou, Migumigu, C4399, HeMa or OPPO");
        }
    } else if (name == "connectTimeout" || name == "timeout") {
        double v = 0;
        if (!ParseNumber(value, MIN_NET_TIMEOUT, MAX_NET_TIMEOUT, v)) return bad("seconds from 0.05 to 300");
        (name == "timeout" ? s.timeout : s.connectTimeout) = v;
    }
}

constexpr const char* NAMES[] = {"configUrl", "gameId", "channel", "connectTimeout", "timeout"};
constexpr const char* ENV[] = {"PLIMO_CONFIG_URL", "PLIMO_GAME_ID", "PLIMO_CHANNEL", "PLIMO_CONNECT_TIMEOUT",
                               "PLIMO_TIMEOUT"};

}  // namespace

VoskSettings LoadRemoteSettings(const std::string& configDir, const std::string& commandLineUrl,
                                const EnvLookup& env) {
    VoskSettings s;
    std::string path = configDir + "/settings.json";
    std::error_code ec;
    if (!configDir.empty() && std::filesystem::exists(path, ec)) {
        std::string text;
        auto doc = host::ReadFile(path, text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            host::Log("Settings: '", path, "' is not a JSON object; using none of it.");
        } else {
            for (const char* name : NAMES) {
                auto it = doc.find(name);
                if (it == doc.end()) continue;
                if (it->is_string()) Apply(s, name, it->get<std::string>(), "'" + path + "'");
                else if (it->is_number()) Apply(s, name, it->dump(), "'" + path + "'");
                else host::Log("Settings: '", path, "' ", name, " is ", it->type_name(), "; ignored.");
            }
        }
    }
    if (env)
        for (size_t i = 0; i < std::size(NAMES); ++i)
            if (const char* v = env(ENV[i]); v && *v) Apply(s, NAMES[i], v, ENV[i]);
    if (!commandLineUrl.empty()) Apply(s, "configUrl", commandLineUrl, "--config-url");
    return s;
}

}  // namespace plimo
