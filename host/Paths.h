#pragma once
// Where files live: the player's data directory (preferences, save file, logs
// of the stand-in services), the user's config directory (settings) and the
// read-only content directory.

#include <optional>
#include <string>
#include <string_view>

namespace host {

struct Paths {
    std::string dataDir;
    std::string configDir;
    std::string contentDir;

    // $XDG_DATA_HOME/plimo (or ~/.local/share/plimo), $XDG_CONFIG_HOME/plimo,
    // and the content folder given (the source tree's when run from a build).
    static Paths Default(const std::string& contentDir);
    std::string Data(const std::string& name) const { return dataDir + "/" + name; }
    std::string Content(const std::string& name) const { return contentDir + "/" + name; }
    bool EnsureDataDir() const;
};

// The user's pictures folder, found as `xdg-user-dir PICTURES` finds it but
// without a shell: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config/user-dirs.dirs), else from the environment. Empty when neither
// names one, when it names the home folder itself (which the file's
// documentation gives as "no such folder") or when the folder is not there.
std::string UserPicturesDir();
// One folder of a user-dirs.dirs text: the last `KEY="$HOME/..."` or
// `KEY="/..."` line of `key`, its shell escapes undone and $HOME replaced by
// `home`; empty when there is none or it is in another form (the file's
// only two). Comments and blank lines are skipped.
std::string UserDirsValue(std::string_view text, std::string_view key, const std::string& home);

// A path as a person would type it: "~/..." for one under $HOME, else as given.
std::string PathForPeople(const std::string& path);

// Whole-file helpers; false (and a log line) on failure. ReadFile reads a
// file or a pipe (a script handed over as `<(...)`) and refuses a folder;
// `why` says what was wrong.
bool ReadFile(const std::string& path, std::string& out, std::string* why = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& data);

// Makes what was written to the file at `path`, or the names in the folder at
// `path`, reach the disk (fsync); false with errno set when it could not.
bool SyncPath(const std::string& path, bool folder);
// The folder a file is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// What a file mode's type is, in words for a log line: "a folder", "a pipe",
// "a socket", "a device", "a file".
const char* FileKind(unsigned mode);

// What stands at `path` (following a link) when it is neither a regular file
// nor missing: "a folder", "a pipe" ...; empty otherwise.
std::string NotAFile(const std::string& path);

// Moves whatever stands at `path` (a damaged file, a folder, a pipe) to
// "<path>.damaged", or to "<path>.damaged.2", ".damaged.3" ... when earlier
// ones are there: an earlier one may be the only copy of something the player
// had, so it is never replaced. The new name; nothing when the move failed
// (errno says why).
std::optional<std::string> MoveAside(const std::string& path);

}  // namespace host
