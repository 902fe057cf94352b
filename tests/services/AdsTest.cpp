// The ad bridge, the desktop ad network behind it and the ad policy over it:
// the native messages and what each one does, one reward per video, the
// sounds a video mutes and gives back, what "initAd" is told, the
// interstitial caps per mode and the rewarded counting.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/SplashScene.h"
#include "flow/TimeController.h"
#include "host/Audio.h"
#include "host/Log.h"
#include "host/Native.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "services/AdSDK.h"
#include "services/AnalyticsModify.h"
#include "services/DesktopAdNetwork.h"
#include "services/MireoBuildSetting.h"
#include "services/NativePopupManager.h"
#include "services/OppoSDK.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A whole game whose ad network has loaded everything.
struct AdsTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the game has to come first: the
    // references below are bound to its parts while the fixture is being built.
    std::unique_ptr<Game> game = test::MakeGame();
    AdSDK& sdk = game->adSdk();
    DesktopAdNetwork& net = game->adNetwork();
    AdsModify& ads = game->ads();
    // The slot's result is dereferenced at once, so the controller must already be registered when
    // MakeGame returns.
    TimeController& timers = *game->engine().ctx.slots.Get<TimeController>();
    void SetUp() override {
        // Two frames let the game start before the loads are completed by hand, which saves
        // waiting out the load delay in each test. The frame after that lets the results through.
        test::Frames(*game, 2);
        net.FinishLoads();
        test::Frames(*game, 1);
    }
    // A message from the native side, delivered between frames as on a phone.
    void Message(const std::string& json) {
        // The receiver is found by object name and method name, the same pair that initAd is given
        // at start. A frame is run here, so a test can check the effects as soon as this returns.
        game->engine().native.SendMessage(sdk.callbackObjName, AdSDK::RECEIVER, json);
        test::Frames(*game, 1);
    }
    // The second argument is the value for a count that was never stored, so a new game reads 0.
    int PlayVideosCount() { return timers.GetStoredIntData(TimeCtrlKey::PlayVideosCount, 0); }
    int LowerUser() { return timers.GetCountdown(TimeCtrlKey::LowerUser).Value(); }
};

