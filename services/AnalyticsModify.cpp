/*
 * Turns the game's events and keys into single JSON lines and appends them to a file of limited
 * size. LogEvent and LogKey both end in Write, which refuses what cannot be a line, counts the
 * rest and queues it in pending_. Flush then empties that queue into the file, calling Rotate when
 * the next line would not fit and Failed when the disk refuses. The file's size is tracked in
 * fileBytes_, which is trusted only while sizeKnown_ is set. The SDK start-ups at the end only
 * leave log lines.
 */
#include "services/AnalyticsModify.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

#include "host/Log.h"

namespace plimo {

using nlohmann::json;

// No default case: a number cast from outside the enumeration falls through to the empty view,
// which both LogEvent overloads test to refuse the event.
std::string_view Name(LogEventCategory c) {
    switch (c) {
        case LogEventCategory::UI: return "UI";
        case LogEventCategory::ADS: return "ADS";
        case LogEventCategory::STAGE: return "STAGE";
        case LogEventCategory::ENDLESS: return "ENDLESS";
    }
    return {};
}

// Pads to two digits, so 7 gives "Btn_SKIN_Select_07"; a larger number keeps all its digits, 123
// giving "Btn_SKIN_Select_123".
std::string AnalyticsKey::SkinSelect(int skin) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", skin);
    return std::string("Btn_SKIN_Select_") + digits;
}

namespace {

// The wall clock in UTC to the millisecond: lines of several sessions sort by it.
std::string Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // Only the part below a second: a count of 5123 ms leaves 123, printed after the seconds that
    // gmtime_r breaks down.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[96];
    // tm counts years from 1900 and months from 0, hence the two corrections.
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return out;
}

// Searches arrays and objects to any depth, so one infinite number deep inside makes the whole
// value unfit. Integers, strings, booleans and null pass, as do empty containers.
bool Finite(const json& v) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_structured())
        for (const auto& e : v)
            if (!Finite(e)) return false;
    return true;
}

// Why `v` cannot go into a line, or empty. A non-finite number would be
// written as null, silently another value; text that is not UTF-8 cannot be
// written at all.
std::string Unwritable(const json& v) {
    if (!Finite(v)) return "is not a finite number";
    // A trial run of the real serialisation: dump throws on invalid UTF-8 under its default error
    // handling, and catching it here keeps the exception out of the game.
    try {
        (void)v.dump();
    } catch (const json::exception&) {
        return "is not UTF-8 text";
    }
    return {};
}

}  // namespace

