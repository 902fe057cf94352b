#include "host/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/Log.h"
#include "host/Paths.h"

namespace host {
namespace {
// Stored type tags; they are part of the file, so never renumber them.
constexpr int TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2;
using Clock = std::chrono::steady_clock;

// SQLite's companions of the store: a rollback journal left by a crash must
// stay beside the store it belongs to, so that the next open can roll back.
constexpr const char* COMPANIONS[] = {"-journal", "-wal", "-shm"};

// What an SQLite failure means for the game: a lock is waited out, a store
// gone bad is made anew, and the rest is a disk that refuses the write.
enum class Fault { NONE, LOCKED, DAMAGED, REFUSED };

Fault FaultOf(int code) {
    switch (code & 0xff) {
        case SQLITE_OK: return Fault::NONE;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Fault::LOCKED;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Fault::DAMAGED;
        default: return Fault::REFUSED;
    }
}

WriteTrouble TroubleOf(int code, int sysErr) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return WriteTrouble::BUSY;
        case SQLITE_FULL: return WriteTrouble::FULL;
        case SQLITE_READONLY: return WriteTrouble::READ_ONLY;
        default: return sysErr ? TroubleOfErrno(sysErr) : WriteTrouble::OTHER;
    }
}

// "the disk is full (SQLITE_FULL: database or disk is full)".
std::string Describe(WriteTrouble t, const std::string& detail) {
    const char* what = "";
    switch (t) {
        case WriteTrouble::NONE: return detail;
        case WriteTrouble::BUSY: what = "another program holds it locked"; break;
        case WriteTrouble::FULL: what = "the disk is full"; break;
        case WriteTrouble::READ_ONLY: what = "its folder cannot be written"; break;
        case WriteTrouble::OTHER: what = "the disk refused the write"; break;
    }
    return detail.empty() ? std::string(what) : std::string(what) + " (" + detail + ")";
}

std::string SqliteDetail(sqlite3* db, int code) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys) s += std::string(": ") + std::strerror(sys);
    return s;
}

// SQLite reports a journal it could not create on a disk without a free
// inode as a file that cannot be opened, with whatever errno its retries
// left: the folder's free space says what really happened.
bool NoRoomIn(const std::string& folder) {
    struct statvfs v {};
    if (::statvfs(folder.c_str(), &v) != 0) return false;
    return v.f_bavail == 0 || (v.f_files > 0 && v.f_favail == 0);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }


// A whole store read from disk.
struct StoreRead {
    enum State { OK, MISSING, LOCKED, DAMAGED, UNREADABLE } state = MISSING;
    Prefs::Table values;
    long long generation = 0;
    std::string why;
};

bool ReadRows(sqlite3* db, Prefs::Table& out, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        switch (sqlite3_column_int(st, 1)) {
            case TYPE_INT: out[k] = sqlite3_column_int(st, 2); break;
            case TYPE_FLOAT: out[k] = static_cast<float>(sqlite3_column_double(st, 2)); break;
            case TYPE_STRING: {
                const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                out[k] = std::string(s ? s : "");
                break;
            }
            default: Log("Prefs: key '", k, "' has an unknown type and is ignored."); break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

// Reads the store at `path` whole, checking every page first: a damaged page
// the table's rows do not reach (the key index) would otherwise surface only
// at a later write. Opening it for writing lets SQLite roll back a journal a
// crash left; a file that cannot be opened so is read as it stands.
StoreRead ReadStore(const std::string& path, int busyMs) {
    StoreRead r;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.state = errno == ENOENT ? StoreRead::MISSING : StoreRead::UNREADABLE;
        r.why = std::strerror(errno);
        return r;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    auto fail = [&](int code) {
        switch (FaultOf(code)) {
            case Fault::LOCKED: r.state = StoreRead::LOCKED; break;
            case Fault::DAMAGED: r.state = StoreRead::DAMAGED; break;
            default: r.state = StoreRead::UNREADABLE; break;
        }
        r.why = SqliteDetail(db, code);
        r.values.clear();
        sqlite3_close(db);
        return r;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db, busyMs);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (verdict.empty() && line) verdict = line;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        r.state = StoreRead::DAMAGED;
        r.why = "damaged: " + verdict;
        sqlite3_close(db);
        return r;
    }
    bool hasTable = false;
    sqlite3_stmt* st2 = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st2, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    hasTable = sqlite3_step(st2) == SQLITE_ROW;
    sqlite3_finalize(st2);
    if (hasTable && !ReadRows(db, r.values, rc)) return fail(rc);
    sqlite3_stmt* ver = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &ver, nullptr) == SQLITE_OK) {
        if (sqlite3_step(ver) == SQLITE_ROW) r.generation = sqlite3_column_int64(ver, 0);
        sqlite3_finalize(ver);
    }
    sqlite3_close(db);
    r.state = StoreRead::OK;
    return r;
}

