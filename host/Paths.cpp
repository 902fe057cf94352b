/*
 * Works out the per-user directories from the environment and offers whole-file reading, replacing
 * and setting aside. Failures come back as return values, with a log line or a reason text from
 * some helpers and errno from MoveAside. The helpers keep nothing between calls.
 */
#include "host/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/Log.h"

namespace host {

// A variable that is set but empty counts as unset.
static std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

Paths Paths::Default(const std::string& contentDir) {
    std::string home = EnvOr("HOME", "/tmp");
    Paths p;
    p.dataDir = EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/plimo";
    p.configDir = EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/plimo";
    p.contentDir = contentDir;
    return p;
}

bool Paths::EnsureDataDir() const {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Log("Cannot create the data directory '", dataDir, "': ", ec.message());
    return !ec;
}

// out changes only on success, and why, if given, only on failure.
bool ReadFile(const std::string& path, std::string& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be caught here. If fstat itself fails,
    // st is still zeroed and the errno text is used.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        std::string reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    std::string text;
    char buf[65536];
    // Reads to the end instead of relying on a size, since a pipe has none to give.
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(reason);
        }
        if (r == 0) break;
        text.append(buf, static_cast<size_t>(r));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

// Writes a neighbour file first and renames it over path, so a failed write leaves the old
// contents in place.
bool WriteFileAtomic(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log("Cannot write '", tmp, "'.");
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Pushes buffered data out so that a write error shows in the check below, before the
        // rename.
        out.flush();
        if (!out) {
            Log("Writing '", tmp, "' failed.");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) Log("Cannot replace '", path, "': ", ec.message());
    return !ec;
}

const char* FileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a link";
    return "a file";
}

std::string NotAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return FileKind(st.st_mode);
}

std::optional<std::string> MoveAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        // Checks and renames in one step, so a file that appears in the meantime is not
        // overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system whose renames cannot refuse to replace: look first.
        struct stat st {};
        // lstat also sees a link whose target is gone, so that name counts as taken.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (errno != ENOENT) return std::nullopt;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    // All 1000 names were taken; errno may still hold the unsupported-rename error from above.
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace host
