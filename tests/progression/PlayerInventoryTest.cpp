// The inventory without a game: what its listeners hear, the lent skin's one
// run, and the save keeping the stage the run hands it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/Log.h"
#include "progression/PlayerInventory.h"
#include "progression/SaveFile.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// The screens' texts follow the inventory only through these notifications:
// a change that is not told leaves a coin count or a skin count stale.
TEST(PlayerInventoryTest, EveryChangeOfCoinsOrSkinsIsToldAndNothingElseIs) {
    PlayerInventory inv;  // no save folder: a new player each load
    std::vector<int> coins;
    int skinsAdded = 0;
    inv.onCoinsChanged = [&](int c) { coins.push_back(c); };
    inv.onSkinsChanged = [&] { ++skinsAdded; };
    struct Step {
        const char* what;
        std::function<void()> op;
        std::vector<int> coins;
        int skinsAdded;
        int total;  // the coins afterwards
    } steps[] = {
        {"a new player", [&] { inv.LoadPlayerData(""); }, {0}, 0, 0},
        {"a coin picked up", [&] { inv.AddCoins(1); }, {1}, 0, 1},
        {"a reward", [&] { inv.AddCoins(60); }, {61}, 0, 61},
        {"a skin bought", [&] { inv.GetNewSkin({7, "frog_07", false}, 50); }, {11}, 1, 11},
        {"a skin worn", [&] { inv.SelectSkin(7, nullptr); }, {}, 0, 11},
        {"a skin lent", [&] { inv.SetTrySkin(12); }, {}, 0, 11},
        {"loaded again", [&] { inv.LoadPlayerData(""); }, {0}, 0, 0},
    };
    host::LogCapture quiet;  // a new player without the data archive says so
    for (const Step& s : steps) {
        coins.clear();
        skinsAdded = 0;
        s.op();
        EXPECT_EQ(coins, s.coins) << s.what;
        EXPECT_EQ(skinsAdded, s.skinsAdded) << s.what;
        EXPECT_EQ(inv.Coins(), s.total) << s.what;
    }
    ASSERT_EQ(inv.Skins().size(), 1u);  // a new player owns skin 0 alone
    EXPECT_EQ(inv.Skins()[0].skinIdx, 0);
}

TEST(PlayerInventoryTest, ALentSkinIsPlayedForOneRunThenTheWornOneAgain) {
    struct Case {
        int worn, lent, firstRun, secondRun;
    } cases[] = {{0, 0, 0, 0}, {7, 0, 7, 7}, {7, 12, 12, 7}, {0, 3, 3, 0}};
    for (const Case& c : cases) {
        PlayerInventory inv;
        inv.SelectSkin(c.worn, nullptr);
        inv.SetTrySkin(c.lent);
        EXPECT_EQ(inv.TakeSkinForRun(), c.firstRun) << c.worn << "/" << c.lent;
        EXPECT_EQ(inv.LentSkin(), 0);
        EXPECT_EQ(inv.TakeSkinForRun(), c.secondRun) << c.worn << "/" << c.lent;
    }
}

TEST(PlayerInventoryTest, TheSaveKeepsTheStageItIsHandedWithTheCoinsAndSkins) {
    std::string dir = test::Scratch("inventory-save").string();
    host::LogCapture quiet;
    PlayerInventory a;
    a.SetSaveDir(dir);
    EXPECT_EQ(a.LoadPlayerData(""), 1);  // nothing there yet
    a.AddCoins(300);
    a.GetNewSkin({9, "frog_09", true}, 100);
    a.GetNewSkin({4, "frog_04", false}, 50);
    a.SavePlayerData(12);
    a.Saves()->Settle();  // on the disk once its writer has written it

    PlayerInventory b;
    b.SetSaveDir(dir);
    EXPECT_EQ(b.LoadPlayerData(""), 12);
    EXPECT_EQ(b.Coins(), 150);
    ASSERT_EQ(b.Skins().size(), 3u);
    const std::pair<int, bool> owned[] = {{0, false}, {9, true}, {4, false}};  // in the order acquired
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.Skins()[i].skinIdx, owned[i].first) << i;
        EXPECT_EQ(b.Skins()[i].hasCustomTrail, owned[i].second) << i;
    }
    EXPECT_TRUE(b.IsInInventory(9));
    EXPECT_FALSE(b.IsInInventory(5));
}

}  // namespace
}  // namespace plimo

namespace plimo {
namespace {
// A save held at its last sync until the test lets it go, and the thread it ran on.
std::atomic<bool> saveReleased{false}, saveHeld{false};
std::thread::id saveThread;
void HoldAtSync(SaveStep step) {
    if (step != SaveStep::TEMPORARY_SYNCED) return;
    saveThread = std::this_thread::get_id();
    saveHeld = true;
    // Bounded, so a save on the caller's own thread cannot hang the suite.
    for (int i = 0; i < 1000 && !saveReleased; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
}  // namespace

// A save is written by the save's own worker, not by whoever asked for it
// (a frame never waits for the disk's syncs), and the saves made meanwhile
// follow in their order: the newest is the save, the one before the backup.
TEST(PlayerInventoryTest, SavesAreWrittenOffTheCallersThreadInTheirOrder) {
    std::string dir = test::Scratch("inventory-queue").string();
    host::LogCapture quiet;
    saveReleased = false;
    saveHeld = false;
    SetSaveStepHook(HoldAtSync);
    {
        PlayerInventory inv;
        inv.SetSaveDir(dir);
        inv.LoadPlayerData("");
        inv.AddCoins(5);
        inv.SavePlayerData(3);
        for (int i = 0; i < 1000 && !saveHeld; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(saveHeld);
        EXPECT_NE(saveThread, std::this_thread::get_id());
        inv.AddCoins(7);
        inv.SavePlayerData(4);  // behind the one held
        saveReleased = true;
    }  // what is queued is written before the inventory goes
    SetSaveStepHook(nullptr);
    PlayerInventory b;
    b.SetSaveDir(dir);
    EXPECT_EQ(b.LoadPlayerData(""), 4);
    EXPECT_EQ(b.Coins(), 12);
    PlayerData backup;
    std::string log;
    std::filesystem::remove(dir + "/playerData.save");
    ASSERT_EQ(LoadPlayerDataFile(dir + "/playerData.save", backup, log), LoadResult::FROM_BACKUP);
    EXPECT_EQ(backup.currStage, 3);
    EXPECT_EQ(backup.currCoin, 5);
}

}  // namespace plimo
