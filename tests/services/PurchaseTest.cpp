// The purchases: what each product grants, ad removal's coins paid once
// however often the store reports it, every failure reason's dialog, restore
// that succeeds and restore that fails, a store that did not start, the
// purchase sheet, the catalog's checks and malformed store messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "flow/TimeController.h"
#include "host/Engine.h"
#include "host/Prefs.h"
#include "services/AdSDK.h"
#include "services/DesktopAdNetwork.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"
#include "services/StoreCatalog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Drives the game's purchase path end to end and reads the results from the coin balance, the
// stored ad-removal flag and the popup on screen. A test acts on iap or store, runs frames so that
// the report can travel back, and only then checks. Buy presets the store's outcome, so no sheet
// needs answering; the sheet tests leave it unset and answer the sheet themselves. Some tests skip
// the store and hand iap a completed purchase or a raw message. The catalog tests at the end need
// no game and read only product documents.
struct PurchaseTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    // These references are bound from game during construction, so game has to stay declared above
    // them.
    IAPManger& iap = game->iap();
    SandboxStore& store = game->store();
    GameManager& gm = game->gm();

    // A fatal failure here keeps the test body from running, so no test buys from a store that is
    // still starting after 120 frames.
    void SetUp() override { ASSERT_TRUE(test::FramesUntil(*game, [this] { return iap.IsInitialised(); }, 120)); }
    int NoAds() const { return gm.StoredInt(TimeCtrlKey::StoredNoAds); }
    std::string DialogMessage() const {
        EditorPopup* p = game->popups().Showing();
        // With no popup showing, a failed comparison prints "(none)" and no null pointer is read.
        return p ? p->Message() : std::string("(none)");
    }
    std::string DialogTitle() const {
        EditorPopup* p = game->popups().Showing();
        return p ? p->Title() : std::string("(none)");
    }
    void CloseDialog() {
        // Goes straight to the popups, past the engine's input queue; the back key test uses the
        // queue because there the routing is what it checks.
        game->popups().OnBackKey();
        test::Frames(*game, 2);
    }
    // A purchase the store completes by itself, its report delivered.
    void Buy(const std::string& id, StoreOutcome outcome = {StoreOutcome::SUCCESS}) {
        // The outcome has to be in place before Purchase, which otherwise leaves a sheet up
        // waiting for an answer.
        store.nextOutcome = outcome;
        iap.Purchase(id);
        test::Frames(*game, 45);
    }
};

