// Packs content files into one archive for the game to load:
//   pack OUT.archive BASE_DIR FILE...
// Entry names are the files' paths relative to BASE_DIR, in the order given.

#include <cstdio>
#include <string>
#include <vector>

#include "host/Archive.h"
#include "host/Paths.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pack OUT BASE_DIR FILE...\n");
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
    std::string bytes = host::Archive::Write(entries);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "pack: cannot write %s\n", argv[1]);
        if (f) std::fclose(f);
        return 1;
    }
    std::fclose(f);
    return 0;
}
