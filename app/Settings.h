#pragma once
// The settings that are neither content nor progress: where the publisher's
// services are and who this build is for. Read, each later source over the
// earlier ones, from
//   1. settings.json in the user's config directory ($XDG_CONFIG_HOME/plimo):
//      {"configUrl": "http://...", "gameId": "...", "channel": "TapTap",
//       "connectTimeout": 5, "timeout": 10}
//   2. the environment: PLIMO_CONFIG_URL, PLIMO_GAME_ID, PLIMO_CHANNEL,
//      PLIMO_CONNECT_TIMEOUT, PLIMO_TIMEOUT
//   3. the command line: --config-url URL
// A bad value is logged by name and the one before it kept; none of them is
// ever in the code, and with no address the game asks the network nothing.

#include <functional>
#include <string>

#include "services/VoskSDK.h"

namespace plimo {

// Seconds a time-out may be set to.
constexpr double MIN_NET_TIMEOUT = 0.05, MAX_NET_TIMEOUT = 300;

// Whether `url` is an http or https address with a host.
bool IsServiceUrl(const std::string& url);

using EnvLookup = std::function<const char*(const char*)>;
VoskSettings LoadRemoteSettings(const std::string& configDir, const std::string& commandLineUrl,
                                const EnvLookup& env);

}  // namespace plimo