// Each row is sent through the real message path, and all the effects are checked, including those
// that must not happen. The last six rows are an unknown name and five malformed messages; they
// must be logged and otherwise change nothing.
TEST_F(AdsTest, EachNativeMessageDoesWhatItNamesAndNothingElseChangesAnything) {
    struct Case {
        const char* message;
        int completes, skips;
        std::vector<AdType> clicks;
        // Every row names a fragment, so messages that are understood must show up in the log as
        // well as the rejected ones.
        const char* logged;  // a part of the log line
    };
    const Case cases[] = {
        {R"({"callback":"onVideoComplete"})", 1, 0, {}, "onVideoComplete"},
        {R"({"callback":"onVideoSkipped"})", 0, 1, {}, "onVideoSkipped"},
        {R"({"callback":"onBannerClicked"})", 0, 0, {AdType::Banner}, "onBannerClicked"},
        {R"({"callback":"onInterstitialClicked"})", 0, 0, {AdType::Instal}, "onInterstitialClicked"},
        {R"({"callback":"onVideoClicked"})", 0, 0, {AdType::RewardVideo}, "onVideoClicked"},
        {R"({"callback":"onFullVideoClicked"})", 0, 0, {AdType::FullVideo}, "onFullVideoClicked"},
        {R"({"callback":"onSplashClicked","extra":[1,2]})", 0, 0, {AdType::Splash}, "onSplashClicked"},
        {R"({"callback":"onRewardArrived"})", 0, 0, {}, "unknown native message"},
        {R"({"callback":7})", 0, 0, {}, "without a \"callback\""},
        {R"({"cb":"onVideoComplete"})", 0, 0, {}, "without a \"callback\""},
        {R"(["onVideoComplete"])", 0, 0, {}, "not a JSON object"},
        {"onVideoComplete", 0, 0, {}, "not a JSON object"},
        {"", 0, 0, {}, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        int completes = 0, skips = 0;
        std::vector<AdType> clicks;
        // Assigning replaces the whole list with one listener. Adding instead would keep the
        // previous round's listener, which refers to a click list that no longer exists.
        sdk.OnAdsClicked.assign(1, [&clicks](AdType t) { clicks.push_back(t); });
        sdk.callbackVideoComplete = [&completes] { ++completes; };
        sdk.callbackVideoSkipped = [&skips] { ++skips; };
        // The callbacks set here give no coins, so any change in the count would come from the
        // message handling itself.
        int coins = game->gm().CurrCoin();
        host::LogCapture log;
        Message(c.message);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(skips, c.skips);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(game->gm().CurrCoin(), coins);
    }
}

// The first completion grants the reward and empties both callbacks, so the second report finds
// nothing to call. With complete then skipped, granted stays 1 and skipped stays 0.
TEST_F(AdsTest, OneVideoGrantsOnceHoweverOftenItIsReported) {
    for (const char* second : {"onVideoComplete", "onVideoSkipped"}) {
        SCOPED_TRACE(second);
        int granted = 0, skipped = 0;
        sdk.ShowVideo("", [&granted] { ++granted; }, [&skipped] { ++skipped; });
        // The reports are sent by hand instead of coming from the network, so the timing of the
        // overlay plays no part in the counts.
        Message(R"({"callback":"onVideoComplete"})");
        Message(std::string(R"({"callback":")") + second + "\"}");
        EXPECT_EQ(granted, 1);
        EXPECT_EQ(skipped, 0);
        EXPECT_FALSE(sdk.callbackVideoComplete);
        EXPECT_FALSE(sdk.callbackVideoSkipped);
        // The network's overlay is still up (nobody closed it): close it for the next round.
        test::FramesUntil(*game, [&] { return !net.Showing(); }, 1);
        // The lookup gives null when no such button can be pressed, so the skip button is sought
        // only while the overlay is up.
        if (net.Showing()) game->FindClickableButton("adSkip")->onClick.front()();
        test::Frames(*game, 2);
        // Showing the video used it up, and the second round needs another one loaded.
        net.FinishLoads();
        test::Frames(*game, 1);
    }
}

TEST_F(AdsTest, AVideoMutesEverySoundAndGivesBackEachAsItWas) {
    std::vector<host::AudioSource*> sources;
    game->engine().scene->ForEach<host::AudioSource>([&](host::AudioSource& a) { sources.push_back(&a); });
    // Indexes 0 and 2 are silenced below, and four sources leave at least two others that were
    // sounding, so both kinds are covered.
    ASSERT_GE(sources.size(), 4u);
    // Two were already silent (the player's own choice, say) before the video.
    sources[0]->SetMute(true);
    // The silent sources lie between sounding ones, so a restore that unmuted everything, or put
    // the states back in the wrong order, would fail the last check.
    sources[2]->SetMute(true);
    net.nextVideo = VideoOutcome::SKIP;
    sdk.ShowVideo("", [] {});
    // No frame has run since the request: the muting has to happen inside ShowVideo itself, before
    // the video can make a sound.
    for (host::AudioSource* a : sources) EXPECT_TRUE(a->mute());
    EXPECT_TRUE(sdk.SoundsHeldByVideo());
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !sdk.SoundsHeldByVideo(); }, 120));
    // Each source returns to the state it had before the video: 0 and 2 stay muted, the others
    // sound again.
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->mute(), i == 0 || i == 2) << i;
}

TEST_F(AdsTest, TheNetworksVideoOutcomesReachTheGameAsItsMessages) {
    struct Case {
        VideoOutcome outcome;
        int completes, skips;
        // False means the sounds are still held after the overlay has gone, because it is the
        // outcome message that releases them.
        bool soundsBack;
    };
    // Watched to the end, skipped, and one that never reports: the game then
    // stays unrewarded and silent, as a phone's does.
    for (const Case& c : {Case{VideoOutcome::COMPLETE, 1, 0, true}, Case{VideoOutcome::SKIP, 0, 1, true},
                          Case{VideoOutcome::NEVER, 0, 0, false}}) {
        SCOPED_TRACE(std::string(Name(c.outcome)));
        // The round before used up its video, so each round completes a fresh load first.
        net.FinishLoads();
        test::Frames(*game, 1);
        ASSERT_TRUE(sdk.IsVideoAvailable());
        int completes = 0, skips = 0;
        net.nextVideo = c.outcome;
        sdk.ShowVideo("", [&completes] { ++completes; }, [&skips] { ++skips; });
        EXPECT_EQ(net.ShowingKind(), AdKind::RewardVideo);
        EXPECT_FALSE(sdk.IsVideoAvailable());  // shown once
        // The tests count sixty frames to a second, so this waits at most eight seconds for the
        // overlay to go.
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return !net.Showing(); }, 60 * 8));
        test::Frames(*game, 2);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(skips, c.skips);
        EXPECT_EQ(sdk.SoundsHeldByVideo(), !c.soundsBack);
        // The callbacks refer to this round's counters. Any still pending must be cleared before
        // those counters go out of scope.
        sdk.callbackVideoComplete = nullptr;  // the silent one's leftovers
        sdk.callbackVideoSkipped = nullptr;
    }
}

