// The skin shop in a whole game: the action button's meaning for every kind
// of centred skin, the strip settling on the frog nearest where a drag or a
// flick would have it rest, and the random purchase riding to the drawn skin
// and charging exactly once, or not at all.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "flow/CoinShopPanel.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/SkinInfo.h"
#include "flow/TimeController.h"
#include "host/ui/ScrollRect.h"
#include "services/AdSDK.h"
#include "services/DesktopAdNetwork.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;
using K = TimeCtrlKey;

// Drives a complete game through the skin and coin shops and reads the results back from the
// widgets, the inventory and the stored counters. A test calls Fresh first, then arranges skins,
// coins and counters, then calls Open, and only after that presses or drags. Most outcomes arrive
// over several frames, so the tests run frames or wait on a condition before they look. The table
// tests build a new game for each row, which keeps coins, owned skins and cool-downs from leaking
// into the next one.
struct SkinShopTest : ::testing::Test {
    std::unique_ptr<Game> game;
    void Fresh() {
        // Replacing the game destroys the previous one, so references taken from Shop(), Gm() or a
        // TimeController must be fetched again after this call.
        game = test::MakeGame({});
        Frames(*game, 2);
        // The ad network's loads are completed by hand here, so a test can press a video button
        // straight after Fresh without waiting for an ad.
        game->adNetwork().FinishLoads();
        Frames(*game, 1);
    }
    GameManager& Gm() { return game->gm(); }
    ScrollRectSnap& Shop() {
        // The screen is asked for before the pointer is dereferenced, so a test may use the shop
        // without having opened it.
        Gm().NeedScreen(UIState::SKIN);
        return *game->skinShop();
    }
    void Open() {
        Gm().ShowUI(UIState::SKIN);
        Frames(*game, 30);
    }
    // Puts a skin straight into the inventory without going through the shop. Callers set the
    // coins afterwards, so the balance they test with does not depend on this step.
    void Own(int skin) {
        SkinData s;
        Gm().LoadSkinData(skin, s);
        Gm().GetNewSkin(s, 0);
    }
    // Adds the difference to the current balance, which may be negative: with 250 coins,
    // SetCoins(100) adds -150. The result is the exact total whatever happened before.
    void SetCoins(int coins) { Gm().Inventory().AddCoins(coins - Gm().CurrCoin()); }
    // Lets the strip come to rest on its own.
    void Settle() { ASSERT_TRUE(test::FramesUntil(*game, [&] { return !Shop().Moving(); }, 600)); }
    // A report the native side sends late, or a second time.
    void Report(const char* callback) {
        AdSDK& sdk = game->adSdk();
        // The message takes the route of a native callback: the callback object's name, the
        // receiver method and a JSON body that holds only the callback's name. The frame
        // afterwards gives the game time to act on it.
        game->engine().native.SendMessage(sdk.callbackObjName, AdSDK::RECEIVER,
                                          std::string(R"({"callback": ")") + callback + "\"}");
        Frames(*game, 1);
    }
    // Gives the strip's place on the screen, from which the drag and tap tests work out pointer
    // positions that hold for any screen size.
    host::Rect Strip() { return host::ui::RectOf(Shop().rectFaster->object()).ScreenRect(); }
};