TEST_F(PurchaseTest, EachProductGrantsWhatItSells) {
    struct Case {
        const char* id;
        int coins;
        bool removesAds;
    } cases[] = {{"gold_6", 600, false}, {"gold_12", 1800, false}, {"gold_30", 6000, false},
                 {"ads_6", 200, true},   {"time_6", 200, true},    {"no_such_pack", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new game for each product, because ad removal pays once per stored flag: in a shared
        // game time_6 after ads_6 would add 0 and not 200.
        auto fresh = test::MakeGame();
        fresh->gm().SetStoredInt(TimeCtrlKey::StoredNoAds, 0);
        int before = fresh->gm().CurrCoin();
        fresh->iap().OnPurchaseComplete(c.id);
        // The difference is compared, so the case holds whatever balance a new game starts with.
        // An unknown id must add 0 and leave the flag and the splash ad alone.
        EXPECT_EQ(fresh->gm().CurrCoin() - before, c.coins);
        EXPECT_EQ(fresh->gm().StoredInt(TimeCtrlKey::StoredNoAds), c.removesAds ? 1 : 0);
        EXPECT_EQ(fresh->adSdk().IsShowSplash(), !c.removesAds);
    }
}

TEST_F(PurchaseTest, ACoinPackIsSavedWithThePlayer) {
    std::string dir = test::Scratch("purchase-save").string();
    {
        // The inner scope destroys this game before the next one opens the same folder, so the
        // 1800 read at the end can only come from the saved data.
        auto g = test::MakeGame({.dataDir = dir});
        test::Frames(*g, 2);
        g->iap().OnPurchaseComplete("gold_12");
        EXPECT_EQ(g->gm().CurrCoin(), 1800);
    }
    auto again = test::MakeGame({.dataDir = dir});
    test::Frames(*again, 2);
    EXPECT_EQ(again->gm().CurrCoin(), 1800);
}

TEST_F(PurchaseTest, AdRemovalPaysItsCoinsOnceHoweverOftenItIsReported) {
    game->adNetwork().FinishLoads();
    test::Frames(*game, 2);
    game->ads().ShowBanner();
    test::Frames(*game, 2);
    // Without a banner on screen first, its absence after the purchase would prove nothing.
    ASSERT_TRUE(game->adNetwork().BannerShown());
    Buy("ads_6");
    EXPECT_EQ(gm.CurrCoin(), 200);
    EXPECT_FALSE(game->adNetwork().BannerShown());
    // A second report of the same purchase, the other ad-removal product, and a restore.
    iap.OnPurchaseComplete("ads_6");
    Buy("time_6");
    iap.Restore();
    test::Frames(*game, 3);
    // One payment of 200. Had ads_6 twice and time_6 each paid, the balance would be 600 before
    // the restore is even counted.
    EXPECT_EQ(gm.CurrCoin(), 200);
    EXPECT_EQ(NoAds(), 1);
    EXPECT_FALSE(game->adSdk().IsShowSplash());
    // Asking for a banner again shows that the purchase blocks later ones too, and does not merely
    // take down the one showing.
    game->ads().ShowBanner();
    test::Frames(*game, 2);
    EXPECT_FALSE(game->adNetwork().BannerShown());
    // Rewarded videos stay.
    EXPECT_TRUE(game->ads().IsVideoReady());
}

TEST_F(PurchaseTest, EveryFailureReasonHasItsDialogAndGrantsNothing) {
    struct Case {
        const char* reason;
        const char* message;
    } cases[] = {{"purchasingUnavailable", "支付功能不可用"}, {"existingPurchasePending", "有订单正在支付"},
                 {"productUnavailable", "该商品不可用"},     {"signatureInvalid", "未知的错误"},
                 {"userCancelled", "用户取消了"},            {"paymentDeclined", "未知的错误"},
                 {"duplicateTransaction", "重复的订单"},     {"unknown", "未知的错误"},
                 {"cancel", "用户取消了"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        StoreOutcome o;
        // The names run through the store's own parser, so a reason it does not recognise fails
        // here and not as a wrong dialog.
        ASSERT_TRUE(ParseStoreOutcome(c.reason, o));
        Buy("gold_30", o);
        EXPECT_EQ(DialogTitle(), "支付失败");
        EXPECT_EQ(DialogMessage(), c.message);
        // All the cases share one game, so a pack granted by mistake (6000 coins) would also show
        // in every later round.
        EXPECT_EQ(gm.CurrCoin(), 0);
        // Clears the popup so that the next round cannot pass on this round's message.
        CloseDialog();
    }
    // A reason the table does not know is the catch-all.
    for (const char* m : {R"({"event":"purchaseFailed","productId":"gold_6","reason":42})",
                          R"({"event":"purchaseFailed","productId":"gold_6","reason":"declined"})"}) {
        iap.OnStoreMessage(m);
        test::Frames(*game, 1);
        EXPECT_EQ(DialogMessage(), "未知的错误") << m;
        CloseDialog();
    }
}

TEST_F(PurchaseTest, RestoreSaysRestoredOnlyWhenItWas) {
    Buy("ads_6");
    ASSERT_EQ(gm.CurrCoin(), 200);
    // A new installation on the same store account: ad removal comes back, its coins do not.
    gm.SetStoredInt(TimeCtrlKey::StoredNoAds, 0);
    // With the flag cleared, the restore's report counts as a first one and pays again: 200 from
    // the purchase plus 200 here is 400.
    iap.Restore();
    test::Frames(*game, 3);
    EXPECT_EQ(DialogTitle(), "恢复购买");
    EXPECT_EQ(DialogMessage(), "恢复购买完成!");
    EXPECT_EQ(NoAds(), 1);
    EXPECT_EQ(gm.CurrCoin(), 400);  // that installation had never been paid them
    CloseDialog();

    struct Failure {
        const char* why;
        std::function<void()> make;
    } failures[] = {{"the store did not start", [this] { store.Reinitialise(false); }},
                    {"the store refused it", [this] { store.nextOutcome = {StoreOutcome::FAIL}; }},
                    {"no network", [this] { game->engine().native.internetReachable = false; }}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.why);
        // Both switches are put back before each case. Otherwise the store closed by the first
        // case would make the second fail for the wrong reason.
        store.Reinitialise(true);
        game->engine().native.internetReachable = true;
        test::Frames(*game, 2);
        f.make();
        iap.Restore();
        test::Frames(*game, 3);
        EXPECT_EQ(DialogTitle(), "恢复购买");
        EXPECT_EQ(DialogMessage(), "恢复购买失败,请稍后再试");
        CloseDialog();
    }
}

TEST_F(PurchaseTest, AStoreThatDidNotStartSellsNothing) {
    EXPECT_EQ(iap.GetProductPrice("gold_12"), "¥12");
    store.Reinitialise(false);
    test::Frames(*game, 2);
    EXPECT_FALSE(iap.IsInitialised());
    // The price is empty while the store is down, though the same product had one a moment before.
    EXPECT_EQ(iap.GetProductPrice("gold_12"), "");
    iap.Purchase("gold_6");
    test::Frames(*game, 2);
    EXPECT_FALSE(store.SheetShown());
    EXPECT_EQ(DialogMessage(), "支付功能不可用");
    EXPECT_EQ(gm.CurrCoin(), 0);
    CloseDialog();
    // Opening the coin shop says so only on Apple's store; the offers are hidden either way.
    iap.OnPanelEnabled();
    test::Frames(*game, 2);
    EXPECT_EQ(game->popups().Showing(), nullptr);
    // The platform is a plain field, so both branches can be tested on one machine.
    iap.isIOS = true;
    iap.OnPanelEnabled();
    test::Frames(*game, 2);
    EXPECT_EQ(DialogTitle(), "加载失败");
    CloseDialog();
    store.Reinitialise(true);
    test::Frames(*game, 2);
    EXPECT_TRUE(iap.IsInitialised());
}

TEST_F(PurchaseTest, TheSheetWaitsForThePlayer) {
    iap.Purchase("gold_6");
    // Longer than the 45 frames Buy allows, to show that an unanswered sheet does not complete by
    // itself.
    test::Frames(*game, 60);
    ASSERT_TRUE(store.SheetShown());
    EXPECT_EQ(store.SheetProduct(), "gold_6");
    // A second purchase while one is being paid.
    iap.Purchase("gold_30");
    test::Frames(*game, 2);
    EXPECT_EQ(DialogMessage(), "有订单正在支付");
    CloseDialog();
    store.AnswerSheet(true);
    test::Frames(*game, 2);
    EXPECT_FALSE(store.SheetShown());
    // Only the first gold_6 counts; a gold_30 that had slipped through would add another 6000.
    EXPECT_EQ(gm.CurrCoin(), 600);
    iap.Purchase("gold_6");
    test::Frames(*game, 2);
    store.AnswerSheet(false);
    test::Frames(*game, 2);
    EXPECT_EQ(DialogMessage(), "用户取消了");
    EXPECT_EQ(gm.CurrCoin(), 600);
}

TEST_F(PurchaseTest, TheBackKeyCancelsTheSheetAndLeavesTheShopOpen) {
    gm.ShowUI(UIState::SHOP);
    test::Frames(*game, 30);
    ASSERT_EQ(gm.CurrUIState(), UIState::SHOP);
    iap.Purchase("gold_12");
    test::Frames(*game, 2);
    ASSERT_TRUE(store.SheetShown());
    // Queued as real input, so the game decides who takes the key: first the sheet, then the
    // dialog its cancelling opened, then the shop.
    game->engine().input.QueueBack();
    test::Frames(*game, 2);
    EXPECT_FALSE(store.SheetShown());
    EXPECT_EQ(DialogMessage(), "用户取消了");
    EXPECT_EQ(gm.CurrUIState(), UIState::SHOP) << "the key was the sheet's, not the shop's";
    EXPECT_EQ(gm.CurrCoin(), 0);
    // The dialog takes the next one; the one after closes the shop.
    game->engine().input.QueueBack();
    test::Frames(*game, 2);
    EXPECT_EQ(game->popups().Showing(), nullptr);
    EXPECT_EQ(gm.CurrUIState(), UIState::SHOP);
    game->engine().input.QueueBack();
    test::Frames(*game, 30);
    EXPECT_NE(gm.CurrUIState(), UIState::SHOP);
}

TEST_F(PurchaseTest, MalformedStoreMessagesChangeNothing) {
    for (const char* m : {"", "not json", "[]", R"({"event": 3})", R"({"event":"purchaseComplete"})",
                          R"({"event":"purchaseComplete","productId":600})", R"({"event":"somethingElse","productId":"gold_6"})"}) {
        iap.OnStoreMessage(m);
        test::Frames(*game, 1);
        EXPECT_EQ(gm.CurrCoin(), 0) << m;
        // Unreadable messages stay silent, unlike a purchaseFailed with an unknown reason, which
        // still opens the catch-all dialog.
        EXPECT_EQ(game->popups().Showing(), nullptr) << m;
    }
    // A restore's end that does not say it succeeded is a failure.
    iap.OnStoreMessage(R"({"event":"restoreFinished","success":"yes"})");
    test::Frames(*game, 1);
    EXPECT_EQ(DialogMessage(), "恢复购买失败,请稍后再试");
}

TEST(StoreCatalogTest, TheShippedCatalogSellsTheFiveProducts) {
    std::vector<std::string> problems;
    StoreCatalog c = StoreCatalog::Load(std::string(PLIMO_CONTENT_DIR) + "/config/products.json", problems);
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const char* id : {"ads_6", "time_6", "gold_6", "gold_12", "gold_30"}) EXPECT_NE(c.Find(id), nullptr) << id;
    EXPECT_FALSE(c.Find("ads_6")->consumable);
    EXPECT_TRUE(c.Find("gold_30")->consumable);
}