// The buttons are pressed as a player would, so the outcome depends on when the overlay is closed
// and not on a chosen nextVideo. Skip and close are never offered together: each branch checks
// that the other button is absent.
TEST_F(AdsTest, ThePlayerClosingAVideoEarlyGetsNothingAndAfterItsEndGetsTheReward) {
    for (bool waitForEnd : {false, true}) {
        SCOPED_TRACE(waitForEnd);
        net.FinishLoads();
        test::Frames(*game, 1);
        int completes = 0;
        sdk.ShowVideo("", [&completes] { ++completes; });
        test::Frames(*game, 1);
        if (waitForEnd) {
            // The skip makes way for the close button once the countdown is over.
            test::Frames(*game, static_cast<int>(DesktopAdNetwork::VIDEO_SECONDS * 60) + 2);
            EXPECT_EQ(game->FindClickableButton("adSkip"), nullptr);
            ASSERT_NE(game->FindClickableButton("adClose"), nullptr);
            game->FindClickableButton("adClose")->onClick.back()();
        } else {
            EXPECT_EQ(game->FindClickableButton("adClose"), nullptr);
            ASSERT_NE(game->FindClickableButton("adSkip"), nullptr);
            game->FindClickableButton("adSkip")->onClick.back()();
        }
        // The outcome travels to the game as a native message, so it needs frames to arrive before
        // the reward is counted.
        test::Frames(*game, 2);
        EXPECT_FALSE(net.Showing());
        EXPECT_EQ(completes, waitForEnd ? 1 : 0);
        EXPECT_FALSE(sdk.SoundsHeldByVideo());
    }
}

TEST_F(AdsTest, WithoutANetworkNothingIsAvailableAndAVideoLeavesNothingPending) {
    // Everything was loaded during set-up, so this shows that going offline withdraws even ads
    // that have already arrived.
    net.SetOnline(false);
    EXPECT_FALSE(sdk.IsVideoAvailable());
    EXPECT_FALSE(sdk.IsFullVideoAvailable());
    EXPECT_FALSE(sdk.IsInterstitialAvailable());
    EXPECT_FALSE(sdk.IsBannerAvailable());
    // The request is made without asking for availability first. A callback kept here could be
    // paid out by a later video's completion, and muted sounds would have no end message to
    // release them.
    sdk.ShowVideo("", [] {});
    sdk.ShowInterstitial();
    EXPECT_FALSE(sdk.callbackVideoComplete);
    EXPECT_FALSE(net.Showing());
    EXPECT_FALSE(sdk.SoundsHeldByVideo());
}

TEST_F(AdsTest, LoadsTakeAMomentAndComeBackEmptyWithoutFill) {
    // Shown once, each kind loads again on its own; without fill nothing arrives.
    net.fill = false;
    // A skipped video ends early, which is enough here: showing it uses it up and starts the next
    // load.
    net.nextVideo = VideoOutcome::SKIP;
    sdk.ShowVideo("", [] {});
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !net.Showing(); }, 120));
    EXPECT_TRUE(net.Loading(AdKind::RewardVideo));
    // The load's full time plus five frames of margin, so the load has ended by the checks below
    // and is not merely late.
    test::Frames(*game, static_cast<int>(DesktopAdNetwork::LOAD_SECONDS * 60) + 5);
    EXPECT_FALSE(net.Loading(AdKind::RewardVideo));
    EXPECT_FALSE(sdk.IsVideoAvailable());
    // A touch asks for what is missing; with fill back it arrives after the delay.
    net.fill = true;
    test::Press(*game, {20, 900});
    test::Release(*game);
    // Right after the touch the load is under way but has not arrived. Loading and available are
    // separate states, and both are checked before and after the delay.
    EXPECT_TRUE(net.Loading(AdKind::RewardVideo));
    EXPECT_FALSE(sdk.IsVideoAvailable());
    test::Frames(*game, static_cast<int>(DesktopAdNetwork::LOAD_SECONDS * 60) + 5);
    EXPECT_TRUE(sdk.IsVideoAvailable());
}