// The rows sit on both sides of each limit: 99 and 100 coins, endless record 19 and 20, 29 and 30
// videos. Special skins ignore the balance, so 5000 coins still give EARN for skin 6.
TEST_F(SkinShopTest, TheActionButtonSaysWhatTheCentredSkinAllows) {
    struct Case {
        const char* what;
        int skin;
        int coins;
        // Runs on the new game before the coins are set and the shop is opened; left empty where
        // the starting state is enough.
        std::function<void(SkinShopTest&)> setUp;
        ShopAction action;
        bool buttonShown, howToGetShown;
    } cases[] = {
        {"the worn skin", 0, 0, {}, ShopAction::SELECTED, false, false},
        {"an owned skin not worn", 3, 0, [](SkinShopTest& t) { t.Own(3); }, ShopAction::SELECT, true, false},
        {"affordable: 1 owned, direct price 100", 2, 100, {}, ShopAction::BUY, true, false},
        {"too dear by one coin", 2, 99, {}, ShopAction::SHOP, true, false},
        {"special, not earned (stage 100)", 6, 5000, {}, ShopAction::EARN, false, true},
        {"special, earned: stage 100 unlocked", 6, 0, [](SkinShopTest& t) { t.Gm().SetCurrStage(100); },
         ShopAction::CLAIM, true, false},
        {"special, endless record 19 is not enough", 14, 0,
         [](SkinShopTest& t) { t.Gm().SetStoredInt(K::EndlessBestStage, 19); }, ShopAction::EARN, false, true},
        {"special, earned: endless floor 20", 14, 0,
         [](SkinShopTest& t) { t.Gm().SetStoredInt(K::EndlessBestStage, 20); }, ShopAction::CLAIM, true, false},
        {"special, earned: the star box's skin", 15, 0,
         [](SkinShopTest& t) { t.Gm().SetStoredInt(K::StarBoxRewardSkin, 1); }, ShopAction::CLAIM, true, false},
        {"special, earned: the stage-clear reel's skin", 25, 0,
         [](SkinShopTest& t) { t.Gm().SetStoredInt(K::StageClearRewardSkin, 1); }, ShopAction::CLAIM, true, false},
        {"special, 29 videos are not enough", 27, 0,
         [](SkinShopTest& t) { t.Gm().SetStoredInt(K::PlayVideosCount, 29); }, ShopAction::EARN, false, true},
        {"special, earned: 30 videos", 27, 0, [](SkinShopTest& t) { t.Gm().SetStoredInt(K::PlayVideosCount, 30); },
         ShopAction::CLAIM, true, false},
        {"special and owned", 15, 0, [](SkinShopTest& t) { t.Own(15); }, ShopAction::SELECT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.setUp) c.setUp(*this);
        // Set after setUp, so the row's coin figure is final even if the setup touched the
        // balance.
        SetCoins(c.coins);
        Open();
        ScrollRectSnap& shop = Shop();
        shop.CentreOn(c.skin);
        Settle();
        // The strip has stopped by now; two more frames let the button and texts catch up with the
        // centred skin before they are read.
        Frames(*game, 2);
        EXPECT_EQ(shop.MinButtonNum(), c.skin);
        EXPECT_EQ(shop.CurrentAction(), c.action);
        EXPECT_EQ(shop.buyButton->object().ActiveSelf(), c.buttonShown);
        EXPECT_EQ(shop.selectedImg->ActiveSelf(), c.action == ShopAction::SELECTED);
        EXPECT_EQ(shop.otherGetTMP->object().ActiveSelf(), c.howToGetShown);
        // Whether the button can be pressed matters only while it is shown, so rows with a hidden
        // button skip this check.
        if (c.buttonShown) {
            EXPECT_TRUE(shop.buyButton->interactable);
        }
    }
}

