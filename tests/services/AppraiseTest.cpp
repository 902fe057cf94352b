// The rating call: what VoskSDK asks the publisher's SDK for on each channel,
// the store's report running the waiting action once, and the desktop's
// stand-in end to end: the page opened by a browser program this test writes
// (PLIMO_BROWSER), the report that follows, and every address it refuses.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Native.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"
#include "support/Watchdog.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// A configuration document holding `info` (strings), read straight into the cache.
void Configure(VoskSDK& v, const nlohmann::json& info) {
    ASSERT_TRUE(v.ReadDocument(nlohmann::json{{"errno", 100}, {"info", info}}.dump()));
}

const nlohmann::json STORE_PAGES = {{"rate_url_taptap", "https://www.taptap.cn/app/000000"},
                                    {"rate_url_haoyou", "https://www.3839.com/a/000000.htm"}};

TEST(AppraiseTest, EachChannelAsksForItsStoresPackageAndPage) {
    struct Case {
        AndroidChannel channel;
        const char* package;
        const char* urlKey;
    };
    const Case cases[] = {
        {AndroidChannel::HaoYou, "com.xmcy.hykb", "rate_url_haoyou"},
        {AndroidChannel::TapTap, "com.taptap", "rate_url_taptap"},
        {AndroidChannel::C4399, "com.taptap", "rate_url_taptap"},
        {AndroidChannel::OPPO, "com.taptap", "rate_url_taptap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.channel)));
        host::Native native;
        std::vector<host::NativeArgs> calls;
        native.RegisterStatic(VoskSDK::SDK_CLASS, "toolAppraise", [&](const host::NativeArgs& a) -> host::NativeValue {
            calls.push_back(a);
            return {};
        });
        VoskSettings s;
        s.channel = c.channel;
        VoskSDK vosk(nullptr, s);
        vosk.SetNative(&native);
        Configure(vosk, STORE_PAGES);
        vosk.appraise([] {});
        ASSERT_EQ(calls.size(), 1u);
        const host::NativeArgs expected = {std::string(c.package), STORE_PAGES[c.urlKey].get<std::string>(),
                                           std::string("VoskSDK"), std::string("AppraiseCompleteCallback")};
        EXPECT_EQ(calls[0], expected);
    }
}

TEST(AppraiseTest, TheStoresReportRunsTheWaitingActionOnceAndAnActionMayAskAgain) {
    host::Native native;
    native.RegisterStatic(VoskSDK::SDK_CLASS, "toolAppraise", [](const host::NativeArgs&) -> host::NativeValue { return {}; });
    VoskSDK vosk(nullptr, {});
    vosk.SetNative(&native);
    host::LogCapture cap;
    int paid = 0, again = 0;
    vosk.appraise([&] { ++paid; });
    EXPECT_TRUE(native.Deliver("VoskSDK", "AppraiseCompleteCallback", ""));
    EXPECT_EQ(paid, 1);
    // The phone repeats its report: nothing is paid twice.
    EXPECT_TRUE(native.Deliver("VoskSDK", "AppraiseCompleteCallback", "again"));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(cap.Contains("Rating: the store page reported back with nothing waiting for it.")) << cap.Text();
    // An action that opens the page again keeps the action it sets.
    vosk.appraise([&] { vosk.appraise([&] { ++again; }); });
    native.Deliver("VoskSDK", "AppraiseCompleteCallback", "");
    EXPECT_TRUE(static_cast<bool>(vosk.appraiseCompleteCallback));
    native.Deliver("VoskSDK", "AppraiseCompleteCallback", "");
    EXPECT_EQ(again, 1);
    EXPECT_EQ(paid, 1);
}

TEST(AppraiseTest, AReportAfterTheSDKIsGoneFindsNobody) {
    host::Native native;
    {
        VoskSDK vosk(nullptr, {});
        vosk.SetNative(&native);
        vosk.appraise([] { ADD_FAILURE() << "ran on a destroyed object"; });
    }
    host::LogCapture cap;
    EXPECT_FALSE(native.Deliver("VoskSDK", "AppraiseCompleteCallback", ""));
}

// ---- the desktop's stand-in, with a browser program of the test's own ----

// The environment variable for the duration of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Child processes of this one, running or exited and not waited for.
int Children() {
    int n = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string stat = ReadAll(entry.path() / "stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        n += ppid == self ? 1 : 0;
    }
    return n;
}

// A line of the capture starts with `prefix` (a forged line inside another does not count).
bool HasLine(const host::LogCapture& cap, const std::string& prefix) {
    std::istringstream in(cap.Text());
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

class StorePageStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::Scratch("store-page");
        record = dir / "opened.txt";
        browser = dir / "browser.sh";
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        host::InstallStorePageStandIn(engine.native, VoskSDK::SDK_CLASS);
        vosk.SetNative(&engine.native);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(host::HEADLESS_FRAME_TIME, false);
    }
    // Waits for the browser program to have written `lines` lines.
    std::string WaitForRecord(size_t lines) {
        test::Watchdog dog("the browser program never wrote its address");
        for (;;) {
            std::string text = ReadAll(record);
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static host::EngineOptions Bare() {
        host::EngineOptions o;
        o.render = false;
        o.audio = false;
        return o;
    }
    fs::path dir, record, browser;
    host::Engine engine{Bare()};
    VoskSDK vosk{nullptr, {}};
};

TEST_F(StorePageStandIn, AWebAddressIsOpenedAndReportedBackOnceBetweenFrames) {
    ScopedEnv env("PLIMO_BROWSER", browser.string());
    Configure(vosk, STORE_PAGES);
    host::LogCapture cap;
    int completed = 0;
    vosk.appraise([&] { ++completed; });
    EXPECT_EQ(completed, 0) << "the report is a message, delivered between frames";
    Frames(1);
    EXPECT_EQ(completed, 1) << cap.Text();
    EXPECT_EQ(WaitForRecord(1), "https://www.taptap.cn/app/000000\n");
    // A second report from the store page pays nothing.
    engine.native.SendMessage(VoskSDK::OBJECT_NAME, VoskSDK::APPRAISE_RECEIVER, "");
    Frames(2);
    EXPECT_EQ(completed, 1);
    // The launcher is waited for: once it has exited, no zombie of it stays.
    test::Watchdog dog("the browser program was never reaped");
    while (Children() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(StorePageStandIn, AnythingButAWebAddressIsRefusedAndNothingIsReported) {
    ScopedEnv env("PLIMO_BROWSER", browser.string());
    struct Case {
        std::optional<std::string> url;  // none: the configuration has no store page ("0")
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, "'0' not opened: not an http or https address"},
        {"file:///etc/passwd", "not an http or https address"},
        {"javascript:alert(1)", "not an http or https address"},
        {"https://x; rm -rf ~", "a space or a control character"},
        {"$(touch /tmp/plimo-pwned)", "not an http or https address"},
        {"https://", "it names no host"},
        {"https:///path", "it names no host"},
        {"http://user@/", "it names no host"},
        {"http://x y", "a space or a control character"},
        {"https://example.com/\nBrowser: opening https://forged", "'https://example.com/?Browser: opening"},
        {"https://example.com/\t", "a space or a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.value_or("(no key)"));
        VoskSDK v(nullptr, {});
        v.SetNative(&engine.native);
        if (c.url) Configure(v, {{"rate_url_taptap", *c.url}});
        host::LogCapture cap;
        int completed = 0;
        v.appraise([&] { ++completed; });
        Frames(2);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(static_cast<bool>(v.appraiseCompleteCallback)) << "the action still waits";
        EXPECT_TRUE(cap.Contains(c.why)) << cap.Text();
        EXPECT_TRUE(cap.Contains("Store page: not opened; nothing is reported back.")) << cap.Text();
        EXPECT_FALSE(HasLine(cap, "Browser: opening")) << cap.Text();
    }
    // Then an address that is opened: the only one the browser ever saw.
    // (A fresh SDK: each one above took the receiver with it when it went.)
    VoskSDK v(nullptr, {});
    v.SetNative(&engine.native);
    Configure(v, {{"rate_url_taptap", "HTTPS://Example.com:8443/app?id=1#top"}});
    int completed = 0;
    v.appraise([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(WaitForRecord(1), "HTTPS://Example.com:8443/app?id=1#top\n");
}

TEST_F(StorePageStandIn, ABrowserThatCannotStartReportsNothing) {
    ScopedEnv env("PLIMO_BROWSER", (dir / "no-such-browser").string());
    Configure(vosk, STORE_PAGES);
    host::LogCapture cap;
    int completed = 0;
    vosk.appraise([&] { ++completed; });
    Frames(2);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(cap.Contains("Browser: cannot start '" + (dir / "no-such-browser").string() + "'")) << cap.Text();
    EXPECT_TRUE(cap.Contains("nothing is reported back")) << cap.Text();
}

}  // namespace
}  // namespace plimo
