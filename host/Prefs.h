#pragma once
// The key-value preference store: integers, floats and strings by key, in one
// SQLite file in the data directory. Reads come from memory. Writes are kept
// in memory at once and handed, at each Flush, to one writer thread that
// commits them in order (what piled up while it was busy goes into one
// commit), so no frame ever waits for the disk, a lock or a retry.
//
// After each commit the writer rewrites "<path>.bak", a whole copy of the
// store, the way the save keeps its backup; a store that does not read at
// start (a bad header, a bad page, cut short) is moved aside and the backup
// loaded. A store another program holds locked is never damage: the game
// plays on with what it read (or the backup) and the writer writes when the
// lock is gone. A disk that refuses the writes (full, read-only) leaves the
// writes waiting in memory; the writer tries again and Health says so.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;

namespace host {

// Why writes do not reach the disk, for the player's message and the log.
enum class WriteTrouble {
    NONE,
    BUSY,       // another program holds the file locked: it is written when free
    FULL,       // no room left (blocks, inodes or quota)
    READ_ONLY,  // the folder or file cannot be written (read-only, no permission, gone)
    OTHER,      // any other error of the disk
};
const char* Name(WriteTrouble t);
// The trouble an errno stands for (ENOSPC is FULL, EROFS READ_ONLY ...).
WriteTrouble TroubleOfErrno(int err);

struct PrefsHealth {
    WriteTrouble trouble = WriteTrouble::NONE;
    std::string why;     // the last failure, in words for the log; empty when none
    int pending = 0;     // keys written in memory and not yet on the disk
    bool writing = false;  // the writer is at the disk now
};

struct PrefsOptions {
    // How long the start waits for a store another program holds locked
    // before it plays on without it (the backup, or defaults).
    int startBusyMs = 250;
    // Seconds between attempts when the disk refused a write; a lock is
    // tried again sooner (a tenth of it, at least 20 ms).
    double retrySeconds = 2.0;
    // At quit, how long the writer keeps trying a locked store before it
    // leaves the writes to the backup.
    double quitSeconds = 3.0;
};

class Prefs {
public:
    // An empty path keeps everything in memory (tests).
    explicit Prefs(const std::string& path = "", const PrefsOptions& options = {});
    // Writes everything flushed (and what is still held) before it returns.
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
    // Hands the writes since the last Flush to the writer; never waits.
    void Flush();
    // While held, Flush keeps the writes: the game's start, where several
    // owners each write and flush their settings, makes one commit when it
    // lets go (and so does closing the store).
    void HoldCommits(bool hold);
    bool Persistent() const { return !path_.empty(); }
    // Commits made so far, and the time they took on the writer: each costs
    // the disk several syncs, which is what the start keeps down to one.
    int Commits() const { return commits_.load(); }
    double CommitMs() const;
    // How the writes are going, as the writer last found.
    PrefsHealth Health() const;
    // Waits until the writer has done everything it can do now (all flushed
    // writes committed, or the disk refused them and the writer waits to try
    // again), at most `maxSeconds`; true when nothing flushed is left
    // waiting. Tests and the driver look at the disk after it; no frame calls it.
    bool Settle(double maxSeconds = 10) const;
    // The writer tries again now instead of at its next attempt (a test that
    // has mended the disk, the driver).
    void RetryNow();

    // One integer of a store on disk, read without writing anything and
    // without waiting long for a lock (what a second game reads before it
    // says it will not start). False when it cannot be read.
    static bool PeekInt(const std::string& path, const std::string& key, int& out);

    using Value = std::variant<int, float, std::string>;
    using Table = std::map<std::string, Value>;

private:
    struct Op {
        std::string key;
        bool erase = false;
        Value value;
    };
    void Write(const std::string& key, const Value& v);
    void HandOver();
    void Load(const PrefsOptions& options);
    void Run();
    void TakeLateValues() const;

    // What the writer does; only its thread touches these.
    bool Attempt();
    bool OpenStore();
    void CloseStore();
    bool CommitDirty(std::string& why, int& code, int& sysErr);
    bool WriteBackup();
    void StoreTurnedBad(const std::string& why);
    void ReadLateStore();

    std::string path_;
    PrefsOptions options_;
    // The main thread's view.
    mutable Table values_;
    mutable std::set<std::string> writtenThisRun_;  // keys this run set or deleted
    std::vector<Op> pending_;  // written since the last Flush
    bool held_ = false;

    // Shared with the writer, under mutex_.
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, settled_;
    std::vector<Op> queued_;  // flushed, not yet taken by the writer
    bool stop_ = false;
    bool retryNow_ = false;
    bool busyNow_ = false;  // the writer is at the disk
    bool waitingForRetry_ = false;
    PrefsHealth health_;
    int dirtyCount_ = 0;
    double commitMs_ = 0;
    std::atomic<int> commits_{0};
    // A store that was locked at start and read later: values the game has
    // not written itself come from it (main thread takes them).
    mutable std::atomic<bool> lateReady_{false};
    mutable Table lateValues_;

    // The writer's own.
    sqlite3* db_ = nullptr;
    Table mirror_;                 // what the store holds once the writer has caught up
    std::set<std::string> dirty_;  // keys of mirror_ not yet committed
    std::set<std::string> touchedKeys_;  // keys this run's writes reached
    bool rewrite_ = false;         // the store must be written whole (made anew from the backup)
    bool lockedAtStart_ = false;   // the store could not be read at start: read it once it can be
    bool backupStale_ = false;     // the last commit's backup is still to be written
    long long generation_ = 0;     // PRAGMA user_version of the newest copy: which of store and backup is newer
    std::thread writer_;
};

}  // namespace host