TEST_F(SkinShopTest, PressingTheButtonDoesWhatItSays) {
    // Claiming a special skin adds it once; buying charges twice the random
    // price after the confirmation; too dear leads to the coin shop.
    Fresh();
    // This stored value makes skin 15 count as earned, so its button claims instead of telling how
    // to get it.
    Gm().SetStoredInt(K::StarBoxRewardSkin, 1);
    SetCoins(100);
    Open();
    ScrollRectSnap& shop = Shop();
    shop.CentreOn(15);
    Settle();
    Frames(*game, 2);
    shop.buyButton->Click();
    Frames(*game, 2);
    EXPECT_TRUE(Gm().IsInInventory(15));
    EXPECT_EQ(Gm().SkinIdx(), 15);
    EXPECT_EQ(Gm().CurrCoin(), 100) << "a claim is free";
    shop.CentreOn(15);
    Frames(*game, 2);
    // The two are the starting skin 0 and the claimed 15. Centring on 15 again must not repeat the
    // claim.
    EXPECT_EQ(Gm().Inventory().Skins().size(), 2u) << "no second copy";
    // Two owned: random 100, direct 200; 100 coins are not enough.
    shop.CentreOn(2);
    Settle();
    Frames(*game, 2);
    EXPECT_EQ(shop.CurrentAction(), ShopAction::SHOP);
    // With too few coins the same button changes the screen instead of opening the confirmation.
    shop.buyButton->Click();
    Frames(*game, 2);
    EXPECT_EQ(Gm().CurrUIState(), UIState::SHOP);
    Gm().ShowUI(UIState::SKIN);
    Frames(*game, 30);
    // Two skins are owned, so the random price is 2 x 50 = 100 and the direct price 200. 250 coins
    // cover it and leave 50, a remainder that would expose a wrong charge.
    SetCoins(250);
    shop.CentreOn(2);
    Settle();
    Frames(*game, 2);
    ASSERT_EQ(shop.CurrentAction(), ShopAction::BUY);
    shop.buyButton->Click();
    Frames(*game, 1);
    // The click only opens the confirmation; the purchase itself starts with PurchaseBySelect.
    ASSERT_TRUE(shop.confirmObj->ActiveSelf());
    EXPECT_EQ(shop.confirmPriceTMP->text, "200");
    shop.PurchaseBySelect();
    shop.PurchaseBySelect();  // a second press while it plays buys nothing more
    // A direct purchase plays its sequence under the same flag as a random one, so this wait
    // serves both. Skin and coins are checked once it has ended.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !shop.IsRandomPurchasing(); }, 300));
    EXPECT_TRUE(Gm().IsInInventory(2));
    EXPECT_EQ(Gm().CurrCoin(), 50);
    EXPECT_EQ(Gm().SkinIdx(), 2);
    // Three skins are owned now, 0, 15 and 2, so the next random price is 3 x 50 and the progress
    // counts 3 of 28.
    EXPECT_EQ(shop.RandomPriceText(), "150");
    EXPECT_EQ(shop.skinProgressBar_Text->text, "3/28");
}

