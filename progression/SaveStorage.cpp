// The save on disk: the temporary file written and synced, the backup kept by
// a second link, the rename over the old save, the folder synced, and what a
// load finds unusable moved aside as ".damaged" so that nothing is lost.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "host/Paths.h"
#include "progression/SaveFile.h"
#include "progression/SaveFormat.h"

namespace plimo {
namespace {

using save_format::MAX_SAVE_BYTES;

void (*saveStepHook)(SaveStep) = nullptr;

void Reached(SaveStep step) {
    if (saveStepHook) saveStepHook(step);
}

// The errno of the last failed step, for the caller to tell a full disk
// from a folder that cannot be written.
thread_local int lastErrno = 0;

std::string Errno(const std::string& what, const std::string& path) {
    lastErrno = errno;
    return what + " '" + path + "': " + std::strerror(errno);
}

enum class FileState { OK, MISSING, UNREADABLE, NOT_A_FILE, DAMAGED };

struct FileLook {
    FileState state = FileState::MISSING;
    std::string why;  // what was wrong, for the log
    timespec mtime{};
};

bool NotOlder(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

// One file's attempt at a load; `raw` gets the bytes read. Only a regular file
// is read, and it is opened without blocking: a pipe left under the name would
// otherwise wait for a writer forever, and a device could feed bytes without end.
FileLook TryLoad(const std::string& path, PlayerData& out, std::vector<uint8_t>* raw = nullptr) {
    FileLook look;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            look.why = "is missing";
            return look;
        }
        look.state = FileState::UNREADABLE;
        look.why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return look;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        look.state = FileState::UNREADABLE;
        look.why = std::string("cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return look;
    }
    if (!S_ISREG(st.st_mode)) {
        look.state = FileState::NOT_A_FILE;
        look.why = std::string("is ") + host::FileKind(st.st_mode) + ", not a file";
        ::close(fd);
        return look;
    }
    look.mtime = st.st_mtim;
    // Read at most one byte past the limit: the size the file system reports
    // is only a hint for the buffer (the file may change under us).
    size_t hint = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 4096;
    std::vector<uint8_t> bytes(std::min(hint, MAX_SAVE_BYTES) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > MAX_SAVE_BYTES) break;
            bytes.resize(std::min(bytes.size() * 2, MAX_SAVE_BYTES + 1));
        }
        ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            look.state = FileState::UNREADABLE;
            look.why = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return look;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    if (got > MAX_SAVE_BYTES) {
        look.state = FileState::DAMAGED;
        look.why = "is damaged (larger than " + std::to_string(MAX_SAVE_BYTES) + " bytes)";
        return look;
    }
    std::string error;
    if (!ReadPlayerData(bytes.data(), got, out, error)) {
        look.state = FileState::DAMAGED;
        look.why = "is damaged (" + error + ")";
        return look;
    }
    look.state = FileState::OK;
    if (raw) {
        bytes.resize(got);
        *raw = std::move(bytes);
    }
    return look;
}

// Moves aside what a load found unusable under `name`, saying so in `why`.
void SetAside(const std::string& name, std::string& why) {
    if (auto aside = host::MoveAside(name)) why += "; kept as '" + *aside + "'";
    else why += std::string("; it could not be moved aside (") + std::strerror(errno) + ")";
}

// Makes room under a name the save is about to write or rename over. A folder,
// pipe or device there is moved aside (it may hold something of the player's,
// and it would make every save fail); a file or link is left for the rename to
// replace, or removed when `removeFile` (our own temporary files).
bool MakeRoom(const std::string& name, bool removeFile, std::vector<std::string>& notes, std::string& error) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = Errno("cannot look at", name);
        return false;
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        if (!removeFile || ::unlink(name.c_str()) == 0 || errno == ENOENT) return true;
        error = Errno("cannot remove", name);
        return false;
    }
    auto aside = host::MoveAside(name);
    if (!aside) {
        error = Errno(std::string(host::FileKind(st.st_mode)) + " is in the way and cannot be moved aside:", name);
        return false;
    }
    notes.push_back("Save file: '" + name + "' was " + host::FileKind(st.st_mode) + "; kept as '" + *aside + "'.");
    return true;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Writes a new file (the name must be free) and syncs it; `steps` reports the
