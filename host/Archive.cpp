/*
 * Turns a byte string into named entries and back. Load reads the file under the size cap and
 * passes the bytes to Parse, which walks them once with a cursor; Write lays entries out the way
 * Parse expects. Parse words its errors without the path, and Load puts the path in front.
 */
#include "host/Archive.h"

#include <cstring>

#include "host/FieldReader.h"

namespace host {
namespace {
constexpr char MAGIC[8] = {'P', 'L', 'I', 'M', 'O', 'A', 'R', 'C'};

// Shifts instead of copying memory, so the low byte comes first on any machine: 258 is written as
// 02 01 00 00.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// `at` must not be past the end, or the unsigned subtraction wraps and the check passes. It moves
// only on success.
bool GetU32(const std::string& s, size_t& at, uint32_t& v) {
    if (s.size() - at < 4) return false;
    v = 0;
    // Through uint8_t first: where char is signed, a byte of 0x80 or more would otherwise set all
    // the higher bits too.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    at += 4;
    return true;
}
}  // namespace

bool Archive::Load(const std::string& path, Archive& out, std::string& error) {
    std::string bytes, why;
    if (!ReadContentFile(path, bytes, why, MAX_BYTES)) {
        error = path + ": " + why;
        return false;
    }
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Archive::Parse(const std::string& s, Archive& out, std::string& error) {
    out.entries.clear();
    if (s.size() > MAX_BYTES) {
        error = "larger than " + std::to_string(MAX_BYTES) + " bytes";
        return false;
    }
    // 16 is the magic plus two u32 fields, so the two unchecked reads below cannot fail.
    if (s.size() < 16 || std::memcmp(s.data(), MAGIC, 8) != 0) {
        error = "not an archive";
        return false;
    }
    size_t at = 8;
    uint32_t version = 0, count = 0;
    GetU32(s, at, version);
    GetU32(s, at, count);
    if (version != VERSION) {
        error = "archive version " + std::to_string(version) + " is not known";
        return false;
    }
    if (count > MAX_ENTRIES) {
        error = "too many entries (" + std::to_string(count) + ")";
        return false;
    }
    // Read aside and handed over whole: a refused archive leaves nothing half-read in `out`.
    std::vector<ArchiveEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLen = 0, dataLen = 0;
        if (!GetU32(s, at, nameLen) || nameLen > s.size() - at) {
            error = "entry " + std::to_string(i) + ": name runs past the end";
            return false;
        }
        std::string name = s.substr(at, nameLen);
        at += nameLen;
        if (!GetU32(s, at, dataLen) || dataLen > s.size() - at) {
            error = "entry " + std::to_string(i) + " (" + name + "): data runs past the end";
            return false;
        }
        entries.push_back({std::move(name), s.substr(at, dataLen)});
        at += dataLen;
    }
    if (at != s.size()) {
        error = "bytes left over after the last entry";
        return false;
    }
    out.entries = std::move(entries);
    return true;
}

// Lengths go in front of the bytes, with no padding: one entry "a" holding "xy" gives 16 + 4 + 1 +
// 4 + 2 = 27 bytes.
std::string Archive::Write(const std::vector<ArchiveEntry>& entries) {
    std::string s(MAGIC, 8);
    PutU32(s, VERSION);
    PutU32(s, static_cast<uint32_t>(entries.size()));
    for (const ArchiveEntry& e : entries) {
        PutU32(s, static_cast<uint32_t>(e.name.size()));
        s += e.name;
        PutU32(s, static_cast<uint32_t>(e.data.size()));
        s += e.data;
    }
    return s;
}

}  // namespace host
