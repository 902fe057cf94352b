// The remote configuration's cost to the game. Run by hand:
//   ./build/bench/net_bench
// - a main-menu frame with no fetch, and with a fetch hanging on a server that
//   accepted the connection and never answers (the worker sleeps in poll; the
//   frame should not notice);
// - reading a 64 KiB configuration document into the cache.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/Game.h"
#include "host/Log.h"
#include "services/VoskSDK.h"

namespace {

// A socket that listens and never accepts: the kernel completes the
// connection into the backlog, the request is sent and no answer ever comes.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 8);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd); }
};

void Frames(benchmark::State& state, bool hanging) {
    host::SetLogQuiet(true);
    SilentServer server;
    plimo::GameOptions o;
    o.headless = true;
    o.render = false;
    o.audio = false;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    if (hanging) {
        o.remote.configUrl = "http://127.0.0.1:" + std::to_string(server.port);
        o.remote.connectTimeout = 300;
        o.remote.timeout = 300;
    }
    plimo::Game g(o);
    for (int i = 0; i < 10; ++i) g.Frame(host::HEADLESS_FRAME_TIME, false);
    if (g.vosk().Fetching() != hanging) state.SkipWithError("the fetch is not in the state wanted");
    for (auto _ : state) g.Frame(host::HEADLESS_FRAME_TIME, false);
    if (g.vosk().Fetching() != hanging) state.SkipWithError("the fetch ended during the run");
}

void BM_FrameNoFetch(benchmark::State& state) { Frames(state, false); }
void BM_FrameWhileAFetchHangs(benchmark::State& state) { Frames(state, true); }

void BM_ReadDocument64KiB(benchmark::State& state) {
    host::SetLogQuiet(true);
    std::string info;
    int n = 0;
    while (info.size() < 64 * 1024) {
        if (!info.empty()) info += ", ";
        info += "\"key_" + std::to_string(n) + "\": " +
                (n % 2 ? std::to_string(n * 7) : "\"some text for the key number " + std::to_string(n) + "\"");
        ++n;
    }
    std::string doc = "{\"errno\": 100, \"info\": {" + info + "}}";
    plimo::VoskSDK vosk(nullptr, plimo::VoskSettings{});
    for (auto _ : state) benchmark::DoNotOptimize(vosk.ReadDocument(doc));
    state.counters["bytes"] = static_cast<double>(doc.size());
    state.counters["keys"] = static_cast<double>(vosk.CachedKeys());
}

BENCHMARK(BM_FrameNoFetch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhileAFetchHangs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDocument64KiB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
