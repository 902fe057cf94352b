/*
 * Keeps the player's coins and skins in memory, fills them from the save or from a new player's
 * defaults, and hands snapshots of them to the save's worker. The save folder has to be set before
 * loading, and the remembered skin applied after it, since loading replaces the owned skins and
 * puts the worn one back to 0. Earning and paying share one clamped step, which then tells the
 * coin listener.
 */
#include "progression/PlayerInventory.h"

#include <algorithm>
#include <filesystem>

#include "host/Archive.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "progression/SaveFile.h"

namespace plimo {

bool PlayerInventory::LoadSkinData(const std::string& dataArchive, int skin, SkinData& out) {
    host::Archive archive;
    std::string error;
    if (!host::Archive::Load(dataArchive, archive, error)) {
        host::Log("Skins: ", error);
        return false;
    }
    std::string wanted = "FrogSkin_" + std::to_string(skin);
    for (const host::ArchiveEntry& e : archive.entries) {
        // The stem drops folder and extension and is compared whole: for skin 2,
        // "x/FrogSkin_2.bin" matches and "FrogSkin_25" does not. The first match decides, so after
        // a bad record no later entry is tried.
        std::string name = std::filesystem::path(e.name).stem().string();
        if (name != wanted) continue;
        if (!ParseSkinRecord(e.data, e.name, skin, out, error)) {
            host::Log("Skins: ", error, "; the record is not used.");
            return false;
        }
        return true;
    }
    host::Log("Skins: no ", wanted, " in ", dataArchive, ".");
    return false;
}

int PlayerInventory::LoadPlayerData(const std::string& dataArchive) {
    PlayerData data;
    std::string log;
    LoadResult r = saveDir_.empty() ? LoadResult::NEW_PLAYER : LoadPlayerDataFile(SaveFilePath(), data, log);
    // The file's own lines say what happened (a damaged file, the backup used).
    if (!log.empty()) host::Log(log);
    skins_.clear();
    int stage = 1;
    if (r == LoadResult::NEW_PLAYER) {
        coins_ = 0;
        // Filled in beforehand because a failed LoadSkinData leaves it as it is; a new player owns
        // skin 0 either way.
        SkinData first{0, "frog_00", false};
        if (!LoadSkinData(dataArchive, 0, first)) host::Log("Save: the default skin record is missing; using the classic frog.");
        skins_.push_back(first);
    } else {
        stage = data.currStage;
        coins_ = data.currCoin;
        if (coins_ < 0) {
            // The game never spends below zero: a negative balance is a sum
            // that overflowed before balances stopped at the ceiling, so the
            // player had more than the ceiling holds.
            host::Log("Save: the balance ", coins_, " is a sum that overflowed; it counts as ", MAX_COINS, " coins.");
            coins_ = MAX_COINS;
        } else if (coins_ > MAX_COINS) {
            host::Log("Save: the balance ", coins_, " is more than a balance holds; it counts as ", MAX_COINS, " coins.");
            coins_ = MAX_COINS;
        }
        for (const TempSkinData& t : data.currSkinData) skins_.push_back({t.skinIdx, t.skinName, t.hasCustomTrail});
        // Whatever happened to the file, skin 0 is always the player's.
        if (!IsInInventory(0)) skins_.insert(skins_.begin(), SkinData{0, "frog_00", false});
    }
    worn_ = 0;
    CoinsChanged();
    return stage;
}

// Can wait for the disk: destroying the old queue joins its worker, which still writes to the old
// path.
void PlayerInventory::SetSaveDir(std::string dir, double retrySeconds) {
    saves_.reset();  // what it still holds is written first
    saveDir_ = std::move(dir);
    if (!saveDir_.empty()) saves_ = std::make_unique<SaveQueue>(SaveFilePath(), retrySeconds);
}

// Does nothing without a save folder. The worn and lent skins are not in the snapshot; SelectSkin
// keeps the worn one in the prefs.
void PlayerInventory::SavePlayerData(int currStage) const {
    if (!saves_) return;
    PlayerData data;
    data.currStage = currStage;
    data.currCoin = coins_;
    for (const SkinData& s : skins_) data.currSkinData.push_back({s.skinIdx, s.skinName, s.hasCustomTrail});
    saves_->Put(data);
}

// Adds in 64 bits and clamps before narrowing: 999,999,990 + 50 gives 999,999,999, and 30 - 50
// gives 0.
int PlayerInventory::SaturatedBalance(int coins, int64_t n) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(coins) + n, 0, MAX_COINS));
}

void PlayerInventory::AddCoins(int n) { ChangeCoins(n); }

void PlayerInventory::ChangeCoins(int64_t n) {
    const int before = coins_;
    coins_ = SaturatedBalance(coins_, n);
    if (before + n != coins_)
        host::Log("Coins: ", before, n < 0 ? " - " : " + ", n < 0 ? -n : n, " stops at ", coins_, " (a balance holds 0 to ",
                  MAX_COINS, ").");
    CoinsChanged();
}

bool PlayerInventory::IsInInventory(int skin) const {
    return std::any_of(skins_.begin(), skins_.end(), [skin](const SkinData& s) { return s.skinIdx == skin; });
}

void PlayerInventory::GetNewSkin(const SkinData& skin, int price) {
    // Widened first so that negating any int price cannot overflow. The coin listener runs here,
    // before the skin is in the list; onSkinsChanged then sees both changes.
    ChangeCoins(-static_cast<int64_t>(price));
    skins_.push_back(skin);
    if (onSkinsChanged) onSkinsChanged();
}

void PlayerInventory::SelectSkin(int skin, host::Prefs* prefs) {
    worn_ = skin;
    if (prefs) {
        prefs->SetInt(USER_SKIN_SELECTED, skin);
        prefs->Flush();
    }
}

void PlayerInventory::UpdateSelectedSkinIdx(const host::Prefs* prefs) {
    int chosen = prefs && prefs->HasKey(USER_SKIN_SELECTED) ? prefs->GetInt(USER_SKIN_SELECTED) : 0;
    // Falling back to skin 0 leaves the remembered choice in the prefs unchanged.
    worn_ = IsInInventory(chosen) ? chosen : 0;
}

// With skin 9 lent and 4 worn, the first call returns 9 and the next returns 4.
int PlayerInventory::TakeSkinForRun() {
    if (lent_ <= 0) return worn_;
    int skin = lent_;
    lent_ = 0;
    return skin;
}

}  // namespace plimo
