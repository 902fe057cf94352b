/*
 * Keeps one process-wide post function behind a mutex and calls it through a copy.
 */
#include "services/MainThreadPost.h"

#include <mutex>
#include <utility>

namespace plimo {
namespace {
std::mutex& PostMutex() {
    static std::mutex m;
    return m;
}
MainThreadPostFn& PostSlot() {
    static MainThreadPostFn post;
    return post;
}
}  // namespace

void SetMainThreadPost(MainThreadPostFn post) {
    std::lock_guard<std::mutex> lock(PostMutex());
    PostSlot() = std::move(post);
}

void PostToMainThread(std::function<void()> fn) {
    MainThreadPostFn post;
    {
        std::lock_guard<std::mutex> lock(PostMutex());
        // Copied so the call runs unlocked: a completion run at once may post again without
        // locking this mutex twice.
        post = PostSlot();
    }
    if (post) post(std::move(fn));
    else fn();
}

}  // namespace plimo