// Every touch asks for what is missing, so a network without fill fails the
// same loads again and again: the log says so once, and once more when the
// loads come out otherwise.
TEST_F(AdsTest, AFailingLoadIsSaidOnceAndAgainOnlyWhenItChanges) {
    // The capture spans all the steps, so the counts taken from it are running totals, not counts
    // per step.
    host::LogCapture log;
    auto count = [&](const std::string& what) {
        size_t n = 0;
        // Each search starts one character past the last hit, and the loop ends when find reports
        // no further position.
        for (size_t at = log.Text().find(what); at != std::string::npos; at = log.Text().find(what, at + 1)) ++n;
        return n;
    };
    // Shows the video, so that every kind has something missing, then
    // touches and lets the loads run their time: a floor of an endless run.
    auto touchAndWait = [&] {
        test::Press(*game, {20, 900});
        test::Release(*game);
        test::Frames(*game, static_cast<int>(DesktopAdNetwork::LOAD_SECONDS * 60) + 5);
    };
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and reach the
        // network through their parameter.
        void (*change)(DesktopAdNetwork&);
        int touches;
        size_t noFill, noNetwork, back;  // the lines said so far
    };
    // A line is due when the outcome differs from the last one said. Ten failed touches give one
    // line, and the return of fill gives one. Going from no fill to offline adds a no-network
    // line, and coming back online still without fill raises the no-fill total from 2 to 3.
    const Step steps[] = {
        {"no fill, touched ten times", [](DesktopAdNetwork& n) { n.fill = false; }, 10, 1, 0, 0},
        {"fill back", [](DesktopAdNetwork& n) { n.fill = true; }, 1, 1, 0, 1},
        {"loaded and touched again", [](DesktopAdNetwork&) {}, 5, 1, 0, 1},
        {"no fill once more", [](DesktopAdNetwork& n) { n.fill = false; }, 3, 2, 0, 1},
        {"the device offline", [](DesktopAdNetwork& n) { n.SetOnline(false); }, 4, 2, 1, 1},
        {"online, still no fill", [](DesktopAdNetwork& n) { n.SetOnline(true); }, 4, 3, 1, 1},
    };
    net.nextVideo = VideoOutcome::SKIP;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(net);
        for (int t = 0; t < s.touches; ++t) {
            // A loaded video is shown first so that the touch has something to ask for. In the
            // steps without fill this applies at most to the first touch, as nothing arrives
            // afterwards.
            if (net.Loaded(AdKind::RewardVideo)) {
                net.nextVideo = VideoOutcome::SKIP;
                sdk.ShowVideo("", [] {});
                ASSERT_TRUE(test::FramesUntil(*game, [&] { return !net.Showing(); }, 120));
            }
            touchAndWait();
        }
        // The patterns differ in punctuation: a failure reads "not loaded:" and a recovery
        // "loaded;", so neither is counted as the other.
        EXPECT_EQ(count("not loaded: no fill"), s.noFill) << log.Text();
        EXPECT_EQ(count("not loaded: no network"), s.noNetwork) << log.Text();
        EXPECT_EQ(count("loaded; ads arrive again"), s.back) << log.Text();
    }
    EXPECT_FALSE(sdk.IsVideoAvailable());
}

TEST_F(AdsTest, AnInterstitialPrefersAFullScreenVideoAndLoadsWhenNoneIsThere) {
    // Set-up loaded one ad of each kind. Without refills, the three requests below meet a
    // full-screen video, then an interstitial, then nothing.
    net.fill = false;  // what is shown is not replaced
    sdk.ShowInterstitial();
    EXPECT_EQ(net.ShowingKind(), AdKind::FullVideo);
    // Closed as soon as it may be.
    test::Frames(*game, static_cast<int>(DesktopAdNetwork::FULL_VIDEO_SECONDS * 60) + 2);
    ASSERT_NE(game->FindClickableButton("adClose"), nullptr);
    game->FindClickableButton("adClose")->onClick.back()();
    test::Frames(*game, 1);
    EXPECT_FALSE(net.Showing());
    // Now only the interstitial is loaded: it shows, and only closes (no skip).
    sdk.ShowInterstitial();
    EXPECT_EQ(net.ShowingKind(), AdKind::Interstitial);
    EXPECT_EQ(game->FindClickableButton("adSkip"), nullptr);
    test::Frames(*game, static_cast<int>(DesktopAdNetwork::INTERSTITIAL_SECONDS * 60) + 2);
    game->FindClickableButton("adClose")->onClick.back()();
    test::Frames(*game, 1);
    // Neither loaded: both are asked for, and nothing shows.
    test::Frames(*game, static_cast<int>(DesktopAdNetwork::LOAD_SECONDS * 60) + 5);
    // Both reloads must have ended empty before fill is turned back on; otherwise the loads seen
    // below could be those begun earlier, not the ones this request starts.
    ASSERT_FALSE(sdk.IsFullVideoAvailable());
    ASSERT_FALSE(sdk.IsInterstitialAvailable());
    net.fill = true;
    sdk.ShowInterstitial();
    // The request only starts the loads. It does not wait for them, and this call shows nothing.
    EXPECT_FALSE(net.Showing());
    EXPECT_TRUE(net.Loading(AdKind::FullVideo));
    EXPECT_TRUE(net.Loading(AdKind::Interstitial));
}

