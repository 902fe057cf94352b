#include "host/Prefs.h"

#include <sqlite3.h>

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

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log("Prefs: ", sql, " failed: ", err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

// SQLite's companions of the store: a rollback journal left by a crash must
// stay beside the store it belongs to, so that the next open can roll back.
constexpr const char* COMPANIONS[] = {"-journal", "-wal", "-shm"};

Prefs::Prefs(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // SQLite would read a pipe under one of these names forever, and a folder
    // makes every write fail: whatever is not a file is moved aside first.
    for (const std::string& name : {path, path + COMPANIONS[0], path + COMPANIONS[1], path + COMPANIONS[2]}) {
        std::string kind = NotAFile(name);
        if (kind.empty()) continue;
        if (auto aside = MoveAside(name)) Log("Prefs: '", name, "' was ", kind, "; kept as '", *aside, "'.");
        else Log("Prefs: '", name, "' is ", kind, " and cannot be moved aside: ", std::strerror(errno));
    }
    if (Open(path)) return;
    // A damaged store is moved aside with its journal, never over an earlier
    // one, and a fresh one started.
    values_.clear();
    if (auto aside = MoveAside(path)) {
        for (const char* c : COMPANIONS) std::filesystem::rename(path + c, *aside + c, ec);
        Log("Prefs: '", path, "' could not be read; kept as '", *aside, "', starting with defaults.");
    } else {
        Log("Prefs: '", path, "' could not be read nor moved aside (", std::strerror(errno), "); starting with defaults.");
    }
    if (!Open(path)) Log("Prefs: cannot create '", path, "'; settings will not be kept.");
}

bool Prefs::Open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A new store's table goes into the first transaction, so that creating
    // it costs no commit of its own; the first Flush writes it with the rest.
    Begin();
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")) {
        sqlite3_close(db_);
        db_ = nullptr;
        inTransaction_ = false;
        return false;
    }
    dirty_ = sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        switch (sqlite3_column_int(st, 1)) {
            case TYPE_INT: values_[k] = sqlite3_column_int(st, 2); break;
            case TYPE_FLOAT: values_[k] = static_cast<float>(sqlite3_column_double(st, 2)); break;
            case TYPE_STRING: {
                const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                values_[k] = std::string(s ? s : "");
                break;
            }
            default: Log("Prefs: key '", k, "' has an unknown type and is ignored."); break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        sqlite3_close(db_);
        db_ = nullptr;
        inTransaction_ = dirty_ = false;
        return false;
    }
    // An existing store: only read, so end the transaction now (no disk write).
    if (!dirty_) Commit();
    return true;
}

Prefs::~Prefs() {
    held_ = false;
    Flush();
    if (db_) sqlite3_close(db_);
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::SetInt(const std::string& key, int v) { Write(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { Write(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { Write(key, v); }

void Prefs::Begin() {
    if (db_ && !inTransaction_) inTransaction_ = Exec(db_, "BEGIN");
}

void Prefs::Write(const std::string& key, const Value& v) {
    values_[key] = v;
    if (!db_) return;
    Begin();
    dirty_ = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &st,
                           nullptr) != SQLITE_OK)
        return;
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
    if (sqlite3_step(st) != SQLITE_DONE) Log("Prefs: writing '", key, "' failed: ", sqlite3_errmsg(db_));
    sqlite3_finalize(st);
}

void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    Begin();
    dirty_ = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void Prefs::Flush() {
    if (!held_) Commit();
}

void Prefs::HoldCommits(bool hold) {
    held_ = hold;
    if (!hold) Commit();
}

void Prefs::Commit() {
    if (!db_ || !inTransaction_) return;
    auto t0 = std::chrono::steady_clock::now();
    Exec(db_, "COMMIT");
    inTransaction_ = false;
    if (!dirty_) return;
    dirty_ = false;
    ++commits_;
    commitMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace host