TEST(StoreCatalogTest, ADamagedEntryIsLeftOutWithItsField) {
    struct Case {
        const char* doc;
        size_t kept;
        const char* problem;
    } cases[] = {
        {R"({"products":[{"id":"a","type":"consumable","title":"T","price":"P"},{"id":"b","type":"rental","title":"T","price":"P"}]})",
         1, "products[1].type"},
        {R"({"products":[{"id":"a","type":"consumable","title":"T","price":"P"},{"id":"a","type":"consumable","title":"T","price":"P"}]})",
         1, "products[1].id"},
        {R"({"products":[{"type":"consumable","title":"T","price":"P"}]})", 0, "products[0].id"},
        {R"({"products":[{"id":"a","type":"consumable","title":"T","price":"P","cost":3}]})", 0, "cost"},
        {R"({"products":{}})", 0, "products"},
        {R"({"goods":[]})", 0, "goods"},
        {"not json", 0, "shop.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> problems;
        StoreCatalog cat = StoreCatalog::Parse(c.doc, "shop.json", problems);
        EXPECT_EQ(cat.products.size(), c.kept);
        // Fatal, since problems[0] is read next. It also holds each document to a single problem:
        // "goods" is reported without a second complaint about the absent "products".
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the document's name.
        EXPECT_EQ(problems[0].rfind("shop.json", 0), 0u) << problems[0];
    }
}

}  // namespace
}  // namespace plimo
