// Arbitrary bytes as the configuration service's answer into the reader
// that fills the configuration's cache (VoskSDK::ReadDocument,
// services/VoskSDK.cpp), which reads the document as it is parsed rather
// than building its tree. What it keeps must be what the whole tree says:
// the answer is taken exactly when the tree is an object whose last "errno"
// is the integer 100 and whose last "info" is an object; then the cache
// holds each of the info's strings as they are and each number in its
// decimal form, under its last name, and nothing else; getConfigJson gives
// the same back. A refusal leaves the cache empty and says why in one line.
// fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "services/VoskSDK.h"

namespace {

using nlohmann::json;

// What the tree says the cache must hold, or false when the answer carries no configuration.
bool Expected(const std::string& body, std::map<std::string, std::string>& out) {
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto e = doc.find("errno");
    if (e == doc.end() || !e->is_number_integer()) return false;
    if (e->is_number_unsigned() ? e->get<uint64_t>() != 100 : e->get<int64_t>() != 100) return false;
    auto info = doc.find("info");
    if (info == doc.end() || !info->is_object()) return false;
    for (const auto& m : info->items()) {
        const json& v = m.value();
        if (v.is_string()) out[m.key()] = v.get<std::string>();
        else if (v.is_number_unsigned()) out[m.key()] = std::to_string(v.get<uint64_t>());
        else if (v.is_number_integer()) out[m.key()] = std::to_string(v.get<int64_t>());
        else if (v.is_number_float()) out[m.key()] = json(v.get<double>()).dump();
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::SetLogQuiet(true);
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> want;
    const bool taken = Expected(body, want);

    plimo::VoskSDK vosk(nullptr, plimo::VoskSettings{});
    host::LogCapture log;
    const bool read = vosk.ReadDocument(body);
    if (read != taken) std::abort();
    if (read != vosk.Fetched()) std::abort();
    if (!read) {
        if (vosk.CachedKeys() != 0) std::abort();
        // One line, with a reason.
        const std::string& t = log.Text();
        if (t.rfind("Remote configuration: ", 0) != 0 || t.find('\n') != t.size() - 1) std::abort();
        if (t.find("()") != std::string::npos || t.find("( ") != std::string::npos) std::abort();
        return 0;
    }
    if (vosk.CachedKeys() != want.size()) std::abort();
    for (const auto& kv : want)
        if (vosk.getConfigJsonData(kv.first) != kv.second) std::abort();
    json all = json::parse(vosk.getConfigJson(), nullptr, false);
    if (all.is_discarded() || all != json(want)) std::abort();
    return 0;
}