bool BindAndStep(sqlite3* db, const std::string& key, const Prefs::Value& v) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(st, 2, TYPE_INT);
        sqlite3_bind_int(st, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(st, 2, TYPE_FLOAT);
        sqlite3_bind_double(st, 3, *f);
    } else {
        sqlite3_bind_int(st, 2, TYPE_STRING);
        sqlite3_bind_text(st, 3, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool EraseKey(sqlite3* db, const std::string& key) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool SetGeneration(sqlite3* db, long long generation) {
    std::string sql = "PRAGMA user_version = " + std::to_string(generation);
    return Exec(db, sql.c_str());
}

constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
}  // namespace

const char* Name(WriteTrouble t) {
    switch (t) {
        case WriteTrouble::NONE: return "none";
        case WriteTrouble::BUSY: return "busy";
        case WriteTrouble::FULL: return "full";
        case WriteTrouble::READ_ONLY: return "readOnly";
        case WriteTrouble::OTHER: return "other";
    }
    return "other";
}

WriteTrouble TroubleOfErrno(int err) {
    switch (err) {
        case 0: return WriteTrouble::NONE;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return WriteTrouble::FULL;
        case EROFS:
        case EACCES:
        case EPERM:
        case ENOENT:
        case ENOTDIR:
        case EISDIR: return WriteTrouble::READ_ONLY;
        default: return WriteTrouble::OTHER;
    }
}

Prefs::Prefs(const std::string& path, const PrefsOptions& options) : path_(path), options_(options) {
    if (path.empty()) return;
    Load(options);
    writer_ = std::thread([this] { Run(); });
}

void Prefs::Load(const PrefsOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    const std::string bak = path_ + ".bak";
    // SQLite would read a pipe under one of these names forever, and a folder
    // makes every write fail: whatever is not a file is moved aside first.
    for (const std::string& name : {path_, path_ + COMPANIONS[0], path_ + COMPANIONS[1], path_ + COMPANIONS[2], bak,
                                    bak + ".tmp"}) {
        std::string kind = NotAFile(name);
        if (kind.empty()) continue;
        if (auto aside = MoveAside(name)) Log("Prefs: '", name, "' was ", kind, "; kept as '", *aside, "'.");
        else Log("Prefs: '", name, "' is ", kind, " and cannot be moved aside: ", std::strerror(errno));
    }
    ::unlink((bak + ".tmp").c_str());  // a backup cut short; the one before it stands

    StoreRead main = ReadStore(path_, options.startBusyMs);
    std::string aside;
    if (main.state == StoreRead::DAMAGED) {
        // A damaged store is moved aside with its journal, which belongs to
        // it, never over an earlier one.
        if (auto a = MoveAside(path_)) {
            for (const char* c : COMPANIONS) std::filesystem::rename(path_ + c, *a + c, ec);
            aside = "kept as '" + *a + "'";
        } else {
            aside = std::string("it cannot be moved aside (") + std::strerror(errno) + ")";
        }
    }
    StoreRead backup = ReadStore(bak, 0);
    const bool backupOk = backup.state == StoreRead::OK;
    auto fromBackup = [&] {
        mirror_ = std::move(backup.values);
        generation_ = backup.generation;
    };
    switch (main.state) {
        case StoreRead::OK:
            mirror_ = std::move(main.values);
            generation_ = main.generation;
            if (backupOk && backup.generation > main.generation) {
                // Written at a quit when the store itself could not be.
                Log("Prefs: '", bak, "' is newer than '", path_, "'; loaded it.");
                fromBackup();
                rewrite_ = true;
            } else if (!backupOk) {
                if (backup.state != StoreRead::MISSING)
                    Log("Prefs: the backup '", bak, "' could not be read (", backup.why, "); it is written anew.");
                backupStale_ = true;
            }
            break;
        case StoreRead::MISSING:
            if (backupOk) {
                Log("Prefs: '", path_, "' is missing; restored from its backup '", bak, "'.");
                fromBackup();
                rewrite_ = true;
            }
            break;
        case StoreRead::DAMAGED:
            if (backupOk) {
                Log("Prefs: '", path_, "' could not be read (", main.why, "); ", aside, "; restored from its backup '",
                    bak, "'.");
                fromBackup();
            } else {
                Log("Prefs: '", path_, "' could not be read (", main.why, "); ", aside, "; no backup to restore (",
                    backup.state == StoreRead::MISSING ? std::string("none was made") : backup.why,
                    "); starting with defaults.");
            }
            rewrite_ = true;
            break;
        case StoreRead::LOCKED:
        case StoreRead::UNREADABLE:
            // Never damage: the file stays as it is, and the writer reads it
            // once it can, before it writes anything there.
            lockedAtStart_ = true;
            Log("Prefs: '", path_, "' cannot be read now (",
                main.state == StoreRead::LOCKED ? std::string("another program holds it locked") : main.why,
                "); playing on with ", backupOk ? "its backup" : "the defaults",
                "; settings are written once it can be.");
            if (backupOk) fromBackup();
            break;
    }
    values_ = mirror_;
}

Prefs::~Prefs() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        held_ = false;
        for (Op& op : pending_) queued_.push_back(std::move(op));
        pending_.clear();
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    CloseStore();
}

