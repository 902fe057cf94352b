// Packs content files into one archive for the game to load:
//   pack OUT.archive BASE_DIR FILE...
// Entry names are the files' paths relative to BASE_DIR, in the order given.
//   pack --line-breaks OUT.archive TEXTS_DIR
// works out where each text of each language may break a line
// (tools/TextBreaks.h) and packs one entry per language, named after it: a
// JSON object of term -> [checksum of the text, offset, offset ...].

#include <cstdio>
#include <string>
#include <vector>

#include "host/Archive.h"
#include "host/Paths.h"
#include "tools/TextBreaks.h"

namespace {

bool WriteArchive(const char* path, const std::vector<host::ArchiveEntry>& entries) {
    std::string bytes = host::Archive::Write(entries);
    std::FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "pack: cannot write %s\n", path);
        if (f) std::fclose(f);
        return false;
    }
    std::fclose(f);
    return true;
}

int PackLineBreaks(const char* out, const std::string& dir) {
    std::vector<host::ArchiveEntry> entries;
    std::string error;
    if (!tools::PackTextBreaks(dir, entries, error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    return WriteArchive(out, entries) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--line-breaks") return PackLineBreaks(argv[2], argv[3]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: pack OUT BASE_DIR FILE...\n       pack --line-breaks OUT TEXTS_DIR\n");
        return 2;
    }
    std::string base = argv[2];
    if (!base.empty() && base.back() != '/') base += '/';
    std::vector<host::ArchiveEntry> entries;
    for (int i = 3; i < argc; ++i) {
        std::string path = argv[i], data;
        if (!host::ReadFile(path, data)) {
            std::fprintf(stderr, "pack: cannot read %s\n", path.c_str());
            return 1;
        }
        std::string name = path.rfind(base, 0) == 0 ? path.substr(base.size()) : path;
        entries.push_back({name, data});
    }
    return WriteArchive(argv[1], entries) ? 0 : 1;
}
