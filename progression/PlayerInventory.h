#pragma once
// What the player owns and keeps between launches: the coins, the skins in
// the order they were acquired, the worn skin and a skin lent for one run.
// It reads and writes playerData.save (with the highest stage, which the run
// hands in and gets back) and tells its listeners when the coins or the skins
// change, so that the texts showing them stay with the screens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "progression/SaveQueue.h"
#include "progression/SkinData.h"

namespace host {
class Prefs;
}

namespace plimo {

class PlayerInventory {
public:
    static constexpr int SKIN_MAX_COUNT = 28;
    static constexpr const char* USER_SKIN_SELECTED = "UserSelectSkin";
    static constexpr const char* SAVE_FILE_NAME = "playerData.save";
    // The most coins a balance holds: the save keeps a 32-bit signed
    // balance, and a round nine-digit ceiling well inside it still fits the
    // coin pills of every screen.
    static constexpr int MAX_COINS = 999'999'999;

    // Where playerData.save lives; empty (a test, a game without a data
    // folder) keeps everything in memory and saves nothing. Saves go to the
    // disk on a worker of their own (SaveQueue); `retrySeconds` is its wait
    // between attempts at a save the disk refused.
    void SetSaveDir(std::string dir, double retrySeconds = 2.0);
    const std::string& SaveDir() const { return saveDir_; }
    std::string SaveFilePath() const { return saveDir_.empty() ? std::string() : saveDir_ + "/" + SAVE_FILE_NAME; }
    // Reads the save (its backup, or a new player with skin 0 as the data
    // archive describes it) and returns the highest stage unlocked. The worn
    // skin is skin 0 until UpdateSelectedSkinIdx.
    int LoadPlayerData(const std::string& dataArchive);
    // Hands the save with `currStage` as the highest stage to the save's
    // writer, which writes it after the saves before it; a failure is logged,
    // tried again, and the game goes on.
    void SavePlayerData(int currStage) const;
    // The save's writer (null when nothing is saved).
    SaveQueue* Saves() const { return saves_.get(); }

    int Coins() const { return coins_; }
    // The balance stops at 0 and at MAX_COINS, whatever `n` is (a log line
    // says what did not fit); so does paying for a skin.
    void AddCoins(int n);
    const std::vector<SkinData>& Skins() const { return skins_; }
    bool IsInInventory(int skin) const;
    // Pays `price` and adds the skin to the inventory.
    void GetNewSkin(const SkinData& skin, int price);

    int WornSkin() const { return worn_; }
    // Wears `skin` and remembers the choice in `prefs` (when there are any).
    void SelectSkin(int skin, host::Prefs* prefs);
    // Wears the skin remembered in `prefs` when it is still owned, else skin 0.
    void UpdateSelectedSkinIdx(const host::Prefs* prefs);

    // A skin lent for the next run (0: none).
    int LentSkin() const { return lent_; }
    void SetTrySkin(int skin) { lent_ = skin; }
    // The skin the next run is played in: the lent one, whose loan this ends,
    // else the worn one.
    int TakeSkinForRun();

    // A skin's record from the build's data archive; false (logged) when it
    // is missing or bad, `out` then untouched.
    static bool LoadSkinData(const std::string& dataArchive, int skin, SkinData& out);

    std::function<void(int coins)> onCoinsChanged;
    std::function<void()> onSkinsChanged;  // a skin was added

private:
    // The balance after adding `n` to `coins`, held to 0 .. MAX_COINS.
    static int SaturatedBalance(int coins, int64_t n);
    void ChangeCoins(int64_t n);
    void CoinsChanged() {
        if (onCoinsChanged) onCoinsChanged(coins_);
    }

    std::string saveDir_;
    std::unique_ptr<SaveQueue> saves_;
    int coins_ = 0;
    std::vector<SkinData> skins_;
    int worn_ = 0;
    int lent_ = 0;
};

}  // namespace plimo