void Prefs::TakeLateValues() const {
    if (!lateReady_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lk(mutex_);
    for (auto& kv : lateValues_)
        if (!writtenThisRun_.count(kv.first)) values_[kv.first] = kv.second;
    lateValues_.clear();
    lateReady_.store(false, std::memory_order_release);
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    TakeLateValues();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    TakeLateValues();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    TakeLateValues();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

bool Prefs::HasKey(const std::string& key) const {
    TakeLateValues();
    return values_.count(key) > 0;
}

void Prefs::SetInt(const std::string& key, int v) { Write(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { Write(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { Write(key, v); }

void Prefs::Write(const std::string& key, const Value& v) {
    TakeLateValues();
    values_[key] = v;
    if (path_.empty()) return;
    writtenThisRun_.insert(key);
    pending_.push_back({key, false, v});
}

void Prefs::DeleteKey(const std::string& key) {
    TakeLateValues();
    values_.erase(key);
    if (path_.empty()) return;
    writtenThisRun_.insert(key);
    pending_.push_back({key, true, 0});
}

void Prefs::Flush() {
    if (!held_) HandOver();
}

void Prefs::HoldCommits(bool hold) {
    held_ = hold;
    if (!hold) HandOver();
}

void Prefs::HandOver() {
    if (pending_.empty() || path_.empty()) return;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        for (Op& op : pending_) queued_.push_back(std::move(op));
        health_.pending += static_cast<int>(pending_.size());
    }
    pending_.clear();
    wake_.notify_all();
}

double Prefs::CommitMs() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return commitMs_;
}

PrefsHealth Prefs::Health() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return health_;
}

bool Prefs::Settle(double maxSeconds) const {
    if (path_.empty()) return true;
    std::unique_lock<std::mutex> lk(mutex_);
    auto idle = [this] { return !busyNow_ && queued_.empty() && (dirtyCount_ == 0 || waitingForRetry_); };
    settled_.wait_for(lk, std::chrono::duration<double>(maxSeconds), idle);
    return queued_.empty() && dirtyCount_ == 0 && !busyNow_;
}

void Prefs::RetryNow() {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        retryNow_ = true;
        waitingForRetry_ = false;  // a Settle after this waits for the attempt
    }
    wake_.notify_all();
}

// The writer: takes what was flushed into its mirror of the store, commits
// whatever is not on the disk yet in one transaction, and after a refusal
// waits (a lock briefly, a disk that refused longer) before trying again;
// new writes are tried at once. At quit it keeps at a locked store for a
// while, then leaves what it could not write in the backup.
void Prefs::Run() {
    std::unique_lock<std::mutex> lk(mutex_);
    Clock::time_point quitBy{};
    bool quitDeadlineSet = false;
    for (;;) {
        if (!queued_.empty()) {
            std::vector<Op> ops;
            ops.swap(queued_);
            for (Op& op : ops) {
                if (op.erase) mirror_.erase(op.key);
                else mirror_[op.key] = std::move(op.value);
                dirty_.insert(op.key);
                touchedKeys_.insert(op.key);
            }
            dirtyCount_ = static_cast<int>(dirty_.size());
        }
        const bool stopping = stop_;
        if (stopping && !quitDeadlineSet) {
            quitDeadlineSet = true;
            quitBy = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.quitSeconds));
        }
        const bool work = !dirty_.empty() || rewrite_ || backupStale_ || (lockedAtStart_ && !stopping);
        if (!work) {
            waitingForRetry_ = false;
            health_.pending = 0;
            settled_.notify_all();
            if (stopping) break;
            wake_.wait(lk, [this] { return stop_ || !queued_.empty() || retryNow_; });
            retryNow_ = false;
            continue;
        }
        busyNow_ = true;
        health_.writing = true;
        lk.unlock();
        bool ok = Attempt();
        lk.lock();
        busyNow_ = false;
        health_.writing = false;
        dirtyCount_ = static_cast<int>(dirty_.size());
        health_.pending = dirtyCount_ + static_cast<int>(queued_.size());
        if (ok) {
            waitingForRetry_ = false;
            continue;
        }
        const bool locked = health_.trouble == WriteTrouble::BUSY;
        if (stopping && (!locked || Clock::now() >= quitBy)) {
            lk.unlock();
            if (!dirty_.empty() || rewrite_) {
                // What a locked store could not take goes into the backup, a
                // newer copy than the store, which the next start loads.
                bool kept = locked && (generation_ += 1, WriteBackup());
                if (kept)
                    Log("Prefs: ", dirty_.size(), " settings could not be written to '", path_, "' (", health_.why,
                        "); kept in its backup for the next start.");
                else
                    Log("Prefs: ", dirty_.size(), " settings could not be written to '", path_, "' (", health_.why,
                        ") and are lost.");
            }
            lk.lock();
            break;
        }
        waitingForRetry_ = true;
        settled_.notify_all();
        double wait = locked ? std::max(0.02, options_.retrySeconds / 10) : options_.retrySeconds;
        if (stopping) wait = 0.05;
        wake_.wait_for(lk, std::chrono::duration<double>(wait), [this, stopping] { return retryNow_ || !queued_.empty() || (stop_ && !stopping); });
        retryNow_ = false;
    }
    waitingForRetry_ = false;
    settled_.notify_all();
}

