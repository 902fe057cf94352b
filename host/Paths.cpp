#include "host/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Log.h"

namespace host {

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

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log("Cannot write '", tmp, "'.");
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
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

}  // namespace host