// What the bridge tells the native library at start: recorded on an engine
// of its own, with the ad class answered by a recorder.
TEST(AdSDKStart, InitAdIsToldTheGameTheChannelByNameAndTheSplashFlag) {
    struct Case {
        bool assetSplash;
        int pref;  // -1: never written
        AndroidChannel channel;
        bool splash;
        const char* channelName;
    };
    const Case cases[] = {
        {false, 1, AndroidChannel::TapTap, false, "TapTap"},   // the build has no splash, whatever the preference says
        {true, 0, AndroidChannel::TapTap, false, "TapTap"},    // ad removal switched it off
        {true, -1, AndroidChannel::C4399, true, "C4399"},      // nothing written: allowed
        {true, 1, AndroidChannel::HaoYou, true, "HaoYou"},
        {true, 2, AndroidChannel::OPPO, false, "OPPO"},        // only exactly 1 allows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channelName);
        // A bare engine lets the recorder be registered before the ad class starts; a whole game
        // would already have made its call to initAd.
        auto e = test::MakeEngine();
        host::NativeArgs told;
        e->native.RegisterStatic(AdSDK::AD_CLASS, "initAd", [&told](const host::NativeArgs& a) -> host::NativeValue {
            told = a;
            return {};
        });
        host::Prefs prefs;
        // With -1 the key is left out altogether, which is a different case from a stored 0: an
        // absent key allows the splash, 0 forbids it.
        if (c.pref >= 0) prefs.SetInt(AdSDK::SPLASH_PREF, c.pref);
        host::Object& obj = e->scene->Create("AdSDK");
        AdSDK& sdk = obj.AddComponent<AdSDK>();
        // The preferences and build settings are filled in before FinishLoading, because the
        // start-up call to initAd takes its arguments from them.
        sdk.prefs = &prefs;
        sdk.buildSetting.gameId = "g&1";
        sdk.buildSetting.androidChannel = c.channel;
        sdk.buildSetting.isShowSplash = c.assetSplash;
        e->scene->FinishLoading();
        // The checks below index the arguments directly, so a wrong count has to stop the test
        // here.
        ASSERT_EQ(told.size(), 6u);
        EXPECT_NE(host::AsObject(told[0]), nullptr);  // the activity
        EXPECT_EQ(host::AsString(told[1]), "g&1");
        EXPECT_EQ(host::AsString(told[2]), c.channelName);
        // The get throws if the argument is held as another type, so the flag must be passed as a
        // real boolean and not as a number or text.
        EXPECT_EQ(std::get<bool>(told[3]), c.splash);
        // The last two arguments tell the native side where to send its messages: the object's
        // name and the method on it.
        EXPECT_EQ(host::AsString(told[4]), "AdSDK");
        EXPECT_EQ(host::AsString(told[5]), "onCallbackAd");
    }
}

// ---- the policy ----

TEST_F(AdsTest, InterstitialCapsComeFromTheConfigurationPerMode) {
    struct Case {
        const char* document;  // the "info" members
        bool endless;
        std::vector<int> asking;  // which of calls 1..7 ask for an interstitial
    };
    // With the default stage interval of 3, calls 1 and 2 only count, call 3 asks and the count
    // restarts, so call 6 asks next. Text that is zero, a word or a fraction falls back to that
    // default. The number -1 is accepted and asks at every call. An endless interval of 4 gives
    // only call 4, since the next would be 8.
    const Case cases[] = {
        {"{}", false, {3, 6}},
        {"{}", true, {1, 2, 3, 4, 5, 6, 7}},
        {R"({"stageInstalInterval": "0"})", false, {3, 6}},
        {R"({"stageInstalInterval": "often"})", false, {3, 6}},
        {R"({"stageInstalInterval": "2.5"})", false, {3, 6}},
        {R"({"stageInstalInterval": -1})", false, {1, 2, 3, 4, 5, 6, 7}},
        {R"({"stageInstalInterval": 2})", false, {2, 4, 6}},
        {R"({"endlessInstalInterval": 4})", true, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + (c.endless ? " endless" : " stage"));
        // Each row needs a game of its own, because the counts would otherwise carry over from the
        // row before.
        auto g = test::MakeGame();
        test::Frames(*g, 2);
        ASSERT_TRUE(g->vosk().ReadDocument(std::string(R"({"errno": 100, "info": )") + c.document + "}"));
        AdsModify& a = g->ads();
        std::vector<int> asking;
        for (int call = 1; call <= 7; ++call) {
            // Asking is recognised by a new analytics event. The overlay would not tell, as an ad
            // shown by an earlier call is not closed between calls.
            int before = g->analytics().Events();
            a.ShowInstal(c.endless);
            if (g->analytics().Events() > before) asking.push_back(call);
        }
        EXPECT_EQ(asking, c.asking);
    }
}