bool Prefs::OpenStore() {
    if (db_) return true;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string detail = SqliteDetail(db_, rc);
        int sys = db_ ? sqlite3_system_errno(db_) : 0;
        sqlite3_close(db_);
        db_ = nullptr;
        WriteTrouble t = TroubleOf(rc, sys ? sys : errno);
        if (t != WriteTrouble::FULL && NoRoomIn(FolderOf(path_))) t = WriteTrouble::FULL;
        std::lock_guard<std::mutex> lk(mutex_);
        health_.trouble = t;
        health_.why = Describe(health_.trouble, detail);
        return false;
    }
    // The writer waits a moment for a lock, then gives the attempt up and
    // tries again later: it never holds anything up but itself.
    sqlite3_busy_timeout(db_, 20);
    return true;
}

void Prefs::CloseStore() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::Attempt() {
    const WriteTrouble before = Health().trouble;
    auto report = [&](bool ok) {
        std::lock_guard<std::mutex> lk(mutex_);
        if (ok) {
            if (before != WriteTrouble::NONE) Log("Prefs: '", path_, "' is written again.");
            health_.trouble = WriteTrouble::NONE;
            health_.why.clear();
        } else if (health_.trouble != before) {
            // Said once when it begins or changes, not at every attempt.
            Log("Prefs: cannot write '", path_, "': ", health_.why,
                "; the settings stay in memory and are written when it can be.");
        }
        return ok;
    };
    if (!OpenStore()) return report(false);
    if (lockedAtStart_) {
        ReadLateStore();
        if (lockedAtStart_) {
            if (Health().trouble != WriteTrouble::BUSY) CloseStore();
            return report(false);
        }
    }
    if (!dirty_.empty() || rewrite_) {
        std::string why;
        int code = 0, sys = 0;
        bool ok = CommitDirty(why, code, sys);
        if (!ok && FaultOf(code) == Fault::DAMAGED) {
            StoreTurnedBad(why);
            ok = OpenStore() && CommitDirty(why, code, sys);
        }
        if (!ok) {
            {
                WriteTrouble t = TroubleOf(code, sys);
                if ((t == WriteTrouble::READ_ONLY || t == WriteTrouble::OTHER) && NoRoomIn(FolderOf(path_)))
                    t = WriteTrouble::FULL;
                std::lock_guard<std::mutex> lk(mutex_);
                health_.trouble = t;
                health_.why = Describe(health_.trouble, why);
            }
            // Opened afresh next time: the folder may have been put back, or
            // a file in the way moved.
            if (FaultOf(code) != Fault::LOCKED) CloseStore();
            return report(false);
        }
        backupStale_ = true;
    }
    report(true);
    // A backup that cannot be written costs a line, not the player's
    // progress: the store itself is on the disk. It is tried again after the
    // next commit.
    if (backupStale_) {
        WriteBackup();
        backupStale_ = false;
    }
    return true;
}

