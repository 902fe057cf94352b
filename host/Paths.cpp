/*
 * Works out the program's directories from environment variables and wraps the file operations
 * that need care about partial results. The pictures folder lookup runs in stages: ReadFile loads
 * the settings text, UserDirsValue parses it, the environment is put through the same parser if
 * that gives nothing, and the result is then checked on disk. Failures come back as return values,
 * some with a log line, and SyncPath and MoveAside also leave the cause in errno. No state is kept
 * between calls, so the environment is read afresh each time.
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
    // Success is judged by the error code, because create_directories also returns false when the
    // folder already exists.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Log("Cannot create the data directory '", dataDir, "': ", ec.message());
    return !ec;
}

std::string UserDirsValue(std::string_view text, std::string_view key, const std::string& home) {
    std::string found;
    size_t at = 0;
    // A last line without a newline sets `at` to size + 1, which ends the loop.
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // The size test runs before the index and leaves room for '=' and two quotes. Requiring
        // '=' right after the key rejects longer names that merely begin with it.
        if (!line.starts_with(key) || line.size() < key.size() + 3 || line[key.size()] != '=') continue;
        std::string_view quoted = line.substr(key.size() + 1);
        if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') continue;
        std::string value;
        bool ok = true;
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            char c = quoted[i];
            if (c == '\\') {
                // A backslash just before the closing quote would escape that quote, leaving the
                // string open: in "a\" the backslash is at 2 of 4 characters, and 2 + 2 >= 4
                // rejects the line.
                if (i + 2 >= quoted.size()) {
                    ok = false;
                    break;
                }
                value += quoted[++i];
            } else if (c == '"') {
                ok = false;  // an unescaped quote inside: not the file's form
                break;
            } else {
                value += c;
            }
        }
        if (!ok) continue;
        // With home /home/u, "$HOME/Pics" loses its first five characters and becomes
        // /home/u/Pics.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        } else if (!value.starts_with("/")) {
            continue;
        }
        // Later valid lines overwrite earlier ones; a malformed line leaves the previous find
        // standing.
        found = value;
    }
    return found;
}

std::string UserPicturesDir() {
    const std::string home = EnvOr("HOME", "");
    const std::string file = EnvOr("XDG_CONFIG_HOME", home.empty() ? std::string() : home + "/.config") + "/user-dirs.dirs";
    std::string text, dir;
    if (ReadFile(file, text)) dir = UserDirsValue(text, "XDG_PICTURES_DIR", home);
    if (dir.empty()) {
        // As the file would set it: in the environment, an absolute path or one under $HOME.
        std::string env = EnvOr("XDG_PICTURES_DIR", "");
        // Wrapped as a line of the file, the variable has to pass the same form checks.
        dir = UserDirsValue("XDG_PICTURES_DIR=\"" + env + "\"", "XDG_PICTURES_DIR", home);
    }
    if (dir.empty()) return "";
    std::error_code ec;
    std::filesystem::path p = std::filesystem::path(dir).lexically_normal();
    // With an error code, equivalent returns false for a missing path instead of throwing, so that
    // case falls through to the folder test below.
    if (!home.empty() && std::filesystem::equivalent(p, home, ec)) return "";
    if (!std::filesystem::is_directory(p, ec)) {
        Log("Pictures folder: '", p.string(), "' is not a folder here; not used.");
        return "";
    }
    std::string out = p.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string PathForPeople(const std::string& path) {
    std::string home = EnvOr("HOME", "");
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // The added slash keeps /home/u2/x from matching a home of /home/u.
    if (home.size() > 1 && path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

// `out` is assigned only after the whole read succeeds, so a failure leaves the caller's string as
// it was.
bool ReadFile(const std::string& path, std::string& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // The reason is taken before close, which may change errno. If fstat failed, the zeroed
        // mode is not a folder and errno is used.
        std::string reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    std::string text;
    char buf[65536];
    // Reads until end of file rather than trusting a size, since a pipe has none to give.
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

bool SyncPath(const std::string& path, bool folder) {
    // A folder cannot be opened for writing, hence the read-only mode.
    int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
    // The temporary file sits beside the target, so the rename stays within one folder and readers
    // see either the old content or the new.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log("Cannot write '", tmp, "'.");
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing pushes buffered data out, so a write error shows in the stream state before the
        // old file is replaced.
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
    // Reached only with a mode from lstat, as stat follows links.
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
        // The kernel checks and renames in one step, so a name taken in the meantime is not
        // overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system whose renames cannot refuse to replace: look first.
        struct stat st {};
        // lstat also counts a dangling link as taken.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (errno != ENOENT) return std::nullopt;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    // All 1000 names were taken; errno may still hold the refused flag's error, so it is set
    // explicitly.
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace host
