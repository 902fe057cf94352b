// The economy's promises, each where a player would lose something: ad
// removal is sold once and never charged twice; the try offer's free skin,
// owed after ten tries, survives its ride being cut short; the skin stage
// five's tutorial promises survives the tutorial being cut short; no path
// that pays coins can take a balance out of 0 .. 999,999,999; and the coin
// shop that a price too dear opened closes back onto the skins, at the frog
// the player was looking at.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/CrossPlatformManager.h"
#include "flow/Blur.h"
#include "flow/CoinShopPanel.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "flow/RateModify.h"
#include "flow/ScrollRectSnap.h"
#include "flow/StarFrogReward.h"
#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/ui/ScrollRect.h"
#include "progression/SaveFile.h"
#include "progression/StageStars.h"
#include "services/DesktopAdNetwork.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;
using K = TimeCtrlKey;

constexpr int CEILING = 999'999'999;
constexpr int MOST_A_RATING_PAYS = 100'000;
const char* const PRODUCTS[] = {"time_6", "ads_6", "gold_6", "gold_12", "gold_30"};

struct EconomyPromises : ::testing::Test {
    std::unique_ptr<Game> game;

    void Fresh(test::GameFixtureOptions o = {}) {
        game.reset();  // let go of its data folder first: one game per folder
        game = test::MakeGame(o);
        ASSERT_TRUE(test::FramesUntil(*game, [this] { return game->iap().IsInitialised(); }, 120));
        game->adNetwork().FinishLoads();
        Frames(*game, 1);
    }
    GameManager& Gm() { return game->gm(); }
    TimeController& Timers() { return *game->engine().ctx.slots.Get<TimeController>(); }
    ScrollRectSnap& Skins() {
        Gm().NeedScreen(UIState::SKIN);
        return *game->skinShop();
    }
    void Show(UIState s) {
        Gm().ShowUI(s);
        Frames(*game, 30);
    }
    // A tap on a button of the screens, as the player's finger gives it.
    void Tap(const std::string& name) {
        host::ui::Button* b = game->FindClickableButton(name);
        ASSERT_NE(b, nullptr) << "no clickable " << name;
        test::Press(*game, b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center());
        test::Release(*game);
    }
    void Back(int frames = 30) {
        game->crossPlatform().OnBackButtonClicked();
        Frames(*game, frames);
    }
    void SetCoins(int coins) { Gm().Inventory().AddCoins(coins - Gm().CurrCoin()); }
    size_t Owned() { return Gm().Inventory().Skins().size(); }

    // The coin shop's rows that show, top first.
    std::vector<std::string> Offered() {
        std::vector<std::string> ids;
        host::Object* panel = Gm().toggleUI[static_cast<int>(UIState::SHOP)];
        for (const char* id : PRODUCTS)
            if (host::Object* row = panel ? panel->Find(std::string("Card/Row_") + id) : nullptr; row && row->ActiveSelf())
                ids.push_back(id);
        return ids;
    }
    float RowY(const char* id) {
        host::Object* row = Gm().toggleUI[static_cast<int>(UIState::SHOP)]->Find(std::string("Card/Row_") + id);
        return host::ui::RectOf(*row).anchoredPosition.y;
    }
    std::string DialogTitle() {
        EditorPopup* p = game->popups().Showing();
        return p ? p->Title() : std::string();
    }
    std::string DialogMessage() {
        EditorPopup* p = game->popups().Showing();
        return p ? p->Message() : std::string();
    }
    void CloseDialogs() {
        while (game->popups().Showing()) {
            game->popups().OnBackKey();
            Frames(*game, 2);
        }
    }
    // The coin shop's buy button; the store's sheet, if it shows, is paid.
    void Buy(const std::string& id) {
        game->store().nextOutcome = {StoreOutcome::SUCCESS};
        game->iap().Purchase(id);
        Frames(*game, 45);
    }

