#pragma once
// A way for the game's static services (the uploader) to hand a completion
// to the main thread without knowing the engine: the composition root sets
// the engine's queue here when it makes the game and clears it when the game
// goes. With none set, a completion runs at once on the caller's thread.

#include <functional>

namespace plimo {

using MainThreadPostFn = std::function<void(std::function<void()>)>;
void SetMainThreadPost(MainThreadPostFn post);
void PostToMainThread(std::function<void()> fn);

}  // namespace plimo
