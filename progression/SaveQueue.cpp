/*
 * Writes saves on one worker thread, so that handing one over costs the caller a copy under a lock
 * and no disk wait. One mutex guards the queue, the flags and the published state. Run releases it
 * for the disk work and keeps the save being written at the front until it succeeds. One condition
 * variable wakes the worker; the other tells Settle that the worker is idle or waiting to retry.
 */
#include "progression/SaveQueue.h"

#include <chrono>

#include "host/Log.h"

namespace plimo {

SaveQueue::SaveQueue(std::string path, double retrySeconds) : path_(std::move(path)), retrySeconds_(retrySeconds) {
    // Started in the body, when the members Run uses are all constructed.
    worker_ = std::thread([this] { Run(); });
}

// Blocks until Run has emptied the queue or given up after a failed last attempt.
SaveQueue::~SaveQueue() {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SaveQueue::Put(const PlayerData& data) {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        // While the disk refuses saves, only the newest one matters: each
        // save is the whole progress.
        if (waiting_ && queue_.size() > 1) queue_.pop_back();
        queue_.push_back(data);
        state_.pending = static_cast<int>(queue_.size());
    }
    wake_.notify_all();
}

SaveQueue::State SaveQueue::Get() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return state_;
}

host::WriteTrouble SaveQueue::Trouble() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return state_.trouble;
}

bool SaveQueue::Settle(double maxSeconds) const {
    std::unique_lock<std::mutex> lk(mutex_);
    settled_.wait_for(lk, std::chrono::duration<double>(maxSeconds),
                      [this] { return !busy_ && (queue_.empty() || waiting_); });
    // Checked afresh, because the wait also ends on a timeout or with a refused save still queued.
    return queue_.empty() && !busy_;
}

// A request made during an attempt stays set, so if that attempt fails the wait after it is
// skipped.
void SaveQueue::RetryNow() {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        retryNow_ = true;
        waiting_ = false;  // a Settle after this waits for the attempt
    }
    wake_.notify_all();
}

void SaveQueue::Run() {
    std::unique_lock<std::mutex> lk(mutex_);
    for (;;) {
        if (queue_.empty()) {
            waiting_ = false;
            settled_.notify_all();
            if (stop_) break;
            wake_.wait(lk, [this] { return stop_ || !queue_.empty(); });
            continue;
        }
        // A refused save that a newer one has joined gives way to it.
        if (waiting_ && queue_.size() > 1) queue_.pop_front();
        // Copied because Put may change the queue while the lock is released.
        PlayerData data = queue_.front();
        // Read before the attempt: if the stop arrives during a failing one, the save gets another
        // try before it is given up.
        const bool stopping = stop_;
        busy_ = true;
        lk.unlock();
        std::string error, notes;
        errno = 0;
        int err = 0;
        bool ok = SavePlayerDataFile(path_, data, error, &notes, &err);
        if (!notes.empty()) host::Log(notes);
        lk.lock();
        busy_ = false;
        const host::WriteTrouble before = state_.trouble;
        if (ok) {
            queue_.pop_front();
            ++state_.written;
            state_.lastWritten = std::move(data);
            if (before != host::WriteTrouble::NONE) host::Log("Save: '", path_, "' is written again.");
            state_.trouble = host::WriteTrouble::NONE;
            state_.why.clear();
            waiting_ = false;
        } else {
            state_.trouble = host::TroubleOfErrno(err);
            // A failed save must not be published as NONE; an exception while saving, for one, can
            // leave err at 0.
            if (state_.trouble == host::WriteTrouble::NONE) state_.trouble = host::WriteTrouble::OTHER;
            state_.why = error;
            // Said once when it begins or changes, not at every attempt.
            if (state_.trouble != before)
                host::Log("Save: ", error, "; the progress stays in memory and is saved when it can be.");
        }
        state_.pending = static_cast<int>(queue_.size());
        if (ok) continue;
        if (stopping) {
            host::Log("Save: the last progress could not be written (", error, ") and is lost.");
            queue_.clear();
            state_.pending = 0;
            break;
        }
        // Stays set into the next attempt, so newer saves replace each other. With A refused,
        // Put(B) queues A, B; if Put(C) comes before the worker wakes, it leaves A, C, and the
        // worker drops A and writes C.
        waiting_ = true;
        settled_.notify_all();
        wake_.wait_for(lk, std::chrono::duration<double>(retrySeconds_),
                       [this] { return stop_ || retryNow_ || queue_.size() > 1; });
        retryNow_ = false;
    }
    waiting_ = false;
    settled_.notify_all();
}

}  // namespace plimo