// Each row drags from frog 5, which leaves frogs on both sides. A drag that stops must land on the
// frog nearest the release point, while a flick to the left must land beyond it.
TEST_F(SkinShopTest, TheStripSettlesOnTheFrogNearestWhereItWouldRest) {
    struct Case {
        const char* what;
        float pixels;  // to the left, in screen pixels
        int frames;    // over how many frames
        bool hold;     // the finger stops before letting go
        bool expectFurther;  // a flick carries past the finger
    } cases[] = {
        {"a short slow drag falls back", 0.2f, 30, true, false},
        {"a slow drag over two frogs", 0.75f, 40, true, false},
        {"a drag held still at its end", 0.45f, 5, true, false},
        {"a quick flick coasts on", 0.35f, 3, false, true},
        {"a long quick flick", 0.8f, 4, false, true},
        {"a flick the other way stops at the first frog", -0.6f, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open();
        ScrollRectSnap& shop = Shop();
        shop.CentreOn(5);
        Settle();
        host::Rect r = Strip();
        // The row's figure is multiplied by the strip's width, so 0.35 moves the pointer over 35
        // percent of it and a negative figure moves it right. The press lands at three quarters of
        // the width; the 0.8 row therefore ends at -0.05, just outside the strip, and the drag has
        // to follow it there.
        float y = r.y + r.h / 2, from = r.x + r.w * 0.75f, dist = c.pixels * r.w;
        test::Press(*game, {from, y});
        // The path is cut into equal steps, so fewer frames over the same distance mean a faster
        // pointer. That speed is what separates a flick from a drag.
        for (int i = 1; i <= c.frames; ++i) test::MoveTo(*game, {from - dist * i / c.frames, y});
        // Twelve frames with the pointer still let the drag's speed die away, so the release
        // counts as a drag even after a quick movement such as 0.45 in 5 frames.
        if (c.hold) Frames(*game, 12);
        // Read before the release, because the strip starts moving on its own afterwards and the
        // finger's last position would be lost.
        float released = shop.panel->anchoredPosition.x;
        test::Release(*game);
        Settle();
        float rest = shop.panel->anchoredPosition.x;
        float spacing = ScrollRectSnap::SCALE_UP_DIST;
        // The panel moves left by one spacing per frog, so its rest position is a negative
        // multiple of the spacing. A stop slightly short of a frog would leave a remainder close
        // to a whole spacing and fail as well.
        EXPECT_FLOAT_EQ(std::fmod(-rest, spacing), 0) << "it rests exactly on a frog";
        int expected = ScrollRectSnap::NearestButton(released, spacing, 28);
        // Only the direction is checked, since how far a flick coasts depends on its speed. The
        // flick to the right is expected to run as far as frog 0, the end of the strip.
        if (c.expectFurther) EXPECT_GT(shop.MinButtonNum(), expected) << "a flick goes on past the finger";
        else if (c.pixels < 0) EXPECT_EQ(shop.MinButtonNum(), 0);
        else EXPECT_EQ(shop.MinButtonNum(), expected);
        // Ties the reported frog to the panel's real place: at -2 spacings it must be frog 2.
        EXPECT_EQ(shop.MinButtonNum(), static_cast<int>(std::lround(-rest / spacing)));
    }
}

// A press and release without movement has to count as a tap, not as a drag of length zero that
// would settle back on frog 0.
TEST_F(SkinShopTest, ATapOnASideFrogBringsItToTheMiddle) {
    Fresh();
    Open();
    ScrollRectSnap& shop = Shop();
    host::Rect r = Strip();
    // Frog 1 stands one spacing right of the middle.
    float k = r.w / host::ui::RectOf(shop.rectFaster->object()).sizeDelta.x;
    test::Press(*game, {r.x + r.w / 2 + ScrollRectSnap::SCALE_UP_DIST * k, r.y + r.h / 2});
    test::Release(*game);
    Settle();
    EXPECT_EQ(shop.MinButtonNum(), 1);
    EXPECT_FLOAT_EQ(shop.panel->anchoredPosition.x, -ScrollRectSnap::SCALE_UP_DIST);
}

// Calls static functions only, so no game is made and the fixture's helpers, which need one, must
// not be used here.
TEST_F(SkinShopTest, NearestFrogTakesTheHigherNumberOnATie) {
    // -150 is exactly half a spacing of 300 and goes up to frog 1, while -149 stays at 0.
    // Positions past either end are held to the range: 100 gives 0 and -99999 gives 27, the last
    // of 28.
    EXPECT_EQ(ScrollRectSnap::NearestButton(-150, 300, 28), 1);
    EXPECT_EQ(ScrollRectSnap::NearestButton(-149, 300, 28), 0);
    EXPECT_EQ(ScrollRectSnap::NearestButton(100, 300, 28), 0);
    EXPECT_EQ(ScrollRectSnap::NearestButton(-99999, 300, 28), 27);
    // The argument is the number of skins owned, at 50 coins each, so 27 owned make 27 x 50 =
    // 1350.
    EXPECT_EQ(ScrollRectSnap::PriceFor(1), 50);
    EXPECT_EQ(ScrollRectSnap::PriceFor(27), 1350);
}

// The charge depends on the video's outcome: the purchase goes ahead only when the video was
// watched to the end. The other two rows must leave coins, skins and the sequence flag as they
// were.
TEST_F(SkinShopTest, TheRandomPurchaseRidesToTheDrawnSkinAndChargesOnce) {
    struct Case {
        const char* what;
        VideoOutcome video;
        bool bought;
    } cases[] = {
        {"watched to the end", VideoOutcome::COMPLETE, true},
        {"skipped", VideoOutcome::SKIP, false},
        {"never reports back", VideoOutcome::NEVER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // One coin short of 150, so a single charge of 50 leaves 99, which is below the next price
        // of 100.
        SetCoins(149);
        Gm().notifications.clear();
        Open();
        ScrollRectSnap& shop = Shop();
        ASSERT_EQ(shop.RandomPriceText(), "50");
        // The outcome has to be chosen before the press, since the press is what starts the video.
        game->adNetwork().nextVideo = c.video;
        shop.buyRandomButton->Click();
        Frames(*game, 1);
        // The limit is 2400 frames, long enough for the row whose video never reports and has to
        // be given up.
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 40));
        if (!c.bought) {
            // A late charge or a ride that starts after the video has closed would show up within
            // these frames.
            Frames(*game, 200);
            EXPECT_EQ(Gm().CurrCoin(), 149);
            EXPECT_EQ(Gm().Inventory().Skins().size(), 1u);
            EXPECT_FALSE(shop.IsRandomPurchasing());
            continue;
        }
        Frames(*game, 2);
        EXPECT_TRUE(shop.IsRandomPurchasing());
        // The panel covers the shop while the ride plays and must be gone again when the sequence
        // ends.
        EXPECT_TRUE(shop.blockingPanel->ActiveSelf());
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return !shop.IsRandomPurchasing(); }, 600));
        ASSERT_EQ(Gm().Inventory().Skins().size(), 2u);
        // The newest skin is the last in the inventory, and with two entries the other one is the
        // starting skin.
        int got = Gm().Inventory().Skins().back().skinIdx;
        // The draw must leave out the special skins, which have to be earned, and skin 0, which is
        // owned from the start.
        EXPECT_FALSE(ScrollRectSnap::IsCannotBuySkins(got));
        EXPECT_NE(got, 0);
        EXPECT_EQ(shop.MinButtonNum(), got) << "the ride ends on the drawn skin";
        EXPECT_EQ(Gm().SkinIdx(), got);
        EXPECT_EQ(Gm().CurrCoin(), 99) << "charged once";
        EXPECT_EQ(shop.RandomPriceText(), "100");
        EXPECT_FALSE(shop.blockingPanel->ActiveSelf());
        Report("onVideoComplete");  // the same video reported again
        // Enough frames for a second ride to begin and be noticed if the repeated report were
        // taken for a new one.
        Frames(*game, 120);
        EXPECT_EQ(Gm().CurrCoin(), 99);
        EXPECT_EQ(Gm().Inventory().Skins().size(), 2u);
        EXPECT_FALSE(shop.IsRandomPurchasing());
    }
}

