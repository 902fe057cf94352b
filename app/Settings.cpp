/*
 * Builds one ServiceSettings by turning every source's values into text and passing them through
 * Apply, which checks each value and stores it only if it passes. Nothing ranks the sources
 * explicitly: a later Apply call overwrites an earlier one, so the order of the calls in
 * LoadServiceSettings is the precedence. The NAMES and ENV tables drive both the file and the
 * environment pass. No state is kept between loads.
 */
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

bool IsFtpFolderUrl(const std::string& url) {
    const std::string scheme = "ftp://";
    if (url.rfind(scheme, 0) != 0 || url.size() <= scheme.size() + 1 || url.back() != '/') return false;
    // The bytes are read as unsigned because, where char is signed, UTF-8 bytes would be negative
    // and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    std::string authority = url.substr(scheme.size());
    authority = authority.substr(0, authority.find('/'));
    // A login belongs in the user and password settings, which stay out of
    // the log; an address may be logged.
    return !authority.empty() && authority.front() != ':' && authority.find('@') == std::string::npos;
}

namespace {

// Text a login may hold: no line break (it would end an FTP command early)
// nor any other control character.
bool IsLoginText(const std::string& v) {
    if (v.empty()) return false;
    // Unlike the address checks, this one lets a space through.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool IsBaseUrl(const std::string& v) {
    // IsServiceUrl must come first: it rejects empty text, on which back() would be undefined.
    if (!IsServiceUrl(v) || v.back() == '/') return false;
    for (unsigned char c : v)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// Each setting takes text; `where` names the source for the log line. The
// address's value is never logged whole: a service address may carry a token.
void Apply(ServiceSettings& all, const std::string& name, const std::string& value, const std::string& where) {
    // Logs what the setting accepts, never the value itself. It returns void, so a branch can
    // report and leave Apply in one statement.
    auto bad = [&](const char* takes) {
        host::Log("Settings: ", where, " ", name, " takes ", takes, "; ignored.");
    };
    VoskSettings& s = all.remote;
    UploaderSettings& up = all.upload;
    MoreGameSettings& more = all.moreGame;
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
        // Parsing into a local keeps the stored time-out intact when the text is rejected.
        if (!ParseNumber(value, MIN_NET_TIMEOUT, MAX_NET_TIMEOUT, v)) return bad("seconds from 0.05 to 300");
        (name == "timeout" ? s.timeout : s.connectTimeout) = v;
        // The connect time-out is shared with the uploader, while "timeout" reaches only the
        // remote service and "uploadTimeout" only the uploader.
        if (name == "connectTimeout") up.connectTimeout = v;
    } else if (name == "ftpUrl") {
        if (IsFtpFolderUrl(value)) up.ftpUrl = value;
        else bad("an ftp://host:port/ address ending in a slash, without a login in it");
    } else if (name == "ftpUser" || name == "ftpPassword") {
        // Neither is ever repeated in the log, a bad one included.
        if (IsLoginText(value)) (name == "ftpUser" ? up.ftpUser : up.ftpPassword) = value;
        else bad("a text without control characters, not an empty one");
    } else if (name == "imageUrl" || name == "moreGameUrl") {
        if (IsBaseUrl(value)) (name == "imageUrl" ? up.imageUrl : more.moreGameUrl) = value;
        else bad("an http:// or https:// address without a trailing slash");
    } else if (name == "publisherUrl") {
        if (IsServiceUrl(value)) more.publisherUrl = value;
        else bad("an http:// or https:// address");
    } else if (name == "uploadTimeout") {
        double v = 0;
        if (!ParseNumber(value, MIN_NET_TIMEOUT, MAX_NET_TIMEOUT, v)) return bad("seconds from 0.05 to 300");
        up.timeout = v;
    } else if (name == "moreGameId") {
        int64_t v = 0;
        // The range check makes the narrowing to int32_t below lossless.
        if (!ParseWhole(value, 0, INT32_MAX, v)) return bad("a whole number from 0 to 2147483647");
        more.gameId = static_cast<int32_t>(v);
    }
}

// Entry i here pairs with entry i of ENV, so a new setting needs the same position in both, plus a
// branch in Apply.
constexpr const char* NAMES[] = {"configUrl",   "gameId",        "channel",     "connectTimeout", "timeout",
                                 "ftpUrl",      "ftpUser",       "ftpPassword", "imageUrl",       "uploadTimeout",
                                 "moreGameUrl", "publisherUrl",  "moreGameId"};
constexpr const char* ENV[] = {"PLIMO_CONFIG_URL",    "PLIMO_GAME_ID",       "PLIMO_CHANNEL",
                               "PLIMO_CONNECT_TIMEOUT", "PLIMO_TIMEOUT",     "PLIMO_FTP_URL",
                               "PLIMO_FTP_USER",      "PLIMO_FTP_PASSWORD",  "PLIMO_IMAGE_URL",
                               "PLIMO_UPLOAD_TIMEOUT", "PLIMO_MORE_GAME_URL", "PLIMO_PUBLISHER_URL",
                               "PLIMO_MORE_GAME_ID"};
// Compares the lengths only; the order has to be kept by hand.
static_assert(std::size(NAMES) == std::size(ENV));

}  // namespace

VoskSettings LoadRemoteSettings(const std::string& configDir, const std::string& commandLineUrl,
                                const EnvLookup& env) {
    // The whole load runs, so log lines about the other settings appear here too.
    return LoadServiceSettings(configDir, commandLineUrl, env).remote;
}

ServiceSettings LoadServiceSettings(const std::string& configDir, const std::string& commandLineUrl,
                                    const EnvLookup& env) {
    ServiceSettings s;
    std::string path = configDir + "/settings.json";
    std::error_code ec;
    // A missing file is normal and passes silently. An empty directory is skipped, as the path
    // would otherwise be "/settings.json" at the root.
    if (!configDir.empty() && std::filesystem::exists(path, ec)) {
        std::string text;
        // With exceptions off, broken JSON yields a discarded value and an unreadable file a null
        // one; neither is an object, so both end in the log line below.
        auto doc = host::ReadFile(path, text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            host::Log("Settings: '", path, "' is not a JSON object; using none of it.");
        } else {
            for (const char* name : NAMES) {
                auto it = doc.find(name);
                if (it == doc.end()) continue;
                // A string is taken without its JSON quotes and a number as its JSON text, so 1234
                // and "1234" give the same result.
                if (it->is_string()) Apply(s, name, it->get<std::string>(), "'" + path + "'");
                else if (it->is_number()) Apply(s, name, it->dump(), "'" + path + "'");
                else host::Log("Settings: '", path, "' ", name, " is ", it->type_name(), "; ignored.");
            }
        }
    }
    // The lookup may be an empty function, which skips this pass. A variable set to empty text
    // counts as unset and leaves the file's value standing.
    if (env)
        for (size_t i = 0; i < std::size(NAMES); ++i)
            if (const char* v = env(ENV[i]); v && *v) Apply(s, NAMES[i], v, ENV[i]);
    if (!commandLineUrl.empty()) Apply(s, "configUrl", commandLineUrl, "--config-url");
    return s;
}

}  // namespace plimo
