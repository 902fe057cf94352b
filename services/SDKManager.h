#pragma once
// The game's front to the publisher's SDKs once the configuration is in: it
// starts the in-game debug console when the configuration asks for it
// ("isDebug" 1, for a build handed to testers) and is where the game reports
// its analytics keys. One per game, reached through the context's slots; main
// thread only.

#include <functional>
#include <string>

namespace plimo {

class AnalyticsModify;
class VoskSDK;

class SDKManager {
public:
    // Both must outlive it; `analytics` may be null (a smaller world: keys go
    // nowhere).
    SDKManager(VoskSDK& vosk, AnalyticsModify* analytics);
    ~SDKManager();
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // Shows the debug console; set by the composition root, which owns it.
    std::function<void()> startConsole;

    // An analytics key ("Open_PAUSE", "Btn_SKIN_Select_03" ...).
    void LogEvent(const std::string& key);

private:
    void OnConfiguration();
    VoskSDK& vosk_;
    AnalyticsModify* analytics_;
    int listener_ = 0;
    bool consoleStarted_ = false;
};

}  // namespace plimo
