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

// Writes "<path>.tmp" and syncs it, makes the current save the backup
// "<path>.bak" (a second link to it, renamed over the old backup), renames the
// new file over `path` and syncs the folder. A complete save stands under
// `path` at every moment, so a crash anywhere leaves the old or the new save
// there. Anything in the way under these names that is not a file (a folder, a
// pipe), and a current file that is not a save, is moved aside as
// "<name>.damaged" (".damaged.2" ... when that exists) so that saving goes on.
// True when the save is on disk; false with `error` when a step fails (and
// `errorNumber`, when given, the errno of that step: ENOSPC for a full disk).
// `log`, when given, gets one line for each thing moved aside or a backup not
// kept.
bool SavePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error,
                        std::string* log = nullptr, int* errorNumber = nullptr);

// The steps of a save, in order, for a test that stops a save after one of
// them (the hook may kill the process). No hook is set outside tests.
enum class SaveStep {
    TEMPORARY_CREATED,
    TEMPORARY_HALF_WRITTEN,
    TEMPORARY_WRITTEN,
    TEMPORARY_SYNCED,
    BACKUP_LINKED,
    BACKUP_REPLACED,
    SAVE_REPLACED,
    FOLDER_SYNCED,
};
constexpr int SAVE_STEP_COUNT = 8;
void SetSaveStepHook(void (*hook)(SaveStep));

enum class LoadResult { LOADED, FROM_BACKUP, NEW_PLAYER };
std::string_view Name(LoadResult r);

// The save at `path`, else its backup, else a new player (PlayerData's
// defaults), sanitised. `log` gets the lines worth logging, one per line: why
// the main file or the backup was not used, and the sanitiser's notes. A first
// launch (neither file exists) is NEW_PLAYER with nothing to log. Only regular
// files are read, never blocking on a pipe. A main file that exists but is not
// a save (damaged, a folder, a pipe) is moved aside to "<path>.damaged" (never
// over an earlier one), so that the next save can take the name and does not
// make it the backup. A complete "<path>.tmp" no older than the save is a
// save that was cut short before it was put in place: it is loaded (LOADED)
// and put in place. Never throws.
LoadResult LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string& log);

}  // namespace plimo