AnalyticsModify::AnalyticsModify(std::string path, size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

AnalyticsModify::~AnalyticsModify() { Flush(); }

void AnalyticsModify::LogEvent(LogEventCategory category, const std::string& title) {
    std::string_view c = Name(category);
    if (c.empty()) {
        WarnOnce("category " + std::to_string(static_cast<int32_t>(category)) + " is none of UI, ADS, STAGE, ENDLESS");
        return;
    }
    Write(std::string(c) + "-" + title, nullptr, false);
}

void AnalyticsModify::LogEvent(LogEventCategory category, const std::string& title, const json& data) {
    std::string_view c = Name(category);
    if (c.empty()) {
        WarnOnce("category " + std::to_string(static_cast<int32_t>(category)) + " is none of UI, ADS, STAGE, ENDLESS");
        return;
    }
    std::string name = std::string(c) + "-" + title;
    // Null means an event without data and is no mistake, so it raises no warning, unlike an array
    // or a plain number below.
    if (data.is_null()) {
        Write(name, nullptr, false);
        return;
    }
    if (!data.is_object()) {
        WarnOnce("the data of " + name + " is not a dictionary; the event is kept without it");
        Write(name, nullptr, false);
        return;
    }
    // Parameters are copied one by one so that a bad one costs only itself. If none survives, the
    // line still carries an empty "data" object.
    json clean = json::object();
    for (const auto& item : data.items()) {
        std::string why = Unwritable(item.value());
        // The parameter's name is checked as well as its value, since it is written into the same
        // line and would make dump throw there.
        if (why.empty()) why = Unwritable(json(item.key()));
        if (why.empty()) clean[item.key()] = item.value();
        else WarnOnce("the parameter " + json(item.key()).dump(-1, ' ', false, json::error_handler_t::replace) +
                      " of " + name + " " + why + "; the event is kept without it");
    }
    Write(name, &clean, false);
}

void AnalyticsModify::LogKey(const std::string& key) { Write(key, nullptr, true); }

void AnalyticsModify::Write(const std::string& name, const json* data, bool isKey) {
    // Must come before the line is built: dump on such a name would throw out of the reporting
    // call.
    if (!Unwritable(json(name)).empty()) {
        WarnOnce("an event name is not UTF-8 text; it is not reported");
        return;
    }
    // Written by hand rather than as one object, whose members would come out
    // sorted: the time leads each line, so a person reads the file down its left edge.
    std::string text = "{\"time\":\"" + Now() + "\",\"" + (isKey ? "key" : "event") + "\":" + json(name).dump();
    if (data) text += ",\"data\":" + data->dump();
    text += "}";
    // Refused before the counters below, so an event that is too long changes neither Events() nor
    // LastEvent().
    if (text.size() > MAX_LINE_BYTES) {
        WarnOnce(name + " makes a line of " + std::to_string(text.size()) + " bytes, more than " +
                 std::to_string(MAX_LINE_BYTES) + "; it is not reported");
        return;
    }
    ++events_;
    last_ = name;
    // The debug log keeps its lines as before: a session can be followed there too.
    if (isKey) host::Log("Event: ", name);
    else host::Log("Analytics: ", name, data ? " " + data->dump() : std::string());
    if (path_.empty()) return;
    pending_.push_back(std::move(text));
    // The sixteenth kept line triggers the append, so pending_ stays below FLUSH_LINES between
    // calls.
    if (pending_.size() >= FLUSH_LINES) Flush();
}

void AnalyticsModify::WarnOnce(const std::string& what) {
    // A bounded set: a caller that gets something wrong in a loop with ever
    // new names still leaves the log readable.
    constexpr size_t MAX_WARNINGS = 64;
    if (warned_.count(what) || warned_.size() >= MAX_WARNINGS) return;
    warned_.insert(what);
    host::Log("Analytics: ", what, ".");
}

// Dropping the lines keeps memory bounded while the disk refuses. failing_ silences further
// messages until a Flush gets through to its end.
void AnalyticsModify::Failed(const std::string& why) {
    pending_.clear();
    sizeKnown_ = false;  // whatever stands there is looked at again next time
    if (failing_) return;
    failing_ = true;
    host::Log("数据上报失败: ", why, "; the game goes on and reports nothing until it can write again.");
}

bool AnalyticsModify::Rotate(std::string& why) {
    std::string old = path_ + ".1";
    // On POSIX systems rename replaces an existing ".1", so at most one older file is kept.
    if (std::rename(path_.c_str(), old.c_str()) != 0) {
        why = "cannot move '" + path_ + "' to '" + old + "' (" + std::strerror(errno) + ")";
        return false;
    }
    fileBytes_ = 0;
    return true;
}

void AnalyticsModify::Flush() {
    if (path_.empty() || pending_.empty()) return;
    // The size is read from disk once and then counted along in memory; after a failure it is read
    // anew.
    if (!sizeKnown_) {
        struct stat st{};
        if (::stat(path_.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                Failed("a folder or other non-file stands at '" + path_ + "'");
                return;
            }
            fileBytes_ = static_cast<size_t>(st.st_size);
        } else {
            fileBytes_ = 0;
        }
        sizeKnown_ = true;
    }
    size_t i = 0;
    while (i < pending_.size()) {
        // The 1 is the newline. With a bound of 100 and 90 bytes in the file, a 20-byte line would
        // make 111, so the file is rotated first. An empty file is not rotated.
        if (fileBytes_ > 0 && fileBytes_ + pending_[i].size() + 1 > maxBytes_) {
            std::string why;
            if (!Rotate(why)) {
                Failed(why);
                return;
            }
        }
        // Every line that fits before the next rotation goes in one append.
        std::string chunk;
        size_t bytes = fileBytes_;
        // bytes == 0 lets a line longer than the bound into an empty file; without it the outer
        // loop would never advance. With a bound of 100 and three 40-byte lines, two go in (82
        // bytes) and the third waits for the next round.
        while (i < pending_.size() && (bytes == 0 || bytes + pending_[i].size() + 1 <= maxBytes_)) {
            chunk += pending_[i];
            chunk += '\n';
            bytes += pending_[i].size() + 1;
            ++i;
        }
        size_t lines = 0;
        // JSON escapes line breaks inside strings, so each newline byte in the chunk ends exactly
        // one line.
        for (char ch : chunk) lines += ch == '\n';
        std::FILE* f = std::fopen(path_.c_str(), "ab");
        if (!f) {
            Failed("cannot open '" + path_ + "' (" + std::strerror(errno) + ")");
            return;
        }
        size_t put = std::fwrite(chunk.data(), 1, chunk.size(), f);
        int err = std::ferror(f) ? errno : 0;
        // Buffered bytes may reach the disk only at fclose, so its result counts as a write error
        // too; an earlier error is kept.
        if (std::fclose(f) != 0 && err == 0) err = errno;
        if (put != chunk.size() || err != 0) {
            Failed("cannot write '" + path_ + "' (" + std::strerror(err ? err : EIO) + ")");
            return;
        }
        // Updated only after a successful close, so fileBytes_ and written_ count whole chunks.
        fileBytes_ = bytes;
        written_ += static_cast<int>(lines);
    }
    pending_.clear();
    if (failing_) {
        failing_ = false;
        host::Log("Analytics: '", path_, "' is written again.");
    }
}

// A key of "0" counts as missing, just like an empty one.
void AnalyticsModify::InitUmeng(const std::string& appKey, const std::string& channel) {
    host::Log("Analytics: Umeng starts on the phone only (app key ", appKey == "0" || appKey.empty() ? "missing" : "given",
              ", channel ", channel, ").");
}

void AnalyticsModify::SetUmengLog(bool on) {
    host::Log("Analytics: Umeng's own log would be ", on ? "on" : "off", " on the phone.");
}

void AnalyticsModify::InitTT(const std::string& ttKey, const std::string& channel, const std::string& ttName) {
    host::Log("Analytics: TT starts on the phone only (key ", ttKey == "0" || ttKey.empty() ? "missing" : "given",
              ", channel ", channel, ", app name ", ttName, ").");
}

}  // namespace plimo
