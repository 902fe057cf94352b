#include "services/SDKManager.h"

#include "host/Log.h"
#include "services/AnalyticsModify.h"
#include "services/VoskSDK.h"

namespace plimo {

SDKManager::SDKManager(VoskSDK& vosk, AnalyticsModify* analytics) : vosk_(vosk), analytics_(analytics) {
    listener_ = vosk_.OnJsonComplete.Add([this] { OnConfiguration(); });
}

SDKManager::~SDKManager() { vosk_.OnJsonComplete.Remove(listener_); }

void SDKManager::OnConfiguration() {
    // "isDebug" is read as VoskSDK reads every number: decimal digits and
    // nothing else ("1", and "01" too, are on; "1.0", " 1", "true" are not).
    // It starts the console once a process, as the phone's debug panel is
    // started once: a tester who closed it keeps it closed through the
    // fetches at each return to the foreground, and a document without the
    // key leaves it as it is.
    if (consoleStarted_ || !vosk_.IsDebug()) return;
    consoleStarted_ = true;
    host::Log("Debug console: switched on by the configuration (\"isDebug\" is 1).");
    if (startConsole) startConsole();
}

void SDKManager::LogEvent(const std::string& key) {
    if (analytics_) analytics_->LogKey(key);
}

}  // namespace plimo