bool Prefs::CommitDirty(std::string& why, int& code, int& sysErr) {
    auto t0 = Clock::now();
    auto fail = [&] {
        code = sqlite3_extended_errcode(db_);
        sysErr = sqlite3_system_errno(db_);
        why = SqliteDetail(db_, code);
        Exec(db_, "ROLLBACK");
        return false;
    };
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail();
    if (!Exec(db_, CREATE_TABLE)) return fail();
    if (rewrite_) {
        if (!Exec(db_, "DELETE FROM prefs")) return fail();
        for (auto& kv : mirror_)
            if (!BindAndStep(db_, kv.first, kv.second)) return fail();
    } else {
        for (const std::string& k : dirty_) {
            auto it = mirror_.find(k);
            if (!(it == mirror_.end() ? EraseKey(db_, k) : BindAndStep(db_, k, it->second))) return fail();
        }
    }
    if (!SetGeneration(db_, generation_ + 1)) return fail();
    if (!Exec(db_, "COMMIT")) return fail();
    ++generation_;
    dirty_.clear();
    rewrite_ = false;
    commits_.fetch_add(1);
    std::lock_guard<std::mutex> lk(mutex_);
    commitMs_ += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return true;
}

// The backup is the whole store as the writer knows it, written to a file of
// its own and renamed over the old one, so a complete backup stands at every
// moment. It needs no journal: a copy cut short is only a temporary file.
bool Prefs::WriteBackup() {
    const std::string bak = path_ + ".bak", tmp = bak + ".tmp";
    ::unlink(tmp.c_str());
    sqlite3* db = nullptr;
    std::string why;
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              Exec(db, "PRAGMA journal_mode = OFF") && Exec(db, "PRAGMA synchronous = OFF") && Exec(db, "BEGIN") &&
              Exec(db, CREATE_TABLE);
    for (auto it = mirror_.begin(); ok && it != mirror_.end(); ++it) ok = BindAndStep(db, it->first, it->second);
    ok = ok && SetGeneration(db, generation_) && Exec(db, "COMMIT");
    if (!ok) why = SqliteDetail(db, db ? sqlite3_errcode(db) : SQLITE_CANTOPEN);
    if (db) sqlite3_close(db);
    if (ok && !SyncPath(tmp, false)) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), bak.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok) SyncPath(FolderOf(bak), true);
    if (!ok) {
        ::unlink(tmp.c_str());
        Log("Prefs: the backup '", bak, "' could not be written (", why, ").");
    }
    return ok;
}