TEST_F(SkinShopTest, WithEverythingOwnedTheRandomPurchaseChargesNothing) {
    Fresh();
    // Special skins stay unowned, which shows that they do not count as something left to draw.
    for (int s = 1; s < 28; ++s)
        if (!ScrollRectSnap::IsCannotBuySkins(s)) Own(s);
    SetCoins(5000);
    // The free skin of the try offer, with nothing left to give: the
    // tutorial's flag must not outlive the sequence, or the frog could
    // never be aimed again.
    Gm().SetFreeSkinGetTutorial(true);
    Open();
    ScrollRectSnap& shop = Shop();
    // Called directly because the button cannot be pressed in this state. The sequence itself has
    // to cope with an empty draw.
    shop.RandomPurchase();
    Frames(*game, 30);
    EXPECT_FALSE(shop.IsRandomPurchasing());
    EXPECT_FALSE(Gm().IsFreeSkinGetTutorial());
    EXPECT_EQ(Gm().CurrCoin(), 5000);
    // Of skins 1 to 27, 22 can be bought; with the starting skin that makes 23, so nothing was
    // added.
    EXPECT_EQ(Gm().Inventory().Skins().size(), 23u);
    EXPECT_FALSE(shop.buyRandomButton->interactable);
}

TEST_F(SkinShopTest, LeavingDuringASequenceGivesTheScreenBack) {
    Fresh();
    Gm().SetFreeSkinGetTutorial(true);
    Open();
    ScrollRectSnap& shop = Shop();
    shop.RandomPurchase();
    Frames(*game, 10);
    // Makes sure that the screen is left in the middle of the ride; after a finished sequence the
    // checks below would prove nothing.
    ASSERT_TRUE(shop.IsRandomPurchasing());
    Gm().CancelUI();
    Frames(*game, 30);
    // Leaving has to clear the tutorial flag itself, because the sequence that would have cleared
    // it was cut short.
    EXPECT_FALSE(Gm().IsFreeSkinGetTutorial());
    Open();
    EXPECT_FALSE(shop.IsRandomPurchasing());
    EXPECT_FALSE(shop.blockingPanel->ActiveSelf());
    // Dragging works through this component, so it has to be enabled again or the reopened strip
    // could not be moved.
    EXPECT_TRUE(shop.rectFaster->enabled());
}

