#pragma once
// The key-value preference store: integers, floats and strings by key, in one
// SQLite file in the data directory. Reads come from memory; writes go into an
// open transaction that Flush commits (and closing the store), so a burst of
// settings costs one disk write.

#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace host {

class Prefs {
public:
    // An empty path keeps everything in memory (tests).
    explicit Prefs(const std::string& path = "");
    ~Prefs();
    Prefs(const Prefs&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void Flush();
    // While held, Flush leaves the writes in the open transaction: the game's
    // start, where several owners each write and flush their settings, makes
    // one commit when it lets go (and so does closing the store).
    void HoldCommits(bool hold);
    bool Persistent() const { return db_ != nullptr; }
    // Commits made so far, and the time they took: each costs the disk
    // several syncs, which is what the start keeps down to one.
    int Commits() const { return commits_; }
    double CommitMs() const { return commitMs_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Write(const std::string& key, const Value& v);
    bool Open(const std::string& path);
    void Begin();
    void Commit();
    std::map<std::string, Value> values_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    bool dirty_ = false;  // the open transaction has written something
    bool held_ = false;
    int commits_ = 0;
    double commitMs_ = 0;
};

}  // namespace host