// temporary file's steps to the test hook. On failure the file is removed.
bool WriteNewFile(const std::string& name, const std::vector<uint8_t>& bytes, bool steps, std::string& error) {
    // Without blocking and without following a link: whatever appeared under
    // the name since it was cleared makes this fail rather than hang or write
    // somewhere else.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("cannot create", name);
        return false;
    }
    if (steps) Reached(SaveStep::TEMPORARY_CREATED);
    size_t half = bytes.size() / 2;
    bool ok = WriteAll(fd, bytes.data(), half);
    if (ok && steps) Reached(SaveStep::TEMPORARY_HALF_WRITTEN);
    ok = ok && WriteAll(fd, bytes.data() + half, bytes.size() - half);
    if (ok && steps) Reached(SaveStep::TEMPORARY_WRITTEN);
    ok = ok && ::fsync(fd) == 0;
    if (!ok) error = Errno("cannot write", name);
    if (::close(fd) != 0 && ok) {
        error = Errno("cannot write", name);
        ok = false;
    }
    if (!ok) {
        ::unlink(name.c_str());
        return false;
    }
    if (steps) Reached(SaveStep::TEMPORARY_SYNCED);
    return true;
}

bool SyncFolder(const std::string& path) { return host::SyncPath(host::FolderOf(path), true); }

// The current save becomes the backup without ever leaving the main name: a
// second link to it is made as "<path>.bak.tmp" and renamed over the backup.
// A current file that is no save is moved aside instead, so that it never
// replaces a good backup. A backup that cannot be kept costs a note, not the
// save.
void KeepBackup(const std::string& path, std::vector<std::string>& notes) {
    PlayerData current;
    std::vector<uint8_t> bytes;
    FileLook look = TryLoad(path, current, &bytes);
    if (look.state == FileState::MISSING) return;  // the first save
    if (look.state != FileState::OK) {
        std::string why = look.why;
        SetAside(path, why);
        notes.push_back("Save file: '" + path + "' " + why + ".");
        return;
    }
    const std::string bak = path + ".bak";
    const std::string link = bak + ".tmp";
    std::string error;
    bool ok = MakeRoom(link, true, notes, error) && MakeRoom(bak, false, notes, error);
    if (ok && ::link(path.c_str(), link.c_str()) != 0) {
        // Some file systems have no hard links: a copy of the same bytes will do.
        ok = WriteNewFile(link, bytes, false, error);
    }
    if (ok) Reached(SaveStep::BACKUP_LINKED);
    if (ok && ::rename(link.c_str(), bak.c_str()) != 0) {
        error = Errno("cannot rename the backup to", bak);
        ::unlink(link.c_str());
        ok = false;
    }
    if (!ok) {
        notes.push_back("Save file: no backup this time (" + error + ").");
        return;
    }
    Reached(SaveStep::BACKUP_REPLACED);
}

// Puts a complete, synced temporary file in place: the backup first, then the
// rename over the save, then the folder synced so that the rename lasts.
bool PutInPlace(const std::string& path, const std::string& tmp, std::vector<std::string>& notes,
                std::string& error) {
    KeepBackup(path, notes);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot move the new save to", path);
        ::unlink(tmp.c_str());
        return false;
    }
    Reached(SaveStep::SAVE_REPLACED);
    if (!SyncFolder(path)) {
        error = Errno("the save was replaced but its folder could not be synced:", path);
        return false;
    }
    Reached(SaveStep::FOLDER_SYNCED);
    return true;
}

void Join(const std::vector<std::string>& lines, std::string& out) {
    for (const auto& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
}

}  // namespace

void SetSaveStepHook(void (*hook)(SaveStep)) { saveStepHook = hook; }