TEST_F(AdsTest, TheModesCountApartAndRefusedCallsDoNotCount) {
    ads.ShowInstal(false);
    ads.ShowInstal(false);
    ads.ShowInstal(true);
    // Two stage calls stay below the default interval of 3 and leave the count at 2. The single
    // endless call reaches its interval, asks, and puts its own count back to 0.
    EXPECT_EQ(ads.stageInstalInterval, 2);
    EXPECT_EQ(ads.endlessInstalInterval, 0);
    EXPECT_EQ(game->analytics().LastEvent(), "ADS-interstitial_endless");
    EXPECT_EQ(net.ShowingKind(), AdKind::FullVideo);
    struct Case {
        const char* why;
        std::function<void()> set, undo;
    };
    GameManager& gm = game->gm();
    const Case refusals[] = {
        {"ad removal bought", [&] { timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 1); },
         [&] { timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 0); }},
        {"a rewarded video a moment ago", [&] { timers.StartCountdown(TimeCtrlKey::LowerUser); }, [] {}},
        {"the free skin tutorial", [&] { gm.SetFreeSkinGetTutorial(true); }, [&] { gm.SetFreeSkinGetTutorial(false); }},
    };
    for (const Case& r : refusals) {
        SCOPED_TRACE(r.why);
        r.set();
        // Taken after the refusal is set up, so that only events from the two calls below are
        // compared.
        int events = game->analytics().Events();
        ads.ShowInstal(false);
        ads.ShowInstal(true);
        // A refused stage call that still counted would have moved this from 2 to 3 and asked for
        // an ad.
        EXPECT_EQ(ads.stageInstalInterval, 2);
        EXPECT_EQ(ads.endlessInstalInterval, 0);
        EXPECT_EQ(game->analytics().Events(), events);
        r.undo();
    }
}

TEST_F(AdsTest, TheBannerStaysAwayAfterAdRemoval) {
    // Hiding it first gives a known start, so a banner seen later must come from the calls below.
    ads.HideBanner();
    test::Frames(*game, 1);
    EXPECT_FALSE(net.BannerShown());
    timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 1);
    ads.ShowBanner();
    game->gm().ShowUI(UIState::OPTION);  // a screen change asks again
    test::Frames(*game, 1);
    EXPECT_FALSE(net.BannerShown());
    timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 0);
    // The same request succeeds once the flag is cleared, which shows that the flag, and not a
    // banner that failed to load, kept it away.
    ads.ShowBanner();
    EXPECT_TRUE(net.BannerShown());
}

TEST_F(AdsTest, RewardedVideosAreCountedPerRequestAndReportedAroundTheReward) {
    // No video: the event, the dialog, and nothing counted.
    net.SetOnline(false);
    // With no video to show, the action must be dropped; running it at any time fails the test.
    ads.ShowVideos(VideoId::SHOP_GET_COIN, [] { FAIL() << "no video, no reward"; });
    EXPECT_EQ(game->analytics().LastEvent(), "ADS-reward-no_ad");
    ASSERT_NE(game->popups().Showing(), nullptr);
    EXPECT_EQ(game->popups().Showing()->Title(), "暂无广告");
    EXPECT_EQ(PlayVideosCount(), 0);
    EXPECT_EQ(LowerUser(), 0);
    game->popups().OnBackKey();
    test::Frames(*game, 2);
    net.SetOnline(true);
    net.FinishLoads();
    test::Frames(*game, 1);
    net.FinishLoads();
    test::Frames(*game, 1);

    // A video: counted at the request, the countdown restarted; the reward
    // runs before "reward-complete" is reported, and the ad removal does not
    // stop rewarded videos.
    timers.SetStoredIntData(TimeCtrlKey::StoredNoAds, 1);
    std::vector<std::string> order;
    AnalyticsModify& analytics = game->analytics();
    net.nextVideo = VideoOutcome::COMPLETE;
    // The action notes the last event at the moment it runs. That fixes the order: the request is
    // reported, the reward is given, and only then is completion reported.
    ads.ShowVideos(VideoId::STAR_FROG_REWARD, [&] { order.push_back("reward after " + analytics.LastEvent()); });
    EXPECT_EQ(analytics.LastEvent(), "ADS-reward-request");
    EXPECT_EQ(PlayVideosCount(), 1);
    // The countdown stands at its full default right after the request. This is the same countdown
    // that holds interstitials back after a rewarded video.
    EXPECT_EQ(LowerUser(), timers.GetCountdownDefaultValue(TimeCtrlKey::LowerUser));
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !order.empty(); }, 60 * 8));
    EXPECT_EQ(order, std::vector<std::string>{"reward after ADS-reward-request"});
    EXPECT_EQ(analytics.LastEvent(), "ADS-reward-complete");

    // With no completion action the events are the same.
    net.FinishLoads();
    test::Frames(*game, 1);
    net.nextVideo = VideoOutcome::COMPLETE;
    int events = analytics.Events();
    ads.ShowVideos(VideoId::RANDOM_SKIN, nullptr);
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !net.Showing(); }, 60 * 8));
    test::Frames(*game, 2);
    // Two events, the request and the completion: a null action is skipped without dropping either
    // report.
    EXPECT_EQ(analytics.Events(), events + 2);
    EXPECT_EQ(analytics.LastEvent(), "ADS-reward-complete");
    EXPECT_EQ(PlayVideosCount(), 2);
}

