#pragma once
// Where files live: the player's data directory (preferences, save file, logs
// of the stand-in services), the user's config directory (settings) and the
// read-only content directory.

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

// Whole-file helpers; false (and a log line) on failure.
bool ReadFile(const std::string& path, std::string& out);
bool WriteFileAtomic(const std::string& path, const std::string& data);

}  // namespace host