bool SavePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error, std::string* log,
                        int* errorNumber) {
    std::vector<std::string> notes;
    lastErrno = 0;
    bool ok = false;
    try {
        const std::vector<uint8_t> bytes = WritePlayerData(data);
        const std::string tmp = path + ".tmp";
        // The new save is complete on disk before anything else changes; from
        // then on a complete save stands under the main name at every moment.
        ok = MakeRoom(tmp, true, notes, error) && WriteNewFile(tmp, bytes, true, error) &&
             PutInPlace(path, tmp, notes, error);
    } catch (const std::exception& e) {
        error = std::string("saving failed: ") + e.what();
        ok = false;
    }
    if (log) {
        log->clear();
        Join(notes, *log);
    }
    if (errorNumber) *errorNumber = ok ? 0 : lastErrno;
    return ok;
}

std::string_view Name(LoadResult r) {
    switch (r) {
        case LoadResult::LOADED: return "LOADED";
        case LoadResult::FROM_BACKUP: return "FROM_BACKUP";
        case LoadResult::NEW_PLAYER: return "NEW_PLAYER";
    }
    return "NEW_PLAYER";
}

LoadResult LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string& log) {
    log.clear();
    std::vector<std::string> lines;
    auto finish = [&](LoadResult r) {
        Join(lines, log);
        return r;
    };
    try {
        const std::string bak = path + ".bak";
        const std::string tmp = path + ".tmp";
        PlayerData loaded;
        FileLook main = TryLoad(path, loaded);
        std::string why = main.why;
        // Out of the way, so that the next save can take the name and does not
        // make it the backup; kept for a look.
        if (main.state == FileState::DAMAGED || main.state == FileState::NOT_A_FILE) SetAside(path, why);

        // A save cut short once its temporary file was complete: that file is
        // the newest progress, so the load finishes the save's last steps.
        PlayerData newer;
        FileLook pending = TryLoad(tmp, newer);
        if (pending.state == FileState::OK && (main.state != FileState::OK || NotOlder(pending.mtime, main.mtime))) {
            if (main.state != FileState::OK && main.state != FileState::MISSING)
                lines.push_back("Save file: '" + path + "' " + why + ".");
            lines.push_back("Save file: '" + tmp + "' holds a complete save that was not put in place; loaded it.");
            std::string error;
            if (!PutInPlace(path, tmp, lines, error)) lines.push_back("Save file: " + error + "; the next save tries again.");
            SanitisePlayerData(newer, lines);
            out = std::move(newer);
            return finish(LoadResult::LOADED);
        }
        if (pending.state == FileState::DAMAGED || pending.state == FileState::NOT_A_FILE) {
            std::string pendingWhy = pending.why;
            if (pending.state == FileState::NOT_A_FILE) SetAside(tmp, pendingWhy);
            lines.push_back("Save file: '" + tmp + "' " + pendingWhy + "; a save was cut short, the one before stands.");
        }

        LoadResult result = LoadResult::LOADED;
        if (main.state != FileState::OK) {
            FileLook backup = TryLoad(bak, loaded);
            std::string bakWhy = backup.why;
            if (backup.state == FileState::NOT_A_FILE) SetAside(bak, bakWhy);
            if (backup.state == FileState::OK) {
                lines.push_back("Save file: '" + path + "' " + why + "; loaded the backup '" + bak + "'.");
                result = LoadResult::FROM_BACKUP;
            } else {
                out = PlayerData{};
                // Neither file: a first launch, nothing to worry anyone.
                if (!(main.state == FileState::MISSING && backup.state == FileState::MISSING))
                    lines.push_back("Save file: '" + path + "' " + why + " and the backup '" + bak + "' " + bakWhy +
                                    "; starting a new player.");
                return finish(LoadResult::NEW_PLAYER);
            }
        }
        SanitisePlayerData(loaded, lines);
        out = std::move(loaded);
        return finish(result);
    } catch (const std::exception& e) {
        out = PlayerData{};
        lines.push_back(std::string("Save file: loading failed (") + e.what() + "); starting a new player.");
        return finish(LoadResult::NEW_PLAYER);
    } catch (...) {
        out = PlayerData{};
        lines.push_back("Save file: loading failed; starting a new player.");
        return finish(LoadResult::NEW_PLAYER);
    }
}

}  // namespace plimo
