// host::Net against a real server on this machine (tests/support/http_server.py):
// answers, HTTP errors, a server that never answers, bodies over the limit,
// cancelling and destroying with a request in flight. Completions must arrive
// through the engine's frame, on the main thread, never inside Get.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/Engine.h"
#include "host/Net.h"
#include "support/HttpServer.h"
#include "support/Watchdog.h"

namespace {

using plimo::test::Base64Url;
using plimo::test::HttpServer;

host::EngineOptions Bare() {
    host::EngineOptions o;
    o.render = false;
    o.audio = false;
    return o;
}

// Runs frames until `done` holds; the number of frames it took.
template <class Pred>
int FramesUntil(host::Engine& e, Pred done) {
    plimo::test::Watchdog dog("a request that never completed");
    int frames = 0;
    while (!done()) {
        e.Frame(host::HEADLESS_FRAME_TIME, false);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

host::HttpOptions Short() {
    host::HttpOptions o;
    o.connectTimeout = 1;
    o.totalTimeout = 0.5;
    return o;
}

class NetTest : public ::testing::Test {
protected:
    HttpServer server;
    host::Engine engine{Bare()};
};

TEST_F(NetTest, EachKindOfAnswerEndsAsItShould) {
    struct Case {
        const char* what;
        std::string path;
        bool ok;
        long status;
        std::string body;       // expected body ("" when none is kept)
        std::string errorHas;   // part of the error text
    };
    const size_t limit = 1024 * 1024;
    const std::vector<Case> cases = {
        {"a plain answer", "/body/" + Base64Url("{\"a\":1}") + "/x", true, 200, "{\"a\":1}", ""},
        {"a server error", "/status/500/x", false, 500, "{\"error\": \"made to fail\"}", "HTTP 500"},
        {"not found", "/status/404/x", false, 404, "{\"error\": \"made to fail\"}", "HTTP 404"},
        {"exactly the limit", "/long/" + std::to_string(limit) + "/x", true, 200, std::string(limit, 'x'), ""},
        {"one byte over, declared", "/long/" + std::to_string(limit + 1) + "/x", false, 200, "", "longer than"},
        {"over, streamed without a length", "/stream/" + std::to_string(3 * limit) + "/x", false, 200, "",
         "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<host::HttpResponse> got;
        engine.net->Get(server.Url(c.path), Short(), [&](host::HttpResponse r) { got = std::move(r); });
        EXPECT_FALSE(got) << "a completion must wait for a frame";
        FramesUntil(engine, [&] { return got.has_value(); });
        EXPECT_EQ(got->ok, c.ok);
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->body, c.body);
        if (c.errorHas.empty()) EXPECT_EQ(got->error, "");
        else EXPECT_NE(got->error.find(c.errorHas), std::string::npos) << got->error;
        EXPECT_EQ(engine.net->InFlight(), 0u);
    }
}

TEST_F(NetTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    std::optional<host::HttpResponse> got;
    engine.net->Get(server.Url("/hang/x"), Short(), [&](host::HttpResponse r) { got = std::move(r); });
    int frames = FramesUntil(engine, [&] { return got.has_value(); });
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
    // The frames kept coming while the worker waited: many of them, not one
    // frame that blocked for the time-out.
    EXPECT_GT(frames, 10);
}

TEST_F(NetTest, NoServerOnThePortFailsWithAReason) {
    // A port nobody listens on: taken from the system, then let go.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    close(fd);
    std::optional<host::HttpResponse> got;
    engine.net->Get("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x", Short(),
                    [&](host::HttpResponse r) { got = std::move(r); });
    FramesUntil(engine, [&] { return got.has_value(); });
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
}

TEST_F(NetTest, OnlyHttpAndHttpsAreFetched) {
    std::optional<host::HttpResponse> got;
    engine.net->Get("file:///etc/passwd", Short(), [&](host::HttpResponse r) { got = std::move(r); });
    FramesUntil(engine, [&] { return got.has_value(); });
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->body, "");
}

TEST_F(NetTest, ACancelledRequestNeverCompletes) {
    int calls = 0;
    auto id = engine.net->Get(server.Url("/hang/x"), Short(), [&](host::HttpResponse) { ++calls; });
    engine.Frame(host::HEADLESS_FRAME_TIME, false);
    engine.net->Cancel(id);
    EXPECT_EQ(engine.net->InFlight(), 0u);
    // A later request on the same worker completes, and the cancelled one
    // has not come back meanwhile, time-out or not.
    std::optional<host::HttpResponse> got;
    engine.net->Get(server.Url("/hang/x"), Short(), [&](host::HttpResponse r) { got = std::move(r); });
    FramesUntil(engine, [&] { return got.has_value(); });
    EXPECT_EQ(calls, 0);
}

TEST_F(NetTest, DestroyingWithARequestHangingReturnsAndCallsNothing) {
    int calls = 0;
    host::HttpOptions patient;
    patient.connectTimeout = 60;
    patient.totalTimeout = 600;  // far longer than the suite's watchdog
    {
        plimo::test::Watchdog dog("destroying the network with a request in flight", std::chrono::seconds(10));
        host::Engine e(Bare());
        e.net->Get(server.Url("/hang/x"), patient, [&](host::HttpResponse) { ++calls; });
        e.net->Get(server.Url("/body/e30/x"), patient, [&](host::HttpResponse) { ++calls; });
        // Both are on the worker; the second has likely been answered and
        // its completion sits in the queue, which no frame delivers now.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
