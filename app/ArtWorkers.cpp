/*
 * Runs drawing jobs on background threads: Draw queues a job under the mutex and returns a shared
 * future for its picture, while each thread loops in Work, taking jobs from the front until the
 * destructor sets the stop flag.
 */
#include "app/ArtWorkers.h"

namespace plimo {

ArtWorkers::~ArtWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // A job dropped here breaks its promise, so get() on its future throws.
        jobs_.clear();
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_future<host::Image> ArtWorkers::Draw(std::function<host::Image()> draw) {
    std::packaged_task<host::Image()> job(std::move(draw));
    std::shared_future<host::Image> picture = job.get_future().share();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        while (static_cast<int>(threads_.size()) < count_) threads_.emplace_back([this] { Work(); });
    }
    ready_.notify_one();
    return picture;
}

void ArtWorkers::Work() {
    for (;;) {
        std::packaged_task<host::Image()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so the other threads can take jobs meanwhile; an exception thrown by the
        // drawing is kept in the future.
        job();
    }
}

}  // namespace plimo
