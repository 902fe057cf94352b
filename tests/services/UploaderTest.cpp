// The replay's FTP upload against a real FTP server on this machine
// (tests/support/ftp_server.py): the file arrives whole with its progress and
// public address; a wrong password, a server that is down, one that never
// answers, a folder the server lacks, missing
// addresses and names that could reach another folder all fail, each as the
// kind of failure the player is told of;
// a second upload takes the slots of the first. Every outcome arrives through
// the engine's frame, never inside UploadFile, and the password never reaches
// the log.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "host/Engine.h"
#include "host/Net.h"
#include "host/Log.h"
#include "services/Uploader.h"
#include "support/ClosedPort.h"
#include "support/FtpServer.h"
#include "support/TestWorld.h"
#include "support/Watchdog.h"

namespace plimo {
namespace {

using test::FtpServer;
namespace fs = std::filesystem;

// Drives the uploader's static interface through real transfers and checks the outcome, the
// address, the log and the bytes that arrived. The uploader's settings, callbacks and last failure
// are shared by the whole process, so a test configures it first and the fixture clears it
// afterwards. Outcomes are posted to an engine and heard when a frame runs, which is why the tests
// keep stepping frames while they wait. The later tests cover ownership: which upload holds the
// slots, and what becomes of one when its engine or game goes.
constexpr const char* IMAGES = "https://img.example.com/gif";

// An engine without picture or sound: the tests need only its network, its queue of posted
// functions and its frames.
host::EngineOptions Bare() {
    host::EngineOptions o;
    o.render = false;
    o.audio = false;
    return o;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// so a missing upload compares unequal to a replay with content.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

using test::ClosedPort;

// What one completion reported. The tests hold it in an optional, where empty means not heard yet;
// the thread is filled in only by UploadAndWait, and other callers leave it at its default.
struct Outcome {
    bool success = false;
    std::string url;
    std::thread::id thread;
};

class UploaderTest : public ::testing::Test {
protected:
    // The posting function captured this fixture, and the uploader outlives it. Clearing it here,
    // while the engine still exists, keeps a later test from reaching a destroyed one.
    void TearDown() override { Uploader::Configure(nullptr, {}, {}); }

    void Configure(UploaderSettings s) {
        Uploader::Configure(engine.net.get(), [this](std::function<void()> fn) { engine.Post(std::move(fn)); }, s);
    }
    // Complete, working settings for one server; a failing case then changes just the part it is
    // about.
    UploaderSettings For(const std::string& ftpUrl, const std::string& password = FtpServer::PASSWORD) {
        UploaderSettings s;
        s.ftpUrl = ftpUrl;
        s.ftpUser = FtpServer::USER;
        s.ftpPassword = password;
        s.imageUrl = IMAGES;
        // Short, so that a server that never answers fails within the test.
        s.connectTimeout = 2;
        s.timeout = 5;
        s.stallTimeout = 1;
        return s;
    }
    // Writes pseudo-random bytes, not a real GIF, since only the transfer is checked. The fixed
    // seed makes runs repeatable, and also makes a shorter file the beginning of a longer one: two
    // replays of equal size are identical, so size or name must tell them apart.
    fs::path Replay(const std::string& name, size_t bytes) {
        if (dir.empty()) dir = test::Scratch("uploads");
        fs::path p = dir / name;
        std::mt19937 gen(7);
        std::string data(bytes, '\0');
        for (char& c : data) c = static_cast<char>(gen());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before an upload reads it.
        std::ofstream(p, std::ios::binary) << data;
        return p;
    }
    // Starts an upload and runs frames until its completion came; the frames it took.
    int UploadAndWait(const fs::path& file, std::optional<Outcome>& out, std::vector<int>* progress = nullptr) {
        // The completion writes through a reference, so the caller's optional must live until the
        // wait is over. It must also be empty on entry, or the check below fails and the wait ends
        // after 0 frames.
        Uploader::UploadFile(
            file.string(), [&out](bool ok, const std::string& url) { out = Outcome{ok, url, std::this_thread::get_id()}; },
            progress ? Uploader::Progress([progress](int p) { progress->push_back(p); }) : Uploader::Progress());
        EXPECT_FALSE(out) << "the outcome is delivered between frames, never inside UploadFile";
        return RunUntil([&] { return out.has_value(); });
    }
    // Tests the condition before each frame, so one that already holds costs 0 frames. The short
    // sleep gives the transfer real time to move between frames, and the watchdog ends a wait
    // whose condition never comes true.
    template <class Pred>
    int RunUntil(Pred done) {
        test::Watchdog dog("an upload that never completed");
        int frames = 0;
        while (!done()) {
            engine.Frame(host::HEADLESS_FRAME_TIME, false);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    fs::path dir;  // where the test's replays are written
    host::Engine engine{Bare()};
};

TEST_F(UploaderTest, TheReplayArrivesWholeWithItsProgressAndItsPublicAddress) {
    FtpServer server;
    Configure(For(server.Url()));
    fs::path file = Replay("replay_1703-01.gif", 3 * 1024 * 1024);
    // The capture starts before the upload, so the lines from its very start are in it too.
    host::LogCapture cap;
    std::optional<Outcome> out;
    std::vector<int> progress;
    UploadAndWait(file, out, &progress);

    ASSERT_TRUE(out->success) << cap.Text();
    EXPECT_EQ(Uploader::LastFailure(), host::UploadFailure::NONE);
    EXPECT_EQ(out->url, std::string(IMAGES) + "/replay_1703-01.gif");
    EXPECT_EQ(out->thread, std::this_thread::get_id()) << "the completion runs on the main thread";
    EXPECT_EQ(ReadAll(server.home() / "replay_1703-01.gif"), ReadAll(file)) << "the server holds the file byte for byte";
    ASSERT_FALSE(progress.empty());
    // Repeats are allowed, steps back are not: 40, 40, 100 passes and 40, 30, 100 fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(cap.Contains("Uploading Progreess: 100")) << cap.Text();
    // The error text follows the colon directly, so a line break right there means the error was
    // empty.
    EXPECT_TRUE(cap.Contains("File Uploaded:\n")) << "no error after it: " << cap.Text();
    EXPECT_FALSE(cap.Contains(FtpServer::PASSWORD));
    EXPECT_FALSE(Uploader::Uploading());
}

TEST_F(UploaderTest, EveryFailureIsReportedAsOneAndNamesItsCause) {
    FtpServer server;
    FtpServer stalled{FtpServer::StallTag{}};
    const std::string downUrl = "ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    struct Case {
        const char* what;
        UploaderSettings settings;
        std::string fileName;  // the file uploaded, written under this name
        const char* logged;    // in the log line of the outcome
        host::UploadFailure kind;  // what the player is told failed
    };
    // Default settings stand for a game with no upload configured, whereas the second set keeps a
    // valid FTP address and lacks only the public one.
    UploaderSettings none, noImages = For(server.Url());
    noImages.imageUrl.clear();
    UploaderSettings noFolder = For(server.Url() + "no-such-folder/");
    using F = host::UploadFailure;
    const Case cases[] = {
        {"a wrong password", For(server.Url(), "not-the-password"), "replay_a.gif", "File Uploaded:Access denied", F::LOGIN_REFUSED},
        {"a server that is down", For(downUrl), "replay_b.gif", "Couldn't connect", F::CONNECTION_REFUSED},
        {"a server that never answers", For(stalled.Url()), "replay_c.gif", "timeout", F::TIMED_OUT},
        {"a folder the server does not have", noFolder, "replay_f.gif", "File Uploaded:", F::FILE_REFUSED},
        {"no FTP address (offline)", none, "replay_d.gif", "no FTP address is set", F::SETTINGS_INCOMPLETE},
        {"no public address", noImages, "replay_g.gif", "no public image address is set", F::SETTINGS_INCOMPLETE},
        {"a name with a space", For(server.Url()), "my replay.gif", "not a file name the server may take", F::OTHER},
        {"a name of dots only", For(server.Url()), "..", "not a file name the server may take", F::OTHER},
        {"a name with a semicolon", For(server.Url()), "a;b.gif", "not a file name the server may take", F::OTHER},
        {"a name beyond ASCII", For(server.Url()), "r\xc3\xa4.gif", "not a file name the server may take", F::OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.settings);
        // No file can be written under the name "..", so that case only builds a path ending in
        // it.
        fs::path file = c.fileName == ".." ? test::Scratch("dots") / ".." : Replay(c.fileName, 64 * 1024);
        host::LogCapture cap;
        std::optional<Outcome> out;
        int frames = UploadAndWait(file, out);
        EXPECT_FALSE(out->success) << cap.Text();
        EXPECT_EQ(Uploader::LastFailure(), c.kind) << host::Name(Uploader::LastFailure()) << ": " << cap.Text();
        EXPECT_EQ(out->url, "") << "a failed upload has no address";
        // Even a name or setting refused without any transfer is reported through a frame, so the
        // count is at least 1.
        EXPECT_GE(frames, 1);
        EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        EXPECT_FALSE(cap.Contains("File Uploaded:\n")) << "a failure logs its error: " << cap.Text();
        EXPECT_FALSE(cap.Contains(FtpServer::PASSWORD)) << cap.Text();
        EXPECT_FALSE(cap.Contains("not-the-password")) << cap.Text();
    }
    // Nothing reached the server's folder under any of those names.
    EXPECT_TRUE(fs::is_empty(server.home()));
}

TEST_F(UploaderTest, ASecondUploadTakesTheSlotsAndTheFirstReportsNothing) {
    FtpServer server;
    Configure(For(server.Url()));
    fs::path first = Replay("replay_first.gif", 2 * 1024 * 1024), second = Replay("replay_second.gif", 16 * 1024);
    int firstHeard = 0, firstProgress = 0;
    // No frame runs between this call and the second upload, so nothing of the first can have been
    // delivered before its slots are taken.
    Uploader::UploadFile(first.string(), [&](bool, const std::string&) { ++firstHeard; },
                         [&](int) { ++firstProgress; });
    std::optional<Outcome> out;
    UploadAndWait(second, out);
    ASSERT_TRUE(out->success);
    EXPECT_EQ(out->url, std::string(IMAGES) + "/replay_second.gif");
    EXPECT_EQ(ReadAll(server.home() / "replay_second.gif"), ReadAll(second));
    // Some frames more: the first upload's outcome, had it one, would have come.
    for (int i = 0; i < 30; ++i) engine.Frame(host::HEADLESS_FRAME_TIME, false);
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(firstProgress, 0);
}

TEST_F(UploaderTest, TheSlotsAreFreeBeforeTheCallerHearsBackSoItsNextUploadKeepsThem) {
    FtpServer server;
    Configure(For(server.Url()));
    // Both files hold the same 8192 bytes; the address at the end is what shows that the second
    // one went through.
    fs::path a = Replay("replay_a.gif", 8 * 1024), b = Replay("replay_b.gif", 8 * 1024);
    std::optional<Outcome> second;
    bool firstDone = false;
    // The way the game retries: a failed share starts the next upload from its completion.
    Uploader::UploadFile(a.string(), [&](bool ok, const std::string&) {
        firstDone = ok;
        // Started from inside the first completion. Were the slots cleared after that call instead
        // of before it, this upload's callback would be wiped and the wait below would run into
        // the watchdog.
        Uploader::UploadFile(b.string(), [&](bool ok2, const std::string& url) { second = Outcome{ok2, url, {}}; });
    });
    RunUntil([&] { return second.has_value(); });
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(second->success);
    EXPECT_EQ(second->url, std::string(IMAGES) + "/replay_b.gif");
}

TEST_F(UploaderTest, AGameThatGoesWithAnUploadHangingReturnsAndCallsNothing) {
    FtpServer stalled{FtpServer::StallTag{}};
    UploaderSettings patient = For(stalled.Url());
    patient.timeout = 600;  // far longer than the suite's watchdog
    patient.stallTimeout = 600;
    fs::path file = Replay("replay_hang.gif", 64 * 1024);
    int calls = 0;
    {
        // Declared before the engine, so it is destroyed after it and also times the engine's
        // destruction. With 600 second timeouts against 10 seconds here, teardown has to abandon
        // the transfer, not wait it out.
        test::Watchdog dog("a game going with an upload in flight", std::chrono::seconds(10));
        host::Engine e(Bare());
        Uploader::Configure(e.net.get(), [&e](std::function<void()> fn) { e.Post(std::move(fn)); }, patient);
        Uploader::UploadFile(file.string(), [&](bool, const std::string&) { ++calls; }, [&](int) { ++calls; });
        e.Frame(host::HEADLESS_FRAME_TIME, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(Uploader::Uploading());
        // Must come before the engine is destroyed, because the uploader still holds its network
        // and a function that refers to it.
        Uploader::Forget(e.net.get());  // as the game does when it goes
        EXPECT_FALSE(Uploader::Uploading());
    }
    // Completion and progress share this counter, so 0 means neither was called, even during
    // teardown.
    EXPECT_EQ(calls, 0);
}

TEST_F(UploaderTest, AGameHandsTheUploaderItsNetworkAndSettingsAndTakesThemBackWhenItGoes) {
    FtpServer server;
    fs::path file = Replay("replay_game.gif", 32 * 1024);
    test::GameFixtureOptions o;
    // The fixture's own Configure is not used here: the game passes these settings on when it is
    // made.
    o.upload = For(server.Url());
    auto game = test::MakeGame(o);
    std::optional<Outcome> out;
    Uploader::UploadFile(file.string(), [&](bool ok, const std::string& url) { out = Outcome{ok, url, {}}; });
    test::Watchdog dog("an upload through the game that never completed");
    while (!out) {
        test::Frames(*game, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(out->success);
    EXPECT_EQ(ReadAll(server.home() / "replay_game.gif"), ReadAll(file));
    game.reset();
    // The game gone, the uploader has no network: the offline case.
    host::LogCapture cap;
    bool failed = false;
    // The result is read on the next line without running a frame, so the callback has to run
    // inside this call, unlike with a live engine.
    Uploader::UploadFile(file.string(), [&](bool ok, const std::string&) { failed = !ok; });
    EXPECT_TRUE(failed) << "with no game there are no frames: the outcome comes at once";
    EXPECT_TRUE(cap.Contains("no FTP address is set")) << cap.Text();
}

// Needs no server or engine, as the name check works on the path text alone. "/a/../b/x.gif" gives
// "x.gif" because the folders before the last slash are dropped, while "/data/gif/" leaves an
// empty last part and is refused. "a%2Fb.gif" is refused because %2F stands for a slash in a URL.
TEST(UploaderNames, OnlyThePathsLastPartAndOnlyPlainNamesAreTaken) {
    struct Case {
        const char* path;
        const char* name;  // "" refused
    } cases[] = {
        {"/data/gif/replay_12.gif", "replay_12.gif"},
        {"replay-3.GIF", "replay-3.GIF"},
        {"/a/../b/x.gif", "x.gif"},
        {"/data/gif/", ""},
        {"", ""},
        {"/data/.", ""},
        {"/data/...", ""},
        {"/data/a%2Fb.gif", ""},
        {"/data/a\\b.gif", ""},
        {"/data/x.gif\n", ""},
        {"/data/name?.gif", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Uploader::FileNameOf(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace plimo
