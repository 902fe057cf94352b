// The player's progress when the disk will not keep it: the player is told
// once, in their language, purchases wait until it can be kept again, the
// game keeps trying and says when it can; and ad removal bought through the
// store comes back through its restore when the preference store is lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "flow/LanguageType.h"
#include "flow/SaveGuard.h"
#include "flow/TimeController.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "progression/SaveQueue.h"
#include "services/AdSDK.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

std::string Title(Game& g) {
    EditorPopup* p = g.popups().Showing();
    return p ? p->Title() : std::string("(no dialog)");
}
std::string Message(Game& g) {
    EditorPopup* p = g.popups().Showing();
    return p ? p->Message() : std::string("(no dialog)");
}
void CloseDialog(Game& g) {
    g.popups().OnBackKey();
    test::Frames(g, 2);
}
// Both writers try again now (the folder is back), then the game looks.
void RetryAndLook(Game& g) {
    g.prefs().RetryNow();
    if (SaveQueue* q = g.gm().Inventory().Saves()) q->RetryNow();
    g.SettleDisk();
    test::Frames(g, 1);
}

TEST(ProgressOnDiskTest, AFolderThatRefusesTheProgressIsToldAndPausesPurchasesUntilItTakesItAgain) {
    const fs::path dir = test::Scratch("progress-refused") / "data";
    auto g = test::MakeGame({.render = true, .dataDir = dir.string(), .diskRetrySeconds = 0.05});
    ASSERT_TRUE(test::FramesUntil(*g, [&] { return g->iap().IsInitialised(); }, 120));
    g->gm().SelectLanguage(static_cast<int>(LANGUAGE_TYPE::ENGLISH));
    g->gm().GetCoin(50);
    g->SettleDisk();
    test::Frames(*g, 1);
    ASSERT_TRUE(g->saveGuard().ProgressKept());
    const host::Localization& texts = *g->engine().ctx.localization;

    // The data folder goes (a file in its place stops root as well).
    fs::rename(dir, dir.string() + ".away");
    std::ofstream(dir) << "not a folder";
    g->gm().GetCoin(25);  // a reward: saved at once, or so the game asks
    g->SettleDisk();
    test::Frames(*g, 1);
    EXPECT_FALSE(g->saveGuard().ProgressKept());
    EXPECT_EQ(Title(*g), texts.Get(SaveGuard::TROUBLE_TITLE));
    EXPECT_EQ(Message(*g), texts.Get(SaveGuard::TROUBLE_WRITE));
    CloseDialog(*g);
    test::Frames(*g, 30);
    EXPECT_EQ(g->popups().Showing(), nullptr) << "told once, not at every attempt";

    // A coin pack now would be granted and lost: it is refused, and said why.
    g->store().nextOutcome = {StoreOutcome::SUCCESS};
    g->iap().Purchase("gold_6");
    test::Frames(*g, 45);
    EXPECT_FALSE(g->store().SheetShown());
    EXPECT_EQ(g->gm().CurrCoin(), 75);
    EXPECT_EQ(Message(*g), texts.Get(SaveGuard::PURCHASE_PAUSED));
    CloseDialog(*g);

    // The folder is back: the waiting progress lands, the player hears so,
    // and the shop sells again.
    fs::remove(dir);
    fs::rename(dir.string() + ".away", dir);
    RetryAndLook(*g);
    EXPECT_TRUE(g->saveGuard().ProgressKept());
    EXPECT_EQ(Title(*g), texts.Get(SaveGuard::AGAIN_TITLE));
    EXPECT_EQ(Message(*g), texts.Get(SaveGuard::AGAIN));
    CloseDialog(*g);
    g->store().nextOutcome = {StoreOutcome::SUCCESS};
    g->iap().Purchase("gold_6");
    test::Frames(*g, 45);
    EXPECT_EQ(g->gm().CurrCoin(), 675);
    g.reset();
    auto again = test::MakeGame({.dataDir = dir.string()});
    test::Frames(*again, 2);
    EXPECT_EQ(again->gm().CurrCoin(), 675);
}

// Ad removal is bought for good: the store keeps its receipt apart from the
// game's preferences, so a store lost whole (and its backup with it) gives
// it back at the player's restore.
TEST(ProgressOnDiskTest, AdRemovalComesBackThroughRestoreWhenThePreferencesAreLost) {
    struct Loss {
        const char* what;
        bool damaged;  // garbage in both files, else both gone
    } losses[] = {{"store and backup damaged", true}, {"store and backup deleted", false}};
    for (const Loss& l : losses) {
        SCOPED_TRACE(l.what);
        const fs::path dir = test::Scratch(std::string("progress-restore-") + (l.damaged ? "damaged" : "deleted"));
        auto noAds = [](Game& g) { return g.gm().StoredInt(TimeCtrlKey::StoredNoAds); };
        {
            auto g = test::MakeGame({.dataDir = dir.string()});
            ASSERT_TRUE(test::FramesUntil(*g, [&] { return g->iap().IsInitialised(); }, 120));
            g->store().nextOutcome = {StoreOutcome::SUCCESS};
            g->iap().Purchase("ads_6");
            ASSERT_TRUE(test::FramesUntil(*g, [&] { return noAds(*g) == 1; }, 120));
        }
        for (const char* name : {"prefs.sqlite", "prefs.sqlite.bak"}) {
            fs::remove(dir / name);
            if (l.damaged) std::ofstream(dir / name) << "nothing SQLite could read";
        }
        host::LogCapture quiet;
        auto g = test::MakeGame({.dataDir = dir.string()});
        ASSERT_TRUE(test::FramesUntil(*g, [&] { return g->iap().IsInitialised(); }, 120));
        ASSERT_EQ(noAds(*g), 0) << "the preferences are gone";
        g->iap().Restore();
        EXPECT_TRUE(test::FramesUntil(*g, [&] { return noAds(*g) == 1; }, 120));
        EXPECT_FALSE(g->adSdk().IsShowSplash());
    }
}

}  // namespace
}  // namespace plimo
