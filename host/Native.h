#pragma once
// The phone's native side: objects made by class path, methods called by
// name with typed arguments, static fields, and string messages sent back to
// a named scene object. The desktop build answers every call with stand-ins
// of our own (NativeStandIns.cpp) that behave as the phone's services do.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace host {

class NativeObject;
using NativeValue = std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<NativeObject>>;
using NativeArgs = std::vector<NativeValue>;

class NativeObject {
public:
    virtual ~NativeObject() = default;
    virtual std::string ClassPath() const = 0;
    // Unknown methods answer nothing and log a line.
    virtual NativeValue Call(const std::string& method, const NativeArgs& args) = 0;
};

class Native {
public:
    using Factory = std::function<std::shared_ptr<NativeObject>(const NativeArgs&)>;
    using StaticMethod = std::function<NativeValue(const NativeArgs&)>;

    void RegisterClass(const std::string& classPath, Factory make);
    void RegisterStatic(const std::string& classPath, const std::string& method, StaticMethod fn);
    void SetStaticField(const std::string& classPath, const std::string& field, NativeValue v);

    std::shared_ptr<NativeObject> New(const std::string& classPath, const NativeArgs& args = {});
    NativeValue CallStatic(const std::string& classPath, const std::string& method, const NativeArgs& args = {});
    NativeValue GetStatic(const std::string& classPath, const std::string& field);

    // Messages from native code to a scene object, addressed by the object's
    // name and a method name, as the phone's native-to-game channel does.
    // SendMessage is thread-safe; the message is delivered on the main thread
    // at the start of a frame, between frames' work. A message for an object
    // or method nobody receives is dropped with a log line.
    using Receiver = std::function<void(const std::string& message)>;
    void Receive(const std::string& object, const std::string& method, Receiver fn);
    void StopReceiving(const std::string& object, const std::string& method);
    void SendMessage(const std::string& object, const std::string& method, const std::string& message);
    // Runs a message now, on the calling (main) thread: the driver's injected messages.
    bool Deliver(const std::string& object, const std::string& method, const std::string& message);
    std::function<void(std::function<void()>)> post;  // the engine's main-thread queue

    // Whether the device has a network, as the phone reports it. This machine
    // always has one unless a test or the driver switches it off; the ad
    // bridge and the configuration fetch ask it before they ask anything else.
    bool internetReachable = true;

private:
    std::map<std::string, Factory> classes_;
    std::map<std::string, StaticMethod> statics_;
    std::map<std::string, NativeValue> fields_;
    std::map<std::string, Receiver> receivers_;  // by "object#method"
};

// Helpers for stand-ins and callers.
int64_t AsInt(const NativeValue& v, int64_t fallback = 0);
std::string AsString(const NativeValue& v);
std::shared_ptr<NativeObject> AsObject(const NativeValue& v);

// What the desktop stand-ins did, for tests and the dump.
struct NativeRecord {
    int vibrations = 0;
    int64_t lastVibrationMs = 0;
};

// Installs the desktop stand-ins: the host activity, its vibrator service,
// android.os.VibrationEffect and android.os.Build$VERSION (API level 26).
// `rumble` is called with each vibration's length (the engine rumbles
// connected game controllers).
void InstallDesktopStandIns(Native& n, NativeRecord& record, std::function<void(int64_t ms)> rumble);

// The publisher's SDK's store-page call, `sdkClass`.toolAppraise(package,
// address, object, receiver), whose class path is the game's build setting.
// The phone opens the store's page for the game and, when the player comes
// back from it, sends an empty message to `object`.`receiver`. Here the
// address goes to the system browser (host/Browser: web addresses only) and
// the report follows once it has started; a refused address or a browser that
// cannot start reports nothing, as a store page that never opened would not.
void InstallStorePageStandIn(Native& n, const std::string& sdkClass);

}  // namespace host
