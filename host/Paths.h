#pragma once
// Where files live: the player's data directory (preferences, save file, logs
// of the stand-in services), the user's config directory (settings) and the
// read-only content directory.

#include <optional>
#include <string>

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

// Whole-file helpers; false (and a log line) on failure. ReadFile reads a
// file or a pipe (a script handed over as `<(...)`) and refuses a folder;
// `why` says what was wrong.
bool ReadFile(const std::string& path, std::string& out, std::string* why = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& data);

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