// The daily count, the cool-down and the count toward the free skin change separately. A skipped
// video still uses up a try and starts the cool-down, but it neither lends a skin nor adds to the
// count.
TEST_F(SkinShopTest, TryASkinKeepsItsLimitsAndCoolDown) {
    struct Case {
        const char* what;
        int left, cooldown, tries;
        VideoOutcome video;
        bool lent;         // a skin is lent for the next run
        int leftAfter;     // tries left today
        bool cooling;      // the cool-down runs after the press
        int triesAfter;    // the stored count toward the free skin
        bool dialog;       // "limit reached"
    } cases[] = {
        {"a try watched to the end", 3, 0, 0, VideoOutcome::COMPLETE, true, 2, true, 1, false},
        {"the ninth try makes ten", 3, 0, 9, VideoOutcome::COMPLETE, true, 2, true, 10, false},
        {"after the free skin the count stays at -1", 3, 0, -1, VideoOutcome::COMPLETE, true, 2, true, -1, false},
        {"skipped: the try is spent, nothing lent", 3, 0, 0, VideoOutcome::SKIP, false, 2, true, 0, false},
        {"during the cool-down nothing happens", 3, 120, 0, VideoOutcome::COMPLETE, false, 3, true, 0, false},
        {"none left today: the dialog", 0, 0, 0, VideoOutcome::COMPLETE, false, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        TimeController& tc = *game->engine().ctx.slots.Get<TimeController>();
        tc.GetIntDailyRefresh(K::RandomTrySkinCount).Set(c.left);
        // A cool-down of 0 is left unset, so those rows start with a countdown that was never
        // started.
        if (c.cooldown > 0) tc.GetCountdown(K::RandomTrySkinCd).Set(c.cooldown);
        Gm().SetStoredInt(K::TrySkinCount, c.tries);
        Open();
        game->adNetwork().nextVideo = c.video;
        Gm().WatchAdAndTrySkin();
        Frames(*game, 1);
        // The result is not asserted, because the rows without a video end the wait at once.
        test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 40);
        Frames(*game, 5);
        // An index of 0 means that no skin is lent. A lent one is drawn from 1 to 27, so the
        // starting skin is never lent.
        EXPECT_EQ(Gm().TrySkinIdx() != 0, c.lent);
        if (c.lent) {
            EXPECT_GE(Gm().TrySkinIdx(), 1);
            EXPECT_LE(Gm().TrySkinIdx(), 27);
        }
        EXPECT_EQ(tc.GetIntDailyRefresh(K::RandomTrySkinCount).Value(), c.leftAfter);
        EXPECT_EQ(tc.GetCountdown(K::RandomTrySkinCd).Value() > 0, c.cooling);
        EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), c.triesAfter);
        EXPECT_EQ(game->popups().Showing() != nullptr, c.dialog);
        EXPECT_EQ(Gm().Inventory().Skins().size(), 1u) << "a try lends, it never gives";
    }
}

