#pragma once
// The save's writer: saves are handed to one worker thread and written in
// the order they were made, each with the save's own steps and syncs
// (SavePlayerDataFile), so no frame waits for the disk. A save the disk
// refuses (full, read-only) is kept and tried again, and a newer save takes
// its place; State says how it goes. At the end everything queued is written
// before the queue is gone.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "host/Prefs.h"
#include "progression/SaveFile.h"

namespace plimo {

class SaveQueue {
public:
    struct State {
        host::WriteTrouble trouble = host::WriteTrouble::NONE;
        std::string why;       // the last failure, for the log; empty when none
        int pending = 0;       // saves made and not yet on the disk
        int64_t written = 0;   // saves on the disk so far
        PlayerData lastWritten;  // the newest save on the disk (valid when written > 0)
    };

    // `retrySeconds`: the wait between attempts at a save the disk refused.
    explicit SaveQueue(std::string path, double retrySeconds = 2.0);
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;

    const std::string& Path() const { return path_; }
    void Put(const PlayerData& data);
    State Get() const;
    // The trouble alone (what a frame asks).
    host::WriteTrouble Trouble() const;
    // Waits until the worker has done what it can do now (every save written,
    // or the disk refused one and the worker waits to try again), at most
    // `maxSeconds`; true when nothing is left to write.
    bool Settle(double maxSeconds = 10) const;
    void RetryNow();

private:
    void Run();
    std::string path_;
    double retrySeconds_;
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, settled_;
    std::deque<PlayerData> queue_;
    bool stop_ = false, busy_ = false, waiting_ = false, retryNow_ = false;
    State state_;
    std::thread worker_;
};

}  // namespace plimo
