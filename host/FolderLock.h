#pragma once
// One game per data folder: the game holds an exclusive lock (flock) on
// "plimo.lock" in its data folder for as long as it runs. The kernel lets go
// of it when the process ends in any way, a kill -9 included, so no lock is
// ever left behind by a game that is gone. A second game on the same folder
// finds it held and does not start, instead of playing over the first's
// progress.

#include <memory>
#include <string>

namespace host {

class FolderLock {
public:
    static constexpr const char* FILE_NAME = "plimo.lock";
    enum class Result {
        TAKEN,           // this game has the folder
        HELD_ELSEWHERE,  // another game has it; `holder` says which process, when it wrote that
        UNAVAILABLE,     // no lock file could be made (the folder cannot be written): nothing to share
    };
    struct Outcome {
        Result result = Result::UNAVAILABLE;
        std::unique_ptr<FolderLock> lock;  // TAKEN only
        long holder = 0;                   // HELD_ELSEWHERE: the other game's process id, 0 when unknown
        std::string why;                   // UNAVAILABLE: the error, for the log
    };
    // Takes the lock of `dir` without waiting.
    static Outcome Take(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// A message box of the system's (SDL_ShowSimpleMessageBox) for a game that
// cannot start its window; false when none can be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace host
