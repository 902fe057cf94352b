/*
 * Keeps name-keyed tables for calls into native code and for the string messages that come back.
 * Classes are found by name alone; static methods, static fields and receivers by two names joined
 * with '#', and registering a key again replaces its entry. A lookup that misses logs a line and
 * gives null or an empty value, which callers must expect. SendMessage hands its work to Deliver,
 * through `post` when that is set.
 */
#include "host/Native.h"

#include "host/Log.h"

namespace host {

void Native::RegisterClass(const std::string& c, Factory make) { classes_[c] = std::move(make); }
void Native::RegisterStatic(const std::string& c, const std::string& m, StaticMethod fn) { statics_[c + "#" + m] = std::move(fn); }
void Native::SetStaticField(const std::string& c, const std::string& f, NativeValue v) { fields_[c + "#" + f] = std::move(v); }

std::shared_ptr<NativeObject> Native::New(const std::string& c, const NativeArgs& args) {
    auto it = classes_.find(c);
    if (it == classes_.end()) {
        Log("Native: no class ", c, ".");
        return nullptr;
    }
    return it->second(args);
}

NativeValue Native::CallStatic(const std::string& c, const std::string& m, const NativeArgs& args) {
    auto it = statics_.find(c + "#" + m);
    if (it == statics_.end()) {
        Log("Native: no static method ", c, ".", m, ".");
        return {};
    }
    return it->second(args);
}

NativeValue Native::GetStatic(const std::string& c, const std::string& f) {
    auto it = fields_.find(c + "#" + f);
    if (it == fields_.end()) {
        Log("Native: no static field ", c, ".", f, ".");
        return {};
    }
    return it->second;
}

void Native::Receive(const std::string& object, const std::string& method, Receiver fn) {
    receivers_[object + "#" + method] = std::move(fn);
}

void Native::StopReceiving(const std::string& object, const std::string& method) {
    receivers_.erase(object + "#" + method);
}

bool Native::Deliver(const std::string& object, const std::string& method, const std::string& message) {
    auto it = receivers_.find(object + "#" + method);
    // An empty function counts as no receiver, since calling one would throw.
    if (it == receivers_.end() || !it->second) {
        Log("Native: message for '", object, "'.", method, " dropped: nothing receives it.");
        return false;
    }
    // A copy: the receiver may stop receiving while it runs.
    Receiver fn = it->second;
    fn(message);
    return true;
}

void Native::SendMessage(const std::string& object, const std::string& method, const std::string& message) {
    // The strings are captured by value because the queued call can outlive the caller's
    // arguments. The receiver is looked up only on delivery, so one removed in the meantime gets
    // nothing.
    auto deliver = [this, object, method, message] { Deliver(object, method, message); };
    if (post) post(deliver);
    else deliver();
}

int64_t AsInt(const NativeValue& v, int64_t fallback) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2. Strings are not parsed,
    // so "5" gives the fallback.
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return fallback;
}

std::string AsString(const NativeValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

std::shared_ptr<NativeObject> AsObject(const NativeValue& v) {
    if (auto* o = std::get_if<std::shared_ptr<NativeObject>>(&v)) return *o;
    return nullptr;
}

}  // namespace host