    // Stage five set up while it is the highest stage reached: the free-skin tutorial begins.
    void StageFive() {
        Gm().SetCurrStage(5);
        test::StartStage(*game, 5);
        ASSERT_TRUE(game->freeSkinTutorial().Running());
    }
    // The tutorial's catcher takes the tap; the spotlight's fades play.
    void TutorialTap() {
        host::ui::Button* catcher = game->freeSkinTutorial().tutorialMask;
        ASSERT_TRUE(catcher && catcher->Clickable());
        catcher->Click();
        Frames(*game, 45);
    }
    void RideEnds() {
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return !Skins().IsRandomPurchasing(); }, 600));
        Frames(*game, 2);
    }
    host::ui::Text* RandomLabel() { return Skins().buyRandomButton->object().Find("Label")->GetComponent<host::ui::Text>(); }

    // A rating prompt asking for `reward` coins, shown at the next stage set-up.
    void ConfigureRating(const std::string& reward) {
        nlohmann::json info = {{"rate_interval", 1}, {"rrr", "text:Like it?\nbtn_text:Rate-Later\nreward:" + reward + "\nsingle_btn:0"}};
        ASSERT_TRUE(game->vosk().ReadDocument(nlohmann::json{{"errno", 100}, {"info", info}}.dump()));
        Timers().GetIntDailyRefresh(K::EveryDayRateCount).Set(1);
    }
    // The prompt answered and the store's report of a rating delivered.
    void Rate() {
        Gm().SetSelectedStage(20);
        Gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 1);
        host::Object* screen = Gm().toggleUI[static_cast<int>(UIState::RATE)];
        RateModify* rate = screen ? screen->GetComponent<RateModify>() : nullptr;
        ASSERT_TRUE(rate && rate->Showing());
        rate->btn1->Click();
        Frames(*game, 1);
        game->engine().native.SendMessage(VoskSDK::OBJECT_NAME, VoskSDK::APPRAISE_RECEIVER, "");
        Frames(*game, 1);
    }
};

// ---- ad removal -----------------------------------------------------------------

TEST_F(EconomyPromises, AdRemovalIsSoldOnceAndNeverChargedTwice) {
    struct Case {
        const char* what;
        std::vector<const char*> bought;  // completed first, in this order
        bool forgotten;                   // this installation lost it since (the store still has the receipt)
        const char* buy;
        bool sheet;         // the store's sheet shows: the player would pay
        const char* title;  // the dialog afterwards ("" none)
        int coins;
        int noAds;
    } cases[] = {
        {"ad removal, the first time", {}, false, "ads_6", true, "", 200, 1},
        {"ad removal again", {"ads_6"}, false, "ads_6", false, "已拥有", 200, 1},
        {"the limited offer after ad removal", {"ads_6"}, false, "time_6", false, "已拥有", 200, 1},
        {"ad removal after the limited offer", {"time_6"}, false, "ads_6", false, "已拥有", 200, 1},
        {"the store refuses what this installation forgot, and gives it back", {"ads_6"}, true, "ads_6", false, "已拥有", 400, 1},
        {"a coin pack sells again and again", {"gold_6"}, false, "gold_6", true, "", 1200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (const char* id : c.bought) Buy(id);
        CloseDialogs();
        if (c.forgotten) Gm().SetStoredInt(K::StoredNoAds, 0);
        game->store().nextOutcome = {StoreOutcome::SUCCESS};
        game->iap().Purchase(c.buy);
        Frames(*game, 2);
        EXPECT_EQ(game->store().SheetShown(), c.sheet);
        Frames(*game, 45);
        EXPECT_EQ(DialogTitle(), c.title);
        if (*c.title) {
            EXPECT_EQ(DialogMessage(), Gm().Term("您已拥有该商品,无需重复购买"));
        }
        EXPECT_EQ(Gm().CurrCoin(), c.coins);
        EXPECT_EQ(Gm().StoredInt(K::StoredNoAds), c.noAds);
    }
}

TEST_F(EconomyPromises, TheCoinShopOffersAdRemovalOnlyUntilItIsBought) {
    std::string dir = test::Scratch("econ-rows").string();
    Fresh({.dataDir = dir});
    Show(UIState::SHOP);
    // One row sells ad removal: the second product id for it, once a
    // "limited" offer with no end, would be a row that reads the same.
    const std::vector<std::string> all = {"ads_6", "gold_6", "gold_12", "gold_30"};
    EXPECT_EQ(Offered(), all);
    const float top = RowY("ads_6"), second = RowY("gold_6");
    host::Object* removed = Gm().toggleUI[static_cast<int>(UIState::SHOP)]->Find("Card/AdsRemoved");
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(removed->ActiveSelf());
    // Bought while the shop shows: the row goes at once, a line in its place
    // says ads are removed, and the packs move up under it.
    Buy("ads_6");
    const std::vector<std::string> packs = {"gold_6", "gold_12", "gold_30"};
    EXPECT_EQ(Offered(), packs);
    Frames(*game, 1);
    EXPECT_TRUE(removed->ActiveSelf());
    EXPECT_EQ(host::ui::RectOf(*removed).anchoredPosition.y, top);
    EXPECT_EQ(RowY("gold_6"), second);
    // Every opening after, in this run and the next.
    Back();
    Show(UIState::SHOP);
    EXPECT_EQ(Offered(), packs);
    Fresh({.dataDir = dir});
    Show(UIState::SHOP);
    EXPECT_EQ(Offered(), packs);
    EXPECT_EQ(RowY("gold_6"), second);
    // Should the stored value say ads were never removed, the offer shows again.
    Back();
    Gm().SetStoredInt(K::StoredNoAds, 0);
    Show(UIState::SHOP);
    EXPECT_EQ(Offered(), all);
    EXPECT_FALSE(Gm().toggleUI[static_cast<int>(UIState::SHOP)]->Find("Card/AdsRemoved")->ActiveSelf());
    EXPECT_EQ(RowY("ads_6"), top);
}

// ---- free skins owed --------------------------------------------------------------

TEST_F(EconomyPromises, TheTenthTrysSkinSurvivesARideCutShort) {
    struct Case {
        const char* what;
        std::function<void(EconomyPromises&)> leave;
    };
    const std::vector<Case> cases = {
        {"the back key", [](EconomyPromises& t) { t.Back(); }},
        {"the card's close button", [](EconomyPromises& t) { t.Skins().object().Find("Card/close")->GetComponent<host::ui::Button>()->Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Gm().SetStoredInt(K::TrySkinCount, 10);
        Show(UIState::SKIN);
        Gm().WatchAdAndTrySkin();
        Frames(*game, 10);
        ASSERT_TRUE(Skins().IsRandomPurchasing());
        c.leave(*this);
        Frames(*game, 30);
        ASSERT_NE(Gm().CurrUIState(), UIState::SKIN);
        EXPECT_EQ(Owned(), 1u);
        EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), 10) << "still owed";

        // Stage five's tutorial gives its own skin: that pays its own promise only.
        Show(UIState::MAINMENU);
        StageFive();
        TutorialTap();
        TutorialTap();
        RideEnds();
        EXPECT_EQ(Owned(), 2u);
        EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), 10) << "the tutorial's skin paid the try offer's debt";

        // The next press of try gives the owed skin.
        Gm().WatchAdAndTrySkin();
        Frames(*game, 2);
        EXPECT_FALSE(game->adNetwork().Showing()) << "no video for the free skin";
        RideEnds();
        EXPECT_EQ(Owned(), 3u);
        EXPECT_EQ(Gm().StoredInt(K::TrySkinCount), -1);
        EXPECT_EQ(Gm().CurrCoin(), 0);
    }
}

