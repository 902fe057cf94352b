/*
 * Locks a data folder through flock on a file in it, and shows an error box through SDL. Take
 * hands the locked descriptor to a FolderLock, whose destructor closes it and so gives the folder
 * up; otherwise the Outcome carries the holder's id or the error text.
 */
#include "host/FolderLock.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {

FolderLock::Outcome FolderLock::Take(const std::string& dir) {
    Outcome out;
    const std::string path = dir + "/" + FILE_NAME;
    // O_NOFOLLOW makes a link in the file's place fail with ELOOP, and the read-only attempt is
    // then skipped.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // A folder that cannot be written may still hold a lock file to lock.
    if (fd < 0 && errno != ELOOP) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.why = "'" + path + "': " + std::strerror(errno);
        return out;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            out.result = Result::HELD_ELSEWHERE;
            char buf[32] = {};
            // One byte is held back, so the text strtol reads ends in a zero.
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            if (n > 0) out.holder = std::strtol(buf, nullptr, 10);
        } else {
            out.why = "'" + path + "': " + std::strerror(errno);
        }
        ::close(fd);
        return out;
    }
    // Who holds it, for the second game's message; the lock is what counts.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)w;
    }
    out.result = Result::TAKEN;
    // From here the FolderLock owns the descriptor.
    out.lock.reset(new FolderLock(fd));
    return out;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace host
