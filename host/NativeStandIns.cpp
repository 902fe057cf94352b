// Desktop stand-ins for the phone services the game calls natively. They
// answer as the phone would and leave a log line, so a session's calls can be
// followed.

#include "host/Browser.h"
#include "host/Log.h"
#include "host/Native.h"

namespace host {
namespace {

constexpr const char* VIBRATION_EFFECT = "android.os.VibrationEffect";

// Carries a length in milliseconds from createOneShot to Vibrator's vibrate, which recognises it
// by its C++ type. It answers no method calls itself.
class Effect : public NativeObject {
public:
    explicit Effect(int64_t ms) : ms(ms) {}
    int64_t ms;
    std::string ClassPath() const override { return VIBRATION_EFFECT; }
    NativeValue Call(const std::string& m, const NativeArgs&) override {
        Log("Native: ", VIBRATION_EFFECT, " has no method ", m, ".");
        return {};
    }
};

// Keeps a reference to the caller's record, so that record must outlive this object and whatever
// still holds it.
class Vibrator : public NativeObject {
public:
    Vibrator(NativeRecord& r, std::function<void(int64_t)> rumble) : record_(r), rumble_(std::move(rumble)) {}
    std::string ClassPath() const override { return "android.os.Vibrator"; }
    NativeValue Call(const std::string& m, const NativeArgs& args) override {
        if (m == "vibrate" && !args.empty()) {
            int64_t ms = 0;
            // The length comes either wrapped in an Effect or as a plain number. The cast gives
            // null for any other object, and the argument is then read as a number.
            if (auto e = std::dynamic_pointer_cast<Effect>(AsObject(args[0]))) ms = e->ms;
            else ms = AsInt(args[0]);
            // Lengths from 1 to 10000 ms pass; 0 and 10001 are refused before the record changes,
            // so it counts accepted vibrations only.
            if (ms <= 0 || ms > 10000) {
                Log("Vibrate: refused a length of ", ms, " ms.");
                return {};
            }
            ++record_.vibrations;
            record_.lastVibrationMs = ms;
            Log("Vibrate ", ms, " ms");
            // The callback is optional: calling an empty std::function would throw.
            if (rumble_) rumble_(ms);
            return {};
        }
        if (m == "hasVibrator") return true;
        if (m == "hasAmplitudeControl") return false;
        if (m == "cancel") return {};
        Log("Native: android.os.Vibrator has no method ", m, ".");
        return {};
    }

private:
    NativeRecord& record_;
    std::function<void(int64_t)> rumble_;
};

class Activity : public NativeObject {
public:
    explicit Activity(std::shared_ptr<NativeObject> vibrator) : vibrator_(std::move(vibrator)) {}
    std::string ClassPath() const override { return "plimo.HostActivity"; }
    NativeValue Call(const std::string& m, const NativeArgs& args) override {
        if (m == "getSystemService" && !args.empty() && AsString(args[0]) == "vibrator") return vibrator_;
        Log("Native: the activity has no answer to ", m, ".");
        return {};
    }

private:
    std::shared_ptr<NativeObject> vibrator_;
};

}  // namespace

void InstallStorePageStandIn(Native& n, const std::string& sdkClass) {
    // The handler holds Native by reference and uses it when called, so it must not run after that
    // Native is gone.
    n.RegisterStatic(sdkClass, "toolAppraise", [&n](const NativeArgs& a) -> NativeValue {
        // Needs exactly four values, each a text: one number among them clears the flag, and so
        // does a count of three or five.
        bool strings = a.size() == 4;
        for (const NativeValue& v : a) strings = strings && std::holds_alternative<std::string>(v);
        if (!strings) {
            Log("Store page: toolAppraise takes four texts (package, address, object, receiver), got ", a.size(),
                " values; nothing opened.");
            return {};
        }
        const std::string package = AsString(a[0]), url = AsString(a[1]), object = AsString(a[2]),
                          receiver = AsString(a[3]);
        // A desktop has no store application: the package only says which
        // store the phone would have opened.
        Log("Store page: asked for ", package, "'s page.");
        if (!OpenInBrowser(url)) {
            Log("Store page: not opened; nothing is reported back.");
            return {};
        }
        // Reached only when the browser call succeeded, so a failed opening sends the receiver no
        // message.
        n.SendMessage(object, receiver, "");
        return {};
    });
}

// The calls chain: currentActivity gives the Activity, getSystemService("vibrator") the Vibrator,
// createOneShot an Effect. With a length of 50, vibrate then records 50 and calls rumble(50).
void InstallDesktopStandIns(Native& n, NativeRecord& record, std::function<void(int64_t)> rumble) {
    auto vibrator = std::make_shared<Vibrator>(record, std::move(rumble));
    n.SetStaticField("plimo.HostActivity", "currentActivity", std::make_shared<Activity>(vibrator));
    // VibrationEffect arrived with API level 26, so a caller that checks the level first finds it
    // available.
    n.SetStaticField("android.os.Build$VERSION", "SDK_INT", int64_t{26});
    n.SetStaticField(VIBRATION_EFFECT, "DEFAULT_AMPLITUDE", int64_t{-1});
    n.RegisterStatic(VIBRATION_EFFECT, "createOneShot", [](const NativeArgs& a) -> NativeValue {
        // Only the length is kept; further arguments such as the amplitude are dropped. Without
        // arguments the length is 0, which vibrate refuses.
        return std::make_shared<Effect>(a.empty() ? 0 : AsInt(a[0]));
    });
}

}  // namespace host