// At a stored count of 10 the press starts the free draw instead of a video. Afterwards the count
// becomes -1, which marks the gift as given and stops later tries from counting again.
TEST_F(SkinShopTest, TheTenthTryGivesAFreeSkinOnce) {
    Fresh();
    Gm().SetStoredInt(K::TrySkinCount, 10);
    Open();
    ScrollRectSnap& shop = Shop();
    Gm().WatchAdAndTrySkin();
    Frames(*game, 2);
    EXPECT_FALSE(game->adNetwork().Showing()) << "no video for the free skin";
    EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), 10) << "-1 only once the skin is given";
    // If the sequence had not started, this wait would end at once, and the inventory check after
    // it would fail.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !shop.IsRandomPurchasing(); }, 600));
    ASSERT_EQ(Gm().Inventory().Skins().size(), 2u);
    EXPECT_EQ(Gm().CurrCoin(), 0) << "free";
    EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), -1);
    EXPECT_FALSE(Gm().IsFreeSkinGetTutorial());
    // The next press is an ordinary try.
    game->adNetwork().nextVideo = VideoOutcome::COMPLETE;
    Gm().WatchAdAndTrySkin();
    Frames(*game, 1);
    test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 40);
    Frames(*game, 5);
    EXPECT_EQ(Gm().Inventory().Skins().size(), 2u);
    // A skin is lent but the inventory stays at two, so this press was a try and not a second
    // gift.
    EXPECT_NE(Gm().TrySkinIdx(), 0);
    EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), -1);
}

