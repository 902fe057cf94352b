// The remote configuration against a real server on this machine
// (tests/support/http_server.py): what each kind of answer leaves in the
// cache, that the completion is raised after every attempt, the game id
// escaped in the request, and the game's wiring (the timed values' defaults,
// the dump, the fetch on the return to the foreground).

#include <gtest/gtest.h>

#include <map>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "flow/TimeController.h"
#include "host/Engine.h"
#include "host/Paths.h"
#include "host/Prefs.h"
#include "host/Log.h"
#include "services/VoskSDK.h"
#include "support/HttpServer.h"
#include "support/TestWorld.h"
#include "support/Watchdog.h"

namespace plimo {
namespace {

using test::Base64Url;
using test::HttpServer;

// Drives VoskSDK in three setups and reads the outcome back through its cache. With a local HTTP
// server and a headless engine, a test starts a request and then runs frames until the answer has
// been handled, since completion is delivered from within the frames. With a null network,
// documents go straight into ReadDocument, and the completion is raised by hand where its
// listeners matter. The last tests build a whole game and follow the values on into its timed
// defaults, its dump and its log. Most checks are tables whose rows each get a fresh service, so
// no row sees what another cached.
host::EngineOptions Bare() {
    host::EngineOptions o;
    o.render = false;
    o.audio = false;
    return o;
}

// Short time-outs, as a player's settings could set them.
VoskSettings Settings(const std::string& url) {
    // The fields not set here keep their VoskSettings defaults. The short time-out matters most to
    // the /hang address, where it is what ends the attempt.
    VoskSettings s;
    s.configUrl = url;
    s.connectTimeout = 1;
    s.timeout = 0.5;
    return s;
}

// Frames until the fetch in flight has completed; how many it took.
int FramesUntilDone(host::Engine& e, const VoskSDK& v) {
    // The loop below has no limit of its own, so a fetch that never ends would otherwise hang the
    // run without a word.
    test::Watchdog dog("a configuration fetch that never completed");
    int frames = 0;
    // Checked before the first frame: with no fetch in flight this returns 0 at once, so callers
    // that need a fetch must have started one. The engine must be the one whose net the service
    // was given, or its frames would not move the fetch along.
    while (v.Fetching()) {
        e.Frame(host::HEADLESS_FRAME_TIME, false);
        ++frames;
        // The frame time passed above is a fixed step, while the server and the time-outs run on
        // the real clock. The pause lets real time pass instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

// Gives each test its own server and engine. Members are destroyed in reverse order, so the engine
// with its network goes before the server it talks to, and a VoskSDK local to a test goes before
// both. Body builds a service address that makes the server answer with the given document; Base64
// lets quotes, braces and even bytes that are not UTF-8 travel inside a URL path.
class VoskSDKTest : public ::testing::Test {
protected:
    HttpServer server;
    host::Engine engine{Bare()};
    std::string Body(const std::string& doc) const { return server.Url("/body/" + Base64Url(doc)); }
};

TEST_F(VoskSDKTest, EachAnswerLeavesWhatItCarriesInTheCache) {
    struct Case {
        const char* what;
        std::string base;  // the service's address
        bool fetched;
        // Values are listed as text even where the document holds a number, because the cache
        // keeps text: 5 becomes "5" and 0.5 becomes "0.5".
        std::map<std::string, std::string> cached;  // every key the cache must hold, and nothing else
    };
    // One byte past the limit, the smallest body that has to be refused.
    const std::string big = std::to_string(VoskSDK::MAX_DOCUMENT_BYTES + 1);
    const std::vector<Case> cases = {
        {"a configuration",
         Body(R"({"errno": 100, "info": {"LowerUser": "120", "stageInstalInterval": 5, "ratio": 0.5,
                  "rate_url_taptap": "https://store.example/plimo", "rrr": "line one\nline two"}})"),
         true,
         {{"LowerUser", "120"}, {"stageInstalInterval", "5"}, {"ratio", "0.5"},
          {"rate_url_taptap", "https://store.example/plimo"}, {"rrr", "line one\nline two"}}},
        {"errno not 100", Body(R"({"errno": 101, "info": {"LowerUser": "120"}})"), false, {}},
        {"errno as text", Body(R"({"errno": "100", "info": {"LowerUser": "120"}})"), false, {}},
        {"no errno", Body(R"({"info": {"LowerUser": "120"}})"), false, {}},
        {"info not an object", Body(R"({"errno": 100, "info": ["LowerUser"]})"), false, {}},
        {"a body that is not JSON", Body("<html>Service unavailable</html>"), false, {}},
        {"a JSON list", Body("[100]"), false, {}},
        {"HTTP 500", server.Url("/status/500"), false, {}},
        {"a body over the limit", server.Url("/long/" + big), false, {}},
        {"a server that never answers", server.Url("/hang"), false, {}},
        {"members of the wrong type",
         Body(R"({"errno": 100, "info": {"a": "1", "list": [1, 2], "flag": true, "obj": {"x": 1}, "b": -2}})"),
         true,
         {{"a", "1"}, {"b", "-2"}}},
        {"a null member among others",
         Body(R"({"errno": 100, "info": {"first": "1", "gone": null, "after": "3", "last": 4}})"), true,
         {{"first", "1"}, {"after", "3"}, {"last", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoskSDK vosk(engine.net.get(), Settings(c.base));
        int raised = 0;
        // Subscribed before the request, so no completion can slip by uncounted.
        vosk.OnJsonComplete.Add([&] { ++raised; });
        vosk.RequestTarnJson();
        // Holds because no frame has run yet. It also guards the wait below, which would return at
        // once if the request had started nothing.
        EXPECT_TRUE(vosk.Fetching());
        FramesUntilDone(engine, vosk);
        EXPECT_EQ(raised, 1) << "raised once after every attempt, whatever came of it";
        EXPECT_EQ(vosk.Fetched(), c.fetched);
        // The count catches entries the value checks cannot see: the row with wrong types sends
        // five members and must leave just "a" and "b".
        EXPECT_EQ(vosk.CachedKeys(), c.cached.size());
        for (const auto& kv : c.cached) EXPECT_EQ(vosk.getConfigJsonData(kv.first), kv.second) << kv.first;
        // No row sends isDebug, so this shows that an absent key reads as "0" rather than as empty
        // text.
        EXPECT_EQ(vosk.getConfigJsonData("isDebug"), "0");
        // Compared as parsed JSON, so key order and spacing don't matter but types do: a number
        // where text belongs would differ. With nothing cached the text must still be an empty
        // object, not null.
        auto all = nlohmann::json::parse(vosk.getConfigJson());
        EXPECT_EQ(all, nlohmann::json(c.cached));
    }
}

// An answer that cannot be read is dropped whole, and the log says what was
// wrong with it, never what it held.
TEST_F(VoskSDKTest, AnAnswerThatIsNotAJsonObjectSaysWhy) {
    struct Case {
        const char* what;
        std::string document;
        // A piece of the expected log line. The byte count in it is how far the parser had read:
        // in the first row the text up to and including 1e999 is 46 bytes long.
        const char* says;
    };
    // In the Latin-1 row the stray byte is the 39th, and the reader stops at the 40th, the space
    // that cannot continue the character. Four hundred zeros after a 1 pass the largest double,
    // about 1.8e308, without any exponent being written.
    const std::vector<Case> cases = {
        {"a number past what a double holds", R"({"errno": 100, "info": {"rate_interval": 1e999}})",
         "not JSON (a number out of range, in its first 46 bytes)"},
        {"a negative one", R"({"errno": 100, "info": {"LowerUser": -1e999, "TTName": "x"}})", "a number out of range"},
        {"four hundred digits", R"({"errno": 100, "info": {"LowerUser": 1)" + std::string(400, '0') + "}}",
         "a number out of range"},
        {"a value in Latin-1", "{\"errno\": 100, \"info\": {\"TTName\": \"Caf\xe9 secret\"}}",
         "not JSON (bytes that are not UTF-8, in its first 40 bytes)"},
        {"a key name cut inside a character", "{\"errno\": 100, \"info\": {\"\xe5\xa5\": 1}}", "bytes that are not UTF-8"},
        {"a document cut short", R"({"errno": 100, "info": {"umeng_key": "secret)",
         "not JSON (syntax error while parsing value - invalid string: missing closing quote, in its first"},
        {"a page of HTML", "<html>secret</html>", "not JSON (syntax error while parsing value - invalid literal, in its first 1 bytes)"},
        {"a list", "[100]", "the answer is a JSON list, not an object"},
        {"a string", R"("errno 100")", "the answer is a JSON string, not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoskSDK vosk(engine.net.get(), Settings(Body(c.document)));
        int raised = 0;
        vosk.OnJsonComplete.Add([&] { ++raised; });
        // Made anew for each row, so a message from an earlier row cannot satisfy the checks
        // below.
        host::LogCapture log;
        vosk.RequestTarnJson();
        FramesUntilDone(engine, vosk);
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(vosk.Fetched());
        EXPECT_EQ(vosk.CachedKeys(), 0u);
        EXPECT_TRUE(log.Contains("Remote configuration: ")) << log.Text();
        EXPECT_TRUE(log.Contains(c.says)) << log.Text();
        EXPECT_TRUE(log.Contains("nothing cached")) << log.Text();
        // Three rows carry this word in the part that breaks or just after it, where quoting the
        // offending text in the message would leak it.
        EXPECT_FALSE(log.Contains("secret")) << log.Text();
    }
}

// An accepted document is merged into the cache key by key. Of the four documents the second and
// third are refused and change nothing; the fourth replaces LowerUser with 30, stored as "30", and
// leaves TTName alone, hence two keys at the end. A null network is enough, because ReadDocument
// sends nothing.
TEST(VoskSDKCache, AFailedAnswerKeepsTheCacheAndALaterOneOverwritesIt) {
    VoskSDK vosk(nullptr, VoskSettings{});
    EXPECT_TRUE(vosk.ReadDocument(R"({"errno": 100, "info": {"LowerUser": "120", "TTName": "Plimo"}})"));
    EXPECT_FALSE(vosk.ReadDocument("not json"));
    EXPECT_FALSE(vosk.ReadDocument(R"({"errno": 7, "info": {"LowerUser": "1"}})"));
    EXPECT_EQ(vosk.getConfigJsonData("LowerUser"), "120");
    EXPECT_TRUE(vosk.ReadDocument(R"({"errno": 100, "info": {"LowerUser": 30}})"));
    EXPECT_EQ(vosk.getConfigJsonData("LowerUser"), "30");
    EXPECT_EQ(vosk.getConfigJsonData("TTName"), "Plimo") << "entries are never removed";
    EXPECT_EQ(vosk.CachedKeys(), 2u);
}

// The document is read as it is parsed; what it leaves in the cache is what
// its whole tree says, however its members are ordered or repeated.
TEST(VoskSDKCache, ADocumentCountsAsItsWholeTreeWouldWhateverItsOrder) {
    struct Case {
        const char* document;
        // What ReadDocument must return. Accepted does not mean something was cached: an empty
        // info is accepted too.
        bool read;
        std::map<std::string, std::string> cached;  // on top of {"old": "1"}
    };
    // The last of repeated members counts: errno 7 then 100 is accepted, 100 then 7 refused, and a
    // second info replaces the first whole, so only "b" remains. A null as the last value cancels
    // the "2" before it and the older "1" stays. Text after the closing brace refuses a document
    // whose members were all read by then, so nothing may reach the cache before the parse has
    // ended. 100.0 is refused because errno must be an integer, and the largest unsigned 64-bit
    // value keeps all its digits.
    const Case cases[] = {
        {R"({"info": {"a": "x"}, "errno": 100})", true, {{"a", "x"}}},
        {R"({"errno": 7, "info": {"a": "x"}, "errno": 100})", true, {{"a", "x"}}},
        {R"({"errno": 100, "info": {"a": "x"}, "errno": 7})", false, {}},
        {R"({"errno": 100, "info": {"a": "x"}, "info": {"b": 2}})", true, {{"b", "2"}}},
        {R"({"errno": 100, "info": {"a": "x", "a": "y"}})", true, {{"a", "y"}}},
        {R"({"errno": 100, "info": {"old": "2", "old": null}})", true, {}},
        {R"({"errno": 100, "info": {"n": {"deep": [1, {"x": 2}]}, "m": 0.5, "big": 18446744073709551615}})", true,
         {{"m", "0.5"}, {"big", "18446744073709551615"}}},
        {R"({"errno": 100, "other": {"info": {"a": "x"}}, "info": {}})", true, {}},
        {R"({"errno": 100, "info": {"a": "x"}} trailing)", false, {}},
        {R"({"errno": 100.0, "info": {"a": "x"}})", false, {}},
        {R"({"errno": 18446744073709551615, "info": {"a": "x"}})", false, {}},
        {R"({"errno": 100, "info": ["a", "x"]})", false, {}},
        {R"([{"errno": 100, "info": {"a": "x"}}])", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        VoskSDK vosk(nullptr, VoskSettings{});
        // Seeds the cache, so a refused document can be seen to leave the earlier entry in place.
        ASSERT_TRUE(vosk.ReadDocument(R"({"errno": 100, "info": {"old": "1"}})"));
        EXPECT_EQ(vosk.ReadDocument(c.document), c.read);
        std::map<std::string, std::string> want = c.cached;
        // emplace adds the seed only if the row has no "old" of its own, so a row could state a
        // new value for it.
        want.emplace("old", "1");
        EXPECT_EQ(nlohmann::json::parse(vosk.getConfigJson()), nlohmann::json(want));
    }
}

// Unescaped, the & in this id would begin a second type parameter and the # would cut off the rest
// of the address as a fragment. The é is two bytes in UTF-8 and so becomes two escapes, %C3%A9.
TEST_F(VoskSDKTest, TheGameIdIsSentPercentEncoded) {
    VoskSettings s = Settings(server.Url("/echo/"));
    s.gameId = "plimo game&type=b/\xC3\xA9#1";
    VoskSDK vosk(engine.net.get(), s);
    vosk.RequestTarnJson();
    FramesUntilDone(engine, vosk);
    // What the server received, as it reports it back.
    EXPECT_EQ(vosk.getConfigJsonData("path"), "/echo/capi/config?gameid=plimo%20game%26type%3Db%2F%C3%A9%231&type=a");
}

TEST_F(VoskSDKTest, AHangingFetchLeavesTheFramesRunningAndEndsInItsTimeOut) {
    VoskSDK vosk(engine.net.get(), Settings(server.Url("/hang")));
    int raised = 0;
    vosk.OnJsonComplete.Add([&] { ++raised; });
    vosk.RequestTarnJson();
    vosk.RequestTarnJson();  // a second call while one is in flight asks nothing more
    // Still one transfer after two calls; a second one would also raise the completion twice.
    EXPECT_EQ(engine.net->InFlight(), 1u);
    int frames = FramesUntilDone(engine, vosk);
    // A frame that waited for the answer would bring the count down to one or two, so this loose
    // floor is enough to show that frames don't block.
    EXPECT_GT(frames, 10);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(vosk.Fetched());
}

// The inner scope destroys the service before any frame has run, so its fetch is certainly
// unfinished. The destructor has to withdraw the request, since a completion arriving later would
// reach a destroyed object.
TEST_F(VoskSDKTest, DestroyedWithAFetchInFlightItIsNeverCalledBack) {
    {
        VoskSDK vosk(engine.net.get(), Settings(Body(R"({"errno": 100, "info": {"a": "1"}})")));
        vosk.OnJsonComplete.Add([] { ADD_FAILURE() << "raised after the service was gone"; });
        vosk.RequestTarnJson();
    }
    // Checked before the frames below, so it is the destructor and not a later frame that emptied
    // the list.
    EXPECT_EQ(engine.net->InFlight(), 0u);
    for (int i = 0; i < 30; ++i) engine.Frame(host::HEADLESS_FRAME_TIME, false);
}

TEST(VoskSDKOffline, WithNoAddressNothingIsAskedAndNothingRaised) {
    host::Engine engine(Bare());
    // The engine's real network is passed in, so it is the missing address alone that stops the
    // request.
    VoskSDK vosk(engine.net.get(), VoskSettings{});
    int raised = 0;
    vosk.OnJsonComplete.Add([&] { ++raised; });
    vosk.RequestTarnJson();
    // The return to the foreground is the other way into a fetch and must respect the missing
    // address as well.
    vosk.OnApplicationPause(false);
    EXPECT_FALSE(vosk.Fetching());
    EXPECT_EQ(engine.net->InFlight(), 0u);
    // Gives a completion put off to a later frame the chance to show itself.
    for (int i = 0; i < 5; ++i) engine.Frame(host::HEADLESS_FRAME_TIME, false);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(vosk.getConfigJsonData("LowerUser"), "0");
}

// Encoding works byte by byte with upper-case hex digits, so one three-byte character gives three
// escapes. The percent sign is itself escaped, to %25, or the receiver would take it for the start
// of an escape.
TEST(VoskSDKText, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncode("a b+c&d=e?f/g%h"), "a%20b%2Bc%26d%3De%3Ff%2Fg%25h");
    EXPECT_EQ(PercentEncode("\xE6\xB8\xB8"), "%E6%B8%B8");
}

TEST(VoskSDKRegister, TheRegistrationIsMarkedOnceAndOnlyWithATTKey) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;  // one per completion
        bool marked;
    };
    const std::vector<Case> cases = {
        {"a TT key", {R"({"errno": 100, "info": {"TTKey": "k1"}})"}, true},
        {"no TT key", {R"({"errno": 100, "info": {"TTName": "Plimo"}})"}, false},
        {"a TT key of 0", {R"({"errno": 100, "info": {"TTKey": "0"}})"}, false},
        // The first completion decides: a key that arrives later starts nothing.
        {"the key only in the second answer",
         {R"({"errno": 100, "info": {}})", R"({"errno": 100, "info": {"TTKey": "k1"}})"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the service, which keeps a pointer to it, so that it is destroyed after
        // it.
        host::Prefs prefs;
        VoskSDK vosk(nullptr, VoskSettings{});
        vosk.prefs = &prefs;
        for (const std::string& a : c.answers) {
            // Reading and raising are separate steps here, in the order a fetch takes them: the
            // listener looks at the cache, so the document has to be in it first.
            vosk.ReadDocument(a);
            vosk.OnJsonComplete.Raise();
        }
        // A TTKey of "0" counts as none, just as an absent key reads as "0".
        EXPECT_EQ(prefs.HasKey(VoskSDK::TT_REGISTER), c.marked);
        if (c.marked) {
            EXPECT_EQ(prefs.GetInt(VoskSDK::TT_REGISTER), 1);
        }
    }
}

TEST(VoskSDKKeys, EachKeyTheGameReadsFallsBackAsItShould) {
    struct Case {
        const char* what;
        std::string info;  // the document's "info"
        AndroidChannel channel;
        // With nothing usable cached these are 3, 1 and 0. A cached 0 gives the same, and so does
        // text that is not a whole number or does not fit: "99999999999" is past the largest
        // 32-bit int, 2147483647.
        int stage, endless, rate;
        // Set by 1 and not by the word "true".
        bool debug;
        // The address for the row's channel; "0" stands for none.
        std::string rateUrl;
    };
    const std::vector<Case> cases = {
        {"nothing cached", "{}", AndroidChannel::TapTap, 3, 1, 0, false, "0"},
        {"zeros mean the defaults",
         R"({"stageInstalInterval": 0, "endlessInstalInterval": "0", "rate_interval": 0, "isDebug": 0})",
         AndroidChannel::TapTap, 3, 1, 0, false, "0"},
        {"values as numbers and as text",
         R"({"stageInstalInterval": 5, "endlessInstalInterval": "2", "rate_interval": "4", "isDebug": "1",
             "rate_url_taptap": "https://t.example", "rate_url_haoyou": "https://h.example"})",
         AndroidChannel::TapTap, 5, 2, 4, true, "https://t.example"},
        {"the HaoYou store",
         R"({"rate_url_taptap": "https://t.example", "rate_url_haoyou": "https://h.example"})",
         AndroidChannel::HaoYou, 3, 1, 0, false, "https://h.example"},
        {"unparsable values",
         R"({"stageInstalInterval": "five", "endlessInstalInterval": 1.5, "rate_interval": "99999999999", "isDebug": "true"})",
         AndroidChannel::TapTap, 3, 1, 0, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoskSettings s;
        // The channel is part of the settings and picks which of the two rate_url keys RateUrl
        // reads.
        s.channel = c.channel;
        VoskSDK vosk(nullptr, s);
        ASSERT_TRUE(vosk.ReadDocument(R"({"errno": 100, "info": )" + c.info + "}"));
        EXPECT_EQ(vosk.StageInstalInterval(), c.stage);
        EXPECT_EQ(vosk.EndlessInstalInterval(), c.endless);
        EXPECT_EQ(vosk.RateInterval(), c.rate);
        EXPECT_EQ(vosk.IsDebug(), c.debug);
        EXPECT_EQ(vosk.RateUrl(), c.rateUrl);
    }
}

TEST(VoskSDKContent, TheShippedDocumentHoldsEveryKeyAtTheGamesOwnValues) {
    // Serving content/config/remote.json must change nothing: it is the
    // publisher's starting point, every key at the value the game has built in.
    std::string text;
    ASSERT_TRUE(host::ReadFile(std::string(PLIMO_CONTENT_DIR) + "/config/remote.json", text));
    VoskSDK vosk(nullptr, VoskSettings{});
    ASSERT_TRUE(vosk.ReadDocument(text));
    // The keys the service and the SDK start-ups use. Those of the timed values are not repeated
    // here but taken from TimeController's own tables below, so a default changed there without
    // the document fails this test.
    const std::map<std::string, std::string> service = {
        {"umeng_key", "0"}, {"TTKey", "0"}, {"TTName", "0"}, {"rate_url_taptap", "0"}, {"rate_url_haoyou", "0"},
        {"isDebug", "0"}, {"stageInstalInterval", "3"}, {"endlessInstalInterval", "1"}, {"rate_interval", "0"},
        {"rrr", "0"}};
    // Starts at the ten keys above and grows by one for each timed value; this relies on no key
    // being in two of the lists.
    size_t keys = service.size();
    for (const auto& kv : service) EXPECT_EQ(vosk.getConfigJsonData(kv.first), kv.second) << kv.first;
    for (const DailyRefreshInt& d : TimeController::DefaultIntDailyRefreshes()) {
        EXPECT_EQ(vosk.getConfigJsonData(std::string(Name(d.key))), std::to_string(d.refreshValue)) << Name(d.key);
        ++keys;
    }
    for (const Countdown& c : TimeController::DefaultCountdowns()) {
        EXPECT_EQ(vosk.getConfigJsonData(std::string(Name(c.key))), std::to_string(c.allSeconds)) << Name(c.key);
        ++keys;
    }
    // Also catches keys missing from the document: an absent key reads as "0", so the value checks
    // alone would pass for every key expected at "0".
    EXPECT_EQ(vosk.CachedKeys(), keys) << "a key the game does not read";
}

// ---- the game ----

bool WaitFetched(Game& g, int raisedBefore, const int& raised) {
    test::Watchdog dog("the game's configuration fetch");
    // Waits on the count rather than on Fetching. The count is taken by reference because the
    // handler changes it during Frame; a copy would never move and the loop would not end.
    while (raised == raisedBefore) {
        g.Frame(host::HEADLESS_FRAME_TIME, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(VoskSDKGame, TheGameFetchesAtStartAndOnReturnAndTheTimedValuesTakeTheDefaults) {
    HttpServer server;
    test::GameFixtureOptions o;
    // Five keys with numbers and text mixed, so both kinds are carried through to the timed
    // values. The two SDK keys contain a word that the log check below searches for.
    o.remote = Settings(server.Url("/body/" + Base64Url(R"({"errno": 100,
        "info": {"LowerUser": "77", "RandomTrySkinCount": 9, "stageInstalInterval": "4",
                 "umeng_key": "umeng-secret-1", "TTKey": "tt-secret-2"}})")));
    // Started before the game is made, so the lines of its start-up are searched too.
    host::LogCapture cap;
    auto game = test::MakeGame(o);
    int raised = 0;
    game->vosk().OnJsonComplete.Add([&] { ++raised; });
    auto* tc = game->engine().ctx.slots.Get<TimeController>();
    ASSERT_NE(tc, nullptr);
    // Still the built-in 90, which shows that the answer has not been taken in yet and that the 77
    // below comes from it.
    EXPECT_EQ(tc->GetCountdownDefaultValue(TimeCtrlKey::LowerUser), 90);
    WaitFetched(*game, 0, raised);
    EXPECT_EQ(tc->GetCountdownDefaultValue(TimeCtrlKey::LowerUser), 77);
    EXPECT_EQ(tc->GetIntDailyRefreshDefaultValue(TimeCtrlKey::RandomTrySkinCount), 9);
    nlohmann::json d = game->Dump();
    EXPECT_EQ(d["config"]["fetched"], true);
    EXPECT_EQ(d["config"]["keys"], 5);
    // The first configuration starts the analytics SDKs' stand-ins, whose
    // lines say a key came without ever showing it.
    EXPECT_TRUE(cap.Contains("Umeng starts on the phone only (app key given, channel TapTap)")) << cap.Text();
    EXPECT_FALSE(cap.Contains("secret")) << cap.Text();
    // Back in the foreground: one more fetch, one more raise.
    game->SetFocus(false);
    game->SetFocus(true);
    EXPECT_TRUE(game->vosk().Fetching());
    // One raise has already been counted, so this waits for the second.
    WaitFetched(*game, 1, raised);
    EXPECT_EQ(raised, 2);
}

// Key names and values of the configuration reach the log through the
// reader, the analytics SDKs' start-ups and the timed values' defaults: each
// line arrives as one line, with no control byte and within its bound.
TEST(VoskSDKGame, TheConfigurationsNamesAndValuesReachTheLogAsSafeLines) {
    auto game = test::MakeGame();
    test::Frames(*game, 2);
    // Hostile text in each place that gets logged: an over-long value, line feeds and terminal
    // escapes in names and in a value. The length 15 is needed for the name with a NUL in it, as a
    // plain C string would end there after 11 bytes.
    nlohmann::json info = {
        {"TTKey", "k"},
        {"TTName", std::string(1000000, 'N')},
        {"evil\nRemote configuration: forged", nullptr},
        {std::string("esc\x1b[31mred\0nul", 15), nullptr},
        {"EveryDayRateCount", "5\nTimers: forged\x1b[2J"},
    };
    // Starts after the first frames, so the log holds only what the document causes.
    host::LogCapture log;
    ASSERT_TRUE(game->vosk().ReadDocument(nlohmann::json{{"errno", 100}, {"info", info}}.dump()));
    game->vosk().OnJsonComplete.Raise();  // as after a fetch: the SDKs start, the defaults are read
    const std::string& t = log.Text();
    EXPECT_NE(t.find("app name NNNN"), std::string::npos) << "the TT start-up was logged";
    // The line feed and the escape byte must appear spelled out, as \n and \x1B, inside the quoted
    // value.
    EXPECT_NE(t.find("EveryDayRateCount = '5\\nTimers: forged\\x1B[2J'"), std::string::npos);
    EXPECT_NE(t.find("\"evil\\nRemote configuration: forged\" is null"), std::string::npos);
    size_t start = 0;
    while (start < t.size()) {
        size_t end = t.find('\n', start);
        // Has to stop the test, not just note a failure: npos + 1 wraps round to 0, and the loop
        // would start over from the first line for ever.
        ASSERT_NE(end, std::string::npos);
        std::string line = t.substr(start, end - start);
        EXPECT_LE(line.size(), host::LOG_LINE_BYTES + 40) << line.substr(0, 80);
        // rfind with position 0 matches only at the start of the line. The same words further in
        // are fine, since there they are part of an escaped name.
        EXPECT_NE(line.rfind("Remote configuration: forged", 0), 0u) << "a forged line";
        EXPECT_NE(line.rfind("Timers: forged", 0), 0u) << "a forged line";
        // Read as unsigned, because where char is signed the bytes of UTF-8 text from 0x80 up
        // would be negative and fail the comparison.
        for (unsigned char c : line) EXPECT_GE(c, 0x20) << line.substr(0, 80);
        start = end + 1;
    }
}

// The counterpart of the fetching game above: with no address set, neither the start nor the
// return to the foreground may ask anything, and LowerUser stays at its built-in 90.
TEST(VoskSDKGame, WithoutSettingsTheGameAsksNothingAndKeepsItsDefaults) {
    auto game = test::MakeGame();
    test::Frames(*game, 5);
    game->SetFocus(false);
    game->SetFocus(true);
    EXPECT_FALSE(game->vosk().Fetching());
    EXPECT_EQ(game->engine().net->InFlight(), 0u);
    nlohmann::json d = game->Dump();
    EXPECT_EQ(d["config"]["fetched"], false);
    EXPECT_EQ(d["config"]["keys"], 0);
    EXPECT_EQ(game->engine().ctx.slots.Get<TimeController>()->GetCountdownDefaultValue(TimeCtrlKey::LowerUser), 90);
}

}  // namespace
}  // namespace plimo
