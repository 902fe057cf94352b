#pragma once
// Two threads that draw pictures while the main thread builds the scene: the
// first picture's scenery is ready by the first frame instead of being drawn
// in it. Two, not one a picture: they finish within the build, and every
// extra thread keeps a malloc arena of its own (a few megabytes of freed
// pictures that stay with the process).

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "host/Image.h"

namespace plimo {

class ArtWorkers {
public:
    explicit ArtWorkers(int threads = 2) : count_(threads) {}
    // Pictures not started yet are dropped; the one being drawn is finished.
    ~ArtWorkers();
    ArtWorkers(const ArtWorkers&) = delete;

    // Draws on a worker, in the order asked; the threads start with the first picture.
    std::shared_future<host::Image> Draw(std::function<host::Image()> draw);

private:
    void Work();
    int count_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::packaged_task<host::Image()>> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace plimo
