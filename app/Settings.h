#pragma once
// The settings that are neither content nor progress: where the publisher's
// services are and who this build is for. Read, each later source over the
// earlier ones, from
//   1. settings.json in the user's config directory ($XDG_CONFIG_HOME/plimo):
//      {"configUrl": "http://...", "gameId": "...", "channel": "TapTap",
//       "connectTimeout": 5, "timeout": 10,
//       "ftpUrl": "ftp://host:21/gif/", "ftpUser": "...", "ftpPassword": "...",
//       "imageUrl": "https://images.example.com/gif", "uploadTimeout": 60,
//       "moreGameUrl": "https://promo.example.com", "publisherUrl": "https://...",
//       "moreGameId": 1234}
//   2. the environment: PLIMO_CONFIG_URL, PLIMO_GAME_ID, PLIMO_CHANNEL,
//      PLIMO_CONNECT_TIMEOUT, PLIMO_TIMEOUT, PLIMO_FTP_URL, PLIMO_FTP_USER,
//      PLIMO_FTP_PASSWORD, PLIMO_IMAGE_URL, PLIMO_UPLOAD_TIMEOUT,
//      PLIMO_MORE_GAME_URL, PLIMO_PUBLISHER_URL, PLIMO_MORE_GAME_ID
//   3. the command line: --config-url URL (the FTP password has no option:
//      a command line is visible to every user of the machine)
// A bad value is logged by name and the one before it kept; none of them is
// ever in the code, and with no address the game asks the network nothing.

#include <functional>
#include <string>

#include "services/MoreGameWebView.h"
#include "services/Uploader.h"
#include "services/VoskSDK.h"

namespace plimo {

// Seconds a time-out may be set to.
constexpr double MIN_NET_TIMEOUT = 0.05, MAX_NET_TIMEOUT = 300;

// Whether `url` is an http or https address with a host.
bool IsServiceUrl(const std::string& url);

// Whether `url` is an ftp address with a host, no login in it, ending in a slash.
bool IsFtpFolderUrl(const std::string& url);

struct ServiceSettings {
    VoskSettings remote;
    UploaderSettings upload;
    MoreGameSettings moreGame;
};

using EnvLookup = std::function<const char*(const char*)>;
ServiceSettings LoadServiceSettings(const std::string& configDir, const std::string& commandLineUrl,
                                    const EnvLookup& env);
// Only the configuration service's part.
VoskSettings LoadRemoteSettings(const std::string& configDir, const std::string& commandLineUrl,
                                const EnvLookup& env);

}  // namespace plimo
