#pragma once
// The player's save file: stage, coins and owned skins, kept in the .NET
// BinaryFormatter (MS-NRBF) object graph the game has always written, so that
// every save ever written keeps loading. Nothing of our own is added to the
// file: no header, version or checksum.
//
// The records, their order and their object ids are exactly what
// BinaryFormatter writes for the same PlayerData; the reader accepts any
// conforming encoding of that graph and refuses everything else with the byte
// offset of the first fault. docs/design-notes.md ("Save file") has the layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plimo {

// Skins are numbered 0..27 ("frog_00" ... "frog_27").
constexpr int32_t SAVE_SKIN_COUNT = 28;

struct TempSkinData {
    int32_t skinIdx = 0;
    std::string skinName;
    bool hasCustomTrail = false;
    bool operator==(const TempSkinData&) const = default;
};

struct PlayerData {
    int32_t currStage = 1;  // highest stage unlocked
    int32_t currCoin = 0;
    std::vector<TempSkinData> currSkinData;  // in the order they were acquired
    bool operator==(const PlayerData&) const = default;
};

// The bytes of "<data dir>/playerData.save" for this data.
std::vector<uint8_t> WritePlayerData(const PlayerData& data);

// Reads a save. On failure returns false with `error` naming the fault and its
// byte offset; `out` is then left as it was. Bytes after the end record are
// ignored (a longer earlier save may leave some behind).
bool ReadPlayerData(const uint8_t* data, size_t size, PlayerData& out, std::string& error);

// What the game relies on after a load: skins outside 0..27 and repeated skins
// are dropped (the first one acquired is kept), a stage below 1 becomes 1.
// One note per change, for the log.
void SanitisePlayerData(PlayerData& data, std::vector<std::string>& notes);

// Writes "<path>.tmp" and syncs it, keeps the current file as "<path>.bak",
// renames the new one over `path` and syncs the folder: when this returns true
// the save is on disk, and a crash at any moment leaves the old or the new
// save readable. False with `error` when any step fails.
bool SavePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error);

enum class LoadResult { LOADED, FROM_BACKUP, NEW_PLAYER };
std::string_view Name(LoadResult r);

// The save at `path`, else its backup, else a new player (PlayerData's
// defaults), sanitised. `log` gets the lines worth logging, one per line: why
// the main file or the backup was not used, and the sanitiser's notes. A first
// launch (neither file exists) is NEW_PLAYER with nothing to log. A main file
// that exists but cannot be read as a save is moved aside to
// "<path>.damaged", so that the next save does not rotate it over a good
// backup. Never throws.
LoadResult LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string& log);

}  // namespace plimo