TEST_F(EconomyPromises, AGiftCutShortWaitsInTheSkinShop) {
    struct Case {
        const char* what;
        std::function<void(EconomyPromises&)> cut;
    };
    const std::vector<Case> cases = {
        {"the back key on the first spotlight", [](EconomyPromises& t) { t.Back(); }},
        {"the back key in the shop before the second tap",
         [](EconomyPromises& t) {
             t.TutorialTap();
             ASSERT_EQ(t.Gm().CurrUIState(), UIState::SKIN);
             t.Back();
         }},
        {"the back key during the free ride",
         [](EconomyPromises& t) {
             t.TutorialTap();
             t.TutorialTap();
             Frames(*t.game, 10);
             ASSERT_TRUE(t.Skins().IsRandomPurchasing());
             t.Back();
         }},
        {"the game sent to the background on the first spotlight",
         [](EconomyPromises& t) {
             t.Gm().OnApplicationPause(true);
             Frames(*t.game, 5);
             t.Gm().OnApplicationPause(false);
             Frames(*t.game, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        StageFive();
        c.cut(*this);
        EXPECT_FALSE(game->freeSkinTutorial().Running());
        EXPECT_FALSE(Gm().IsFreeSkinGetTutorial()) << "the frog must be free to aim";
        ASSERT_EQ(Owned(), 1u);

        // On the menu the skins' dot calls, though there are no coins.
        Gm().SetStateByIdx(static_cast<int>(PlayerState::DEFAULT));
        Frames(*game, 60);
        ASSERT_EQ(Gm().CurrUIState(), UIState::MAINMENU);
        ASSERT_EQ(Gm().CurrCoin(), 0);
        EXPECT_TRUE(Gm().notifications.at(0)->ActiveSelf());
        // In the shop the random button says it is free and gives a skin for nothing.
        Show(UIState::SKIN);
        EXPECT_EQ(RandomLabel()->term, FreeSkinTutorial::FREE_TIP);
        EXPECT_FALSE(Skins().buyRandomPriceObj->ActiveSelf());
        Tap("buyRandom");
        Frames(*game, 2);
        EXPECT_FALSE(game->adNetwork().Showing()) << "no video for a gift";
        EXPECT_EQ(Gm().CurrUIState(), UIState::SKIN);
        RideEnds();
        EXPECT_EQ(Owned(), 2u);
        EXPECT_EQ(Gm().CurrCoin(), 0);
        // Given once: the button is the ordinary one again.
        EXPECT_EQ(RandomLabel()->term, "SKIN_RANDOM");
        EXPECT_TRUE(Skins().buyRandomPriceObj->ActiveSelf());
        Tap("buyRandom");
        Frames(*game, 30);
        EXPECT_EQ(Gm().CurrUIState(), UIState::SHOP) << "too dear: to the coin shop";
        EXPECT_EQ(Owned(), 2u);
        // And the tutorial itself does not come back.
        Back();
        Back();
        Gm().SetCurrStage(5);
        test::StartStage(*game, 5);
        EXPECT_FALSE(game->freeSkinTutorial().Running());
    }
}

// ---- balances -------------------------------------------------------------------

TEST_F(EconomyPromises, NoPathThatPaysCoinsLeavesTheBalanceOutOfRange) {
    struct Case {
        const char* what;
        int start;
        std::function<void(EconomyPromises&)> pay;
        int coins;
        const char* logged;  // part of the line that says what did not fit
    };
    auto coinReward = [](int n) { return [n](EconomyPromises& t) { t.Gm().GetCoin(n); }; };
    auto product = [](const char* id) { return [id](EconomyPromises& t) { t.game->iap().OnPurchaseComplete(id); }; };
    const std::vector<Case> cases = {
        {"a coin picked up in play", CEILING, [](EconomyPromises& t) { t.Gm().CoinTaken(); }, CEILING, "stops at 999999999"},
        {"a coin reward of the largest number", 600, coinReward(INT_MAX), CEILING, "stops at 999999999"},
        {"the largest coin pack", CEILING - 100, product("gold_30"), CEILING, "stops at 999999999"},
        {"ad removal's coins", CEILING - 1, product("ads_6"), CEILING, "stops at 999999999"},
        {"coins for a video in the shop", CEILING - 10,
         [](EconomyPromises& t) {
             t.Show(UIState::SKIN);
             t.game->adNetwork().nextVideo = VideoOutcome::COMPLETE;
             t.Gm().WatchAdAndGetCoin();
             Frames(*t.game, 1);
             test::FramesUntil(*t.game, [&] { return !t.game->adNetwork().Showing(); }, 60 * 40);
             Frames(*t.game, 5);
         },
         CEILING, "stops at 999999999"},
        {"a star box's coins", CEILING,
         [](EconomyPromises& t) {
             for (int stage = 1; stage <= 7; ++stage) StageStars(&t.game->prefs()).SetStageStarCount(stage, 3);
             t.Gm().SetCurrStage(8);
             t.Show(UIState::STAR_BOX);
             Frames(*t.game, 120);
             ASSERT_GT(t.Gm().StarBoxPanel()->Reward(), 0);
             t.Gm().StarBoxPanel()->getBtn->Click();
             Frames(*t.game, 2);
         },
         CEILING, "stops at 999999999"},
        {"the stage-clear reel", CEILING - 5,
         [](EconomyPromises& t) {
             t.Gm().ShowUI(UIState::STAGECLEAR);
             t.Gm().SetStoredInt(K::StageClearRewardSkin, 1);  // coins, whatever the draw
             t.Gm().SetStoredInt(K::StageClearVideoProgress, 5);
             t.Gm().StageClearRewardWatched();
         },
         CEILING, "stops at 999999999"},
        {"a rating the configuration pays 2147483647 for", 600,
         [](EconomyPromises& t) {
             t.ConfigureRating("2147483647");
             t.Rate();
         },
         600 + MOST_A_RATING_PAYS, "more than a rating pays"},
        {"a rating near the ceiling", CEILING - 5,
         [](EconomyPromises& t) {
             t.ConfigureRating("100");
             t.Rate();
         },
         CEILING, "stops at 999999999"},
        {"a skin dearer than the balance", 10,
         [](EconomyPromises& t) {
             SkinData s;
             t.Gm().LoadSkinData(3, s);
             t.Gm().GetNewSkin(s, 100);
         },
         0, "stops at 0"},
        {"a save whose balance overflowed", 0,
         [](EconomyPromises& t) {
             PlayerData d;
             d.currCoin = -2147483049;
             d.currSkinData = {{0, "frog_00", false}};
             std::string error;
             ASSERT_TRUE(SavePlayerDataFile(t.Gm().SaveFilePath(), d, error)) << error;
             t.Fresh({.dataDir = t.Gm().Inventory().SaveDir()});
         },
         CEILING, "overflowed"},
        {"a save above the ceiling", 0,
         [](EconomyPromises& t) {
             PlayerData d;
             d.currCoin = INT_MAX;
             d.currSkinData = {{0, "frog_00", false}};
             std::string error;
             ASSERT_TRUE(SavePlayerDataFile(t.Gm().SaveFilePath(), d, error)) << error;
             t.Fresh({.dataDir = t.Gm().Inventory().SaveDir()});
         },
         CEILING, "more than a balance holds"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh({.dataDir = test::Scratch("econ-coins-" + std::to_string(n++)).string()});
        SetCoins(c.start);
        ASSERT_EQ(Gm().CurrCoin(), c.start);
        host::LogCapture log;
        c.pay(*this);
        EXPECT_EQ(Gm().CurrCoin(), c.coins);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // And the save holds what the player sees.
        Gm().SavePlayerData();
        game->SettleDisk();  // the save's writer has written it
        PlayerData saved;
        std::string notes;
        ASSERT_NE(LoadPlayerDataFile(Gm().SaveFilePath(), saved, notes), LoadResult::NEW_PLAYER);
        EXPECT_EQ(saved.currCoin, c.coins);
    }
}

// ---- back from the coin shop ---------------------------------------------------

TEST_F(EconomyPromises, BackFromTheCoinShopReturnsToWhereThePlayerCameFrom) {
    struct Case {
        const char* what;
        bool overWaitingStage;  // the skins opened over a stage waiting for its launch
        int card;               // the frog in the middle (-1: the skins are not opened)
        const char* press;      // what sends the player to the coin shop
        bool closeButton;       // the card's close button instead of the back key
        UIState lands;
    } cases[] = {
        {"a frog too dear, the back key", false, 9, "buy", false, UIState::SKIN},
        {"a frog too dear, the close button", false, 12, "buy", true, UIState::SKIN},
        {"the random skin too dear", false, 4, "buyRandom", false, UIState::SKIN},
        {"over a stage waiting for its launch", true, 7, "buy", false, UIState::SKIN},
        {"the coin shop opened from the menu", false, -1, "shop", false, UIState::MAINMENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.overWaitingStage) test::StartStage(*game, 2);
        if (c.card >= 0) {
            Show(UIState::SKIN);
            Skins().CentreOn(c.card);
            ASSERT_TRUE(test::FramesUntil(*game, [&] { return !Skins().Moving(); }, 600));
        }
        Tap(c.press);
        Frames(*game, 1);
        ASSERT_EQ(Gm().CurrUIState(), UIState::SHOP);
        if (c.card >= 0) {
            EXPECT_FALSE(Gm().blur->IsPlaying()) << "the blur behind the skins stays as it is";
        }
        Frames(*game, 30);
        if (c.closeButton) Tap("close");
        else game->crossPlatform().OnBackButtonClicked();
        Frames(*game, 1);
        EXPECT_EQ(Gm().CurrUIState(), c.lands);
        if (c.card < 0 || Gm().CurrUIState() != UIState::SKIN) continue;
        EXPECT_FALSE(Gm().blur->IsPlaying());
        EXPECT_TRUE(test::FramesUntil(*game, [&] { return !Skins().Moving(); }, 600));
        EXPECT_EQ(Skins().MinButtonNum(), c.card) << "the same frog in the middle";
        // From there the skins close as they always did.
        Back();
        EXPECT_EQ(Gm().CurrUIState(), c.overWaitingStage ? UIState::INGAME : UIState::MAINMENU);
        if (c.overWaitingStage) {
            EXPECT_EQ(game->engine().clock.timeScale, 1.0f) << "the stage goes on";
        }
        // Opened again, they start at the worn frog.
        Show(UIState::SKIN);
        EXPECT_EQ(Skins().MinButtonNum(), Gm().SkinIdx());
    }
}

}  // namespace
}  // namespace plimo
