#pragma once
// Fails a test that blocks instead of letting it hold up the suite: a pipe
// opened as a file waits for a writer forever, and so would the test. After
// the limit the whole test program stops with a message and exit code 1.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace plimo::test {

class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
        : what_(std::move(what)), limit_(limit), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_);
        if (cv_.wait_for(lock, limit_, [this] { return done_; })) return;
        std::fprintf(stderr, "%s: still blocked after %lld s\n", what_.c_str(), static_cast<long long>(limit_.count()));
        std::_Exit(1);
    }
    std::string what_;
    std::chrono::seconds limit_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace plimo::test
