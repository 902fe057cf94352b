#include "services/AnalyticsModify.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/Log.h"
#include "host/Paths.h"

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

void AnalyticsModify::Failed(const std::string& why) {
    pending_.clear();
    tailChecked_ = false;  // whatever stands there is looked at again next time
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

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Where the file's last line feed ends, reading back from its end: what
// follows it is a line that was never finished.
off_t WholeLinesEnd(int fd, off_t size) {
    char block[4096];
    off_t end = size;
    while (end > 0) {
        off_t from = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        ssize_t got = ::pread(fd, block, static_cast<size_t>(end - from), from);
        if (got <= 0) return -1;
        for (ssize_t k = got; k-- > 0;)
            if (block[k] == '\n') return from + k + 1;
        end = from;
    }
    return 0;
}

}  // namespace

int AnalyticsModify::Open(std::string& why) {
    // As the save opens its files: never through a link, which would have
    // the events appended to whatever file it names, and without blocking on
    // a pipe left under the name. Only a file of its own is written: one
    // with other names (hard links) is someone else's file too.
    int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "'" + path_ + "' is a symbolic link; events are written only to a file of the game's own"
                             : "cannot open '" + path_ + "' (" + std::strerror(errno) + ")";
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        why = "cannot look at '" + path_ + "' (" + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        why = std::string(host::FileKind(st.st_mode)) + " stands at '" + path_ + "', not a file";
    } else if (st.st_nlink > 1) {
        why = "'" + path_ + "' has other names (hard links); events are written only to a file of the game's own";
    }
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    fileBytes_ = static_cast<size_t>(st.st_size);
    if (!tailChecked_) {
        // A write cut short in an earlier run (a full disk, the power gone)
        // left a line without its end; the next line would be glued onto
        // it, and both lost to a reader. It is dropped, so every line of the
        // file is whole.
        off_t keep = fileBytes_ > 0 ? WholeLinesEnd(fd, st.st_size) : 0;
        if (keep >= 0 && keep < st.st_size) {
            if (::ftruncate(fd, keep) == 0) {
                host::Log("Analytics: '", path_, "' ended in a line cut short (", st.st_size - keep,
                          " bytes); it is dropped.");
                fileBytes_ = static_cast<size_t>(keep);
            } else {
                why = "cannot drop the line cut short at the end of '" + path_ + "' (" + std::strerror(errno) + ")";
                ::close(fd);
                return -1;
            }
        }
        tailChecked_ = true;
    }
    return fd;
}

void AnalyticsModify::Flush() {
    if (path_.empty() || pending_.empty()) return;
    size_t i = 0;
    while (i < pending_.size()) {
        std::string why;
        int fd = Open(why);
        if (fd < 0) {
            Failed(why);
            return;
        }
        if (fileBytes_ > 0 && fileBytes_ + pending_[i].size() + 1 > maxBytes_) {
            ::close(fd);
            if (!Rotate(why)) {
                Failed(why);
                return;
            }
            continue;  // the next lines start the new file
        }
        // Every line that fits before the next rotation goes in one append.
        std::string chunk;
        size_t bytes = fileBytes_;
        while (i < pending_.size() && (bytes == 0 || bytes + pending_[i].size() + 1 <= maxBytes_)) {
            chunk += pending_[i];
            chunk += '\n';
            bytes += pending_[i].size() + 1;
            ++i;
        }
        size_t lines = 0;
        for (char ch : chunk) lines += ch == '\n';
        bool ok = WriteAll(fd, chunk.data(), chunk.size());
        int err = ok ? 0 : errno;
        if (!ok) {
            // What got in of an append cut short (a full disk) is taken back:
            // the file ends with a whole line as before.
            if (::ftruncate(fd, static_cast<off_t>(fileBytes_)) != 0) tailChecked_ = false;
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            Failed("cannot write '" + path_ + "' (" + std::strerror(err ? err : EIO) + ")");
            return;
        }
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
