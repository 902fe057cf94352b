#pragma once
// Packed asset archives: many named files in one, written at build time by
// tools/pack and read by the game. The reader trusts nothing in the file: every
// count and length is checked against what is left, so a damaged archive is
// refused with a reason instead of read past its end.
//
// Layout (little-endian): "PLIMOARC" 8 bytes, u32 version (1), u32 entry count,
// then per entry: u32 name length, name bytes, u32 data length, data bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ArchiveEntry {
    std::string name;
    std::string data;
};

class Archive {
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr uint32_t MAX_ENTRIES = 100000;
    // The largest archive read (the shipped ones are under 40 KB): a damaged
    // or wrong file is refused before it is read into memory.
    static constexpr size_t MAX_BYTES = 64u << 20;

    // Reads an archive file; false with `error` saying what is wrong, and
    // `out` then holds no entries.
    static bool Load(const std::string& path, Archive& out, std::string& error);
    static bool Parse(const std::string& bytes, Archive& out, std::string& error);
    static std::string Write(const std::vector<ArchiveEntry>& entries);

    std::vector<ArchiveEntry> entries;
};

}  // namespace host
