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

    // Messages from native code to a scene object, delivered on the main
    // thread at the start of a frame (thread-safe to send).
    using Deliver = std::function<void(const std::string& object, const std::string& method, const std::string& msg)>;
    void SetDelivery(Deliver d) { deliver_ = std::move(d); }
    void SendMessage(const std::string& object, const std::string& method, const std::string& message);
    std::function<void(std::function<void()>)> post;  // the engine's main-thread queue

private:
    std::map<std::string, Factory> classes_;
    std::map<std::string, StaticMethod> statics_;
    std::map<std::string, NativeValue> fields_;
    Deliver deliver_;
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

}  // namespace host
