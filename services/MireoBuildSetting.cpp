/*
 * Turns JSON text into build settings. Load reads the file and passes its text on to Parse, which
 * starts from the defaults and overwrites a field only when its value fits.
 */
#include "services/MireoBuildSetting.h"

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/Paths.h"

namespace plimo {

MireoBuildSetting MireoBuildSetting::Load(const std::string& path) {
    std::string text;
    if (!host::ReadFile(path, text)) {
        host::Log("Build setting: '", path, "' cannot be read; this build uses the defaults.");
        // An empty object has no fields, so each default stands without a further log line.
        return Parse("{}", path);
    }
    return Parse(text, path);
}

MireoBuildSetting MireoBuildSetting::Parse(const std::string& text, const std::string& where) {
    using nlohmann::json;
    MireoBuildSetting s;
    // With false, malformed text gives a discarded value instead of an exception.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        host::Log("Build setting: '", where, "' is not a JSON object; this build uses the defaults.");
        doc = json::object();
    }
    auto bad = [&](const char* field, const char* takes) {
        host::Log("Build setting: '", where, "' ", field, " takes ", takes, "; the default is kept.");
    };
    // An absent field keeps its default silently; only an unfit value is logged.
    if (auto it = doc.find("gameId"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) s.gameId = it->get<std::string>();
        else bad("gameId", "a text that is not empty");
    }
    if (auto it = doc.find("androidChannel"); it != doc.end()) {
        std::optional<AndroidChannel> c;
        if (it->is_string()) c = ParseAndroidChannel(it->get<std::string>());
        else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 5)
            c = static_cast<AndroidChannel>(it->get<int>());
        if (c) s.androidChannel = *c;
        else bad("androidChannel", "TapTap, HaoYou, Migumigu, C4399, HeMa or OPPO (or 0 to 5)");
    }
    for (auto [field, target] : {std::pair{"isShowRate", &s.isShowRate}, std::pair{"isShowSplash", &s.isShowSplash}}) {
        auto it = doc.find(field);
        if (it == doc.end()) continue;
        if (it->is_boolean()) *target = it->get<bool>();
        else bad(field, "true or false");
    }
    // The id is still empty here if the field was absent or refused.
    if (s.gameId.empty()) s.gameId = "plimo";
    return s;
}

}  // namespace plimo