TEST(SplashAd, ComesAfterOurLogoAsTheGameSceneIsMadeBehindTheCover) {
    auto g = test::MakeGame({.showSplashAd = true, .splash = true});
    // The ad network belongs to the game scene: nothing of it while our logo shows.
    ASSERT_TRUE(test::FramesUntil(*g, [&] { return g->splash()->CurrentStep() == SplashScene::Step::FADE_OUT; }));
    EXPECT_FALSE(g->SceneLoaded());
    // The splash screen is gone once this is null. The ad network may be fetched only after that,
    // when the game scene exists.
    ASSERT_TRUE(test::FramesUntil(*g, [&] { return g->splash() == nullptr; }, 60));
    ASSERT_TRUE(g->SceneLoaded());
    DesktopAdNetwork& net = g->adNetwork();
    ASSERT_TRUE(net.Showing());
    EXPECT_EQ(net.ShowingKind(), AdKind::Splash);
    EXPECT_NE(g->FindClickableButton("Creative"), nullptr);
}

TEST(SplashAd, ABuildWithTheSplashShowsItAtStartForItsFewSeconds) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        fs::path dir = test::Scratch("splash");
        if (!allowed) {
            // Ad removal bought in an earlier session switched it off.
            host::Prefs prefs((dir / "prefs.sqlite").string());
            prefs.SetInt(AdSDK::SPLASH_PREF, 0);
            // Flushed, and the object closed at the end of this block, so that the game opened on
            // the same folder finds the value in its preferences.
            prefs.Flush();
        }
        auto g = test::MakeGame({.dataDir = dir.string(), .showSplashAd = true});
        std::vector<AdType> clicks;
        g->adSdk().OnAdsClicked.push_back([&clicks](AdType t) { clicks.push_back(t); });
        test::Frames(*g, 2);
        DesktopAdNetwork& net = g->adNetwork();
        ASSERT_EQ(net.Showing(), allowed);
        // Without a splash there is nothing to press or wait for, and the checks below would look
        // up buttons that are not there.
        if (!allowed) continue;
        EXPECT_EQ(net.ShowingKind(), AdKind::Splash);
        // It covers the menu: only its own buttons can be pressed.
        EXPECT_EQ(g->FindClickableButton("play"), nullptr);
        // Pressing the ad's picture counts as a click on the ad. It does not close it; the ad goes
        // when its time is up.
        g->FindClickableButton("Creative")->onClick.back()();
        test::Frames(*g, 1);
        EXPECT_EQ(clicks, std::vector<AdType>{AdType::Splash});
        // Three frames have already run, so a further full showing time takes the ad past its end.
        test::Frames(*g, static_cast<int>(DesktopAdNetwork::SPLASH_SECONDS * 60));
        EXPECT_FALSE(net.Showing());
        EXPECT_NE(g->FindClickableButton("play"), nullptr);
    }
}

TEST(AdSdkPatch, OnlyTheFirstDayKeepsItUntilTheAdsAreReady) {
    struct Case {
        int daysSinceFirstLaunch;
        bool loaded, online, isIOS;
        bool stays;
    };
    const Case cases[] = {
        {0, false, true, false, true},   // first day, ads still loading: it waits for a tap
        {0, true, true, false, false},   // everything ready
        {0, false, false, false, false}, // no network: nothing to wait for
        {0, false, true, true, false},   // an iPhone never has it
        {1, false, true, false, false},  // any later day
    };
    for (const Case& c : cases) {
        // The trace packs the row into decimal digits: days, loaded, online, iPhone. The first row
        // reads 10, the second 110 and the last 1010.
        SCOPED_TRACE(c.daysSinceFirstLaunch * 1000 + c.loaded * 100 + c.online * 10 + c.isIOS);
        auto g = test::MakeGame();
        TimeController& tc = *g->engine().ctx.slots.Get<TimeController>();
        LocalDateTime first = tc.GetRegisterDate();
        // The clock is pinned to the registration date plus whole days of 86400 seconds, so the
        // result does not depend on when the test runs. It has to be replaced before the patch is
        // created, as the patch decides in its first frame.
        tc.now = [first, days = c.daysSinceFirstLaunch] {
            return LocalDateTime{first.ticks + days * 86400 * LocalDateTime::TICKS_PER_SECOND};
        };
        if (c.loaded) {
            g->adNetwork().FinishLoads();
            test::Frames(*g, 1);
        }
        g->adNetwork().SetOnline(c.online);
        host::Object& obj = g->engine().scene->Create("AdSdkPatch");
        AdSdkPatch& patch = obj.AddComponent<AdSdkPatch>();
        // Set before the first frame, since that is when the patch decides whether to stay.
        patch.isIOS = c.isIOS;
        test::Frames(*g, 1);
        EXPECT_EQ(obj.ActiveSelf(), c.stays);
        if (!c.stays) continue;
        // A tap once everything has loaded sends it away.
        g->adNetwork().FinishLoads();
        test::Frames(*g, 1);
        // The tap is handed straight to the patch, after the frame that lets the finished loads
        // through.
        patch.OnPointerClick();
        EXPECT_FALSE(obj.ActiveSelf());
    }
}

