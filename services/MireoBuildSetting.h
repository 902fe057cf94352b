#pragma once
// Which game and which distribution channel this build is for, and the two
// switches a channel may turn off: a data asset of the build, read once at
// start-up from content/config/AndroidBuild.json. The settings (app/Settings)
// may name another game id or channel for a session; the asset is what ships.

#include <string>

#include "services/VoskSDK.h"

namespace plimo {

struct MireoBuildSetting {
    static constexpr const char* ASSET_NAME = "AndroidBuild";

    std::string gameId;                                // the publisher's id of this game
    AndroidChannel androidChannel = AndroidChannel::TapTap;
    bool isShowRate = true;                            // the rating prompt may appear
    bool isShowSplash = false;                         // this build may show a splash ad at all

    // Copies the four fields.
    static void Clone(const MireoBuildSetting& oriData, MireoBuildSetting& newData) { newData = oriData; }

    // Reads the asset. A missing or damaged file, or a field of the wrong
    // kind, is logged by name; what could not be read keeps the new asset's
    // default (an empty game id becomes "plimo", the game's own name).
    static MireoBuildSetting Load(const std::string& path);
    // The same from the text of the asset; `where` names it in log lines.
    static MireoBuildSetting Parse(const std::string& text, const std::string& where);
};

}  // namespace plimo