// A press is paid 50 coins at most once. A skip settles it with nothing, so later reports stay
// without effect, but a video that closed without reporting can still be paid by a late report.
TEST_F(SkinShopTest, CoinsByVideoPayOnceAndOnlyWhenWatched) {
    struct Case {
        const char* what;
        VideoOutcome video;
        int coinsAfter;
        int afterLateReport;  // a report that comes afterwards pays once, if nothing was paid
    } cases[] = {
        {"watched", VideoOutcome::COMPLETE, 50, 50},
        {"skipped", VideoOutcome::SKIP, 0, 0},
        {"never reports back, then does late", VideoOutcome::NEVER, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        TimeController& tc = *game->engine().ctx.slots.Get<TimeController>();
        Open();
        game->adNetwork().nextVideo = c.video;
        Shop().object().Find("Card/videoCoins")->GetComponent<host::ui::Button>()->Click();
        Frames(*game, 1);
        test::FramesUntil(*game, [&] { return !game->adNetwork().Showing(); }, 60 * 40);
        Frames(*game, 5);
        EXPECT_EQ(Gm().CurrCoin(), c.coinsAfter);
        // Sent twice on purpose: in the last row the first report pays the 50 coins and the second
        // must add nothing.
        Report("onVideoComplete");
        Report("onVideoComplete");
        Frames(*game, 5);
        EXPECT_EQ(Gm().CurrCoin(), c.afterLateReport);
        // The same in all three rows: the press uses up one of the day's videos and starts the
        // cool-down whatever the outcome.
        EXPECT_EQ(tc.GetIntDailyRefresh(K::ShopGetVideoCoinCount).Value(), 4);
        EXPECT_GT(tc.GetCountdown(K::ShopGetVideoCoinCd).Value(), 0);
        // Pressed again in the cool-down: nothing more.
        Gm().WatchAdAndGetCoin();
        Frames(*game, 5);
        EXPECT_FALSE(game->adNetwork().Showing());
        EXPECT_EQ(Gm().CurrCoin(), c.afterLateReport);
    }
}

// The random price with one skin owned is 50, so 49 and 50 coins lie on either side of it. Money
// alone is not enough: with nothing left to draw the dot stays off.
TEST_F(SkinShopTest, TheSkinButtonsDotShowsWhenARandomSkinIsAffordable) {
    struct Case {
        const char* what;
        int coins;
        bool allBuyableOwned;
        bool dot;
    } cases[] = {
        {"49 coins, price 50", 49, false, false},
        {"50 coins, price 50", 50, false, true},
        {"rich, but nothing left to buy", 99999, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.allBuyableOwned)
            for (int s = 1; s < 28; ++s)
                if (!ScrollRectSnap::IsCannotBuySkins(s)) Own(s);
        SetCoins(c.coins);
        // The skin screen is opened and left again so that the dot is read on the main menu after
        // the shop has been built.
        Gm().ShowUI(UIState::SKIN);
        Frames(*game, 20);
        Gm().CancelUI();
        Frames(*game, 20);
        ASSERT_EQ(Gm().CurrUIState(), UIState::MAINMENU);
        // Guards the index below; without an entry the next check would read past the end of an
        // empty list.
        ASSERT_FALSE(Gm().notifications.empty());
        EXPECT_EQ(Gm().notifications[0]->ActiveSelf(), c.dot);
        // The shop's own answer and the dot on the menu have to agree.
        EXPECT_EQ(Shop().IsNotificationAvailable(), c.dot);
    }
}

TEST_F(SkinShopTest, TheCoinShopButtonsNameTheirProducts) {
    Fresh();
    Gm().ShowUI(UIState::SHOP);
    Frames(*game, 30);
    CoinShopPanel& shop = *game->coinShop();
    // Each button opens the store's sheet for its own product; cancelled, nothing is bought.
    for (const char* id : CoinShopPanel::PRODUCTS) {
        SCOPED_TRACE(id);
        // The object path is built from the product id, so renaming a row or its button breaks the
        // lookup here.
        host::Object* row = shop.object().Find(std::string("Card/Row_") + id + "/" + id);
        ASSERT_NE(row, nullptr);
        row->GetComponent<host::ui::Button>()->Click();
        Frames(*game, 2);
        ASSERT_TRUE(game->store().SheetShown());
        EXPECT_EQ(game->store().SheetProduct(), id);
        game->store().AnswerSheet(false);
        Frames(*game, 2);
        // Closes the message so that the next product starts without a dialog in front of it.
        game->popups().OnBackKey();  // the "cancelled" message
        Frames(*game, 2);
        // An empty string means that the panel knew what to do with the product just pressed.
        EXPECT_EQ(shop.Unhandled(), "");
    }
    // The buttons say the store's price, and "buy" while the store is down.
    auto label = [&shop](const char* id) {
        return shop.object().Find(std::string("Card/Row_") + id + "/" + id + "/Label")->GetComponent<host::ui::Text>();
    };
    EXPECT_EQ(label("gold_30")->text, "¥30");
    EXPECT_EQ(label("gold_30")->term, "");
    game->store().Reinitialise(false);
    Frames(*game, 2);
    EXPECT_EQ(label("gold_30")->term, CoinShopPanel::BUY_TERM);
    game->store().Reinitialise(true);
    Frames(*game, 2);
    EXPECT_EQ(label("ads_6")->text, "¥6");
    EXPECT_EQ(label("ads_6")->term, "");
    std::vector<std::string> bought;
    // Replaces the panel's handler, so the press only hands over its product id. The lambda holds
    // a reference to a local vector, so no button may be pressed after this test's body ends.
    shop.onBuyProduct = [&bought](const std::string& p) { bought.push_back(p); };
    shop.object().Find("Card/Row_gold_12/gold_12")->GetComponent<host::ui::Button>()->Click();
    EXPECT_EQ(bought, std::vector<std::string>{"gold_12"});
    EXPECT_EQ(Gm().CurrCoin(), 0);
}

}  // namespace
}  // namespace plimo
