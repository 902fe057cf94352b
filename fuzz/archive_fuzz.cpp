// Arbitrary bytes into the archive reader (host/Archive). A refusal must come
// with a reason; an archive it accepts must hold no more than the bytes it
// came from and write back to exactly those bytes, since the layout has one
// encoding. fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    host::Archive a;
    std::string error;
    if (!host::Archive::Parse(bytes, a, error)) {
        if (error.empty() || !a.entries.empty()) std::abort();
        return 0;
    }
    size_t held = 0;
    for (const host::ArchiveEntry& e : a.entries) held += e.name.size() + e.data.size();
    if (held > size || a.entries.size() > host::Archive::MAX_ENTRIES) std::abort();
    if (host::Archive::Write(a.entries) != bytes) std::abort();
    return 0;
}