// The store failed a write as damaged while the game ran: it goes aside like
// a damaged store at start, and the writer makes it anew from what it holds.
void Prefs::StoreTurnedBad(const std::string& why) {
    CloseStore();
    std::error_code ec;
    if (auto a = MoveAside(path_)) {
        for (const char* c : COMPANIONS) std::filesystem::rename(path_ + c, *a + c, ec);
        Log("Prefs: '", path_, "' turned out damaged (", why, "); kept as '", *a, "' and written anew.");
    } else {
        Log("Prefs: '", path_, "' turned out damaged (", why, ") and cannot be moved aside: ", std::strerror(errno));
    }
    rewrite_ = true;
}

// The store was locked (or unreadable) at start: now that it opened, what it
// holds comes in under everything this run wrote itself.
void Prefs::ReadLateStore() {
    StoreRead r = ReadStore(path_, 20);
    if (r.state == StoreRead::LOCKED || r.state == StoreRead::UNREADABLE) {
        std::lock_guard<std::mutex> lk(mutex_);
        health_.trouble = r.state == StoreRead::LOCKED ? WriteTrouble::BUSY : WriteTrouble::OTHER;
        health_.why = Describe(health_.trouble, r.state == StoreRead::LOCKED ? "" : r.why);
        return;
    }
    lockedAtStart_ = false;
    if (r.state == StoreRead::DAMAGED) {
        StoreTurnedBad(r.why);
        OpenStore();
        return;
    }
    if (r.state == StoreRead::MISSING) {
        rewrite_ = true;
        return;
    }
    Table late;
    for (auto& kv : r.values) {
        if (dirty_.count(kv.first) || touchedKeys_.count(kv.first)) continue;
        mirror_[kv.first] = kv.second;
        late[kv.first] = std::move(kv.second);
    }
    generation_ = std::max(generation_, r.generation);
    Log("Prefs: '", path_, "' can be read again; ", late.size(), " settings taken from it.");
    std::lock_guard<std::mutex> lk(mutex_);
    for (auto& kv : late) lateValues_[kv.first] = std::move(kv.second);
    lateReady_.store(true, std::memory_order_release);
    backupStale_ = true;
}

bool Prefs::PeekInt(const std::string& path, const std::string& key, int& out) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 100);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ? AND type = 0", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                out = sqlite3_column_int(st, 0);
                found = true;
            }
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return found;
}

}  // namespace host