TEST(MireoBuildSettingTest, TheAssetIsReadFieldByFieldWithDefaultsForWhatIsBad) {
    struct Case {
        const char* text;
        std::string gameId;
        AndroidChannel channel;
        bool rate, splash;
        const char* logged;  // empty: nothing
    };
    // A bad field falls back on its own: an unknown channel name is logged and gives the default
    // channel, while an empty gameId becomes "plimo". The channel may be given by name or by
    // number. A splash flag of 1 is not a boolean, so it reads false and is logged. Text that is
    // no JSON object gives defaults throughout.
    const Case cases[] = {
        {R"({"gameId":"frog-1","androidChannel":"C4399","isShowRate":false,"isShowSplash":true})", "frog-1",
         AndroidChannel::C4399, false, true, ""},
        {R"({"androidChannel":5})", "plimo", AndroidChannel::OPPO, true, false, ""},
        {R"({"androidChannel":"Steam","isShowRate":"yes"})", "plimo", AndroidChannel::TapTap, true, false, "androidChannel"},
        {R"({"gameId":"","isShowSplash":1})", "plimo", AndroidChannel::TapTap, true, false, "isShowSplash"},
        {R"([1,2])", "plimo", AndroidChannel::TapTap, true, false, "not a JSON object"},
        {"", "plimo", AndroidChannel::TapTap, true, false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::LogCapture log;
        MireoBuildSetting s = MireoBuildSetting::Parse(c.text, "AndroidBuild.json");
        EXPECT_EQ(s.gameId, c.gameId);
        EXPECT_EQ(s.androidChannel, c.channel);
        EXPECT_EQ(s.isShowRate, c.rate);
        EXPECT_EQ(s.isShowSplash, c.splash);
        // An empty fragment is a stricter demand than a given one: the log must then hold nothing
        // at all.
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else EXPECT_EQ(log.Text(), "");
        MireoBuildSetting copy;
        MireoBuildSetting::Clone(s, copy);
        EXPECT_EQ(copy.gameId, s.gameId);
        EXPECT_EQ(copy.isShowSplash, s.isShowSplash);
    }
}

TEST_F(AdsTest, TheOppoBridgeReadsItsVerifiedInfoAndKeepsItsOwnVideoSlot) {
    host::Object& obj = game->engine().scene->Create("OppoSDK_Test");
    OppoSDK& oppo = obj.AddComponent<OppoSDK>();
    oppo.Init();
    std::vector<int> types;
    // The answer comes back through a message, so the callback is checked after a frame and not
    // straight after the call.
    oppo._getVerifiedInfo([&types](int32_t t) { types.push_back(t); });
    test::Frames(*game, 1);
    EXPECT_EQ(types, std::vector<int>{1});
    // A type given as text, no type, a type of 2 and plain text that is not JSON: each must leave
    // a log line and must not reach the callback, so the list still holds just the first answer.
    for (const char* bad : {R"({"callback":"onVerifiedInfo","type":"adult"})", R"({"callback":"onVerifiedInfo"})",
                            R"({"callback":"onVerifiedInfo","type":2})", "nonsense"}) {
        host::LogCapture log;
        oppo.onCallbackOppo(bad);
        EXPECT_FALSE(log.Text().empty()) << bad;
    }
    EXPECT_EQ(types, std::vector<int>{1});
    int granted = 0;
    // The messages go straight to this bridge, apart from the game's own ad object. From skip,
    // complete, complete exactly one grant is expected: the skip must not use up the reward, and
    // the second completion must find nothing left to pay.
    oppo.ShowVideo("", [&granted] { ++granted; });
    oppo.onCallbackAd(R"({"callback":"onVideoSkipped"})");
    oppo.onCallbackAd(R"({"callback":"onVideoComplete"})");
    oppo.onCallbackAd(R"({"callback":"onVideoComplete"})");
    EXPECT_EQ(granted, 1);
}

}  // namespace
}  // namespace plimo
