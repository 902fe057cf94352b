// What the disk costs a frame: the frame that enters a stage clear (which
// saves the player's progress and records the stars) and frames that each
// write a preference while another process holds the store locked. Run by
// hand on a quiet machine:
//   ./build/bench/disk_frame_bench [ROUNDS]
// Each figure is the median, the 95th percentile and the longest of ROUNDS
// frames (default 20 clears, 120 preference frames). Needs python3 (the
// lock holder, as any other program holding prefs.sqlite would).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "playfield/Frog.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Report(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%-58s no frames\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
    std::printf("%-58s n=%3zu  p50 %7.2f ms  p95 %7.2f ms  max %8.2f ms\n", what, ms.size(), at(0.5), at(0.95),
                ms.back());
}

std::unique_ptr<plimo::Game> MakeGame(const std::string& dataDir) {
    plimo::GameOptions o;
    o.headless = true;
    o.render = false;
    o.audio = false;
    o.persistent = !dataDir.empty();
    o.dataDir = dataDir;
    o.contentDir = PLIMO_CONTENT_DIR;
    o.assetDir = PLIMO_ASSET_DIR;
    auto g = std::make_unique<plimo::Game>(o);
    for (int i = 0; i < 10; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    return g;
}

// The frame that enters STAGECLEAR, `rounds` times: each stage set up,
// launched and put just under its goal line, then frames timed until the clear.
std::vector<double> ClearFrames(plimo::Game& g, int rounds) {
    std::vector<double> out;
    auto frame = [&g] { g.Frame(host::HEADLESS_FRAME_TIME, false); };
    for (int r = 0; r < rounds; ++r) {
        plimo::GameManager& gm = g.gm();
        gm.SetSelectedStage(2 + r);
        gm.SetStateByIdx(1);
        for (int i = 0; i < 120 && !gm.isReady; ++i) frame();
        auto& in = g.engine().input;
        in.QueuePress({540, 1400});
        frame();
        in.QueueMove({540, 1560});
        frame();
        in.QueueRelease();
        frame();
        plimo::Frog& f = g.frog();
        float goal = gm.GoalLine() ? gm.GoalLine()->Position().y : 150;
        f.object().SetPosition({0, goal - 2.5f, f.object().Position().z});
        if (f.rb) f.rb->SetVelocity({0, 12});
        for (int i = 0; i < 120; ++i) {
            auto t0 = Clock::now();
            frame();
            double ms = Ms(t0, Clock::now());
            if (gm.playerState() == plimo::PlayerState::STAGECLEAR) {
                out.push_back(ms);
                break;
            }
        }
        // Past the ending, so the next round starts from a quiet game.
        g.SettleDisk();
        gm.SetStateByIdx(0);
        for (int i = 0; i < 30; ++i) frame();
    }
    return out;
}

// Another process holding the store: python3 with an exclusive transaction
// open, until its standard input closes.
struct LockHolder {
    pid_t pid = -1;
    int in = -1;
    explicit LockHolder(const std::string& path) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        std::string code =
            "import sqlite3, sys\n"
            "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
            "c.execute('BEGIN EXCLUSIVE')\n"
            "print('locked', flush=True)\n"
            "sys.stdin.read()\n";
        std::vector<std::string> args{"python3", "-c", code, path};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&fa, toChild[1]);
        posix_spawn_file_actions_addclose(&fa, fromChild[0]);
        if (posix_spawnp(&pid, "python3", &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in = toChild[1];
        char buf[16] = {};
        ssize_t n = ::read(fromChild[0], buf, sizeof buf - 1);
        ::close(fromChild[0]);
        if (n <= 0) std::fprintf(stderr, "the lock holder did not start\n");
    }
    ~LockHolder() {
        if (in >= 0) ::close(in);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

std::vector<double> PreferenceFrames(plimo::Game& g, int frames) {
    std::vector<double> out;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        g.prefs().SetInt("bench_write", i);
        g.prefs().Flush();
        g.Frame(host::HEADLESS_FRAME_TIME, false);
        out.push_back(Ms(t0, Clock::now()));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    host::SetLogQuiet(true);
    fs::path dir = fs::temp_directory_path() / ("plimo-disk-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        auto mem = MakeGame("");
        Report("stage-clear entry frame, nothing saved", ClearFrames(*mem, rounds));
    }
    {
        auto g = MakeGame((dir / "clear").string());
        Report("stage-clear entry frame, saved to the disk", ClearFrames(*g, rounds));
    }
    {
        auto g = MakeGame((dir / "prefs").string());
        g->SettleDisk();
        Report("preference write + flush a frame, store free", PreferenceFrames(*g, rounds * 6));
        auto t0 = Clock::now();
        {
            LockHolder lock((dir / "prefs" / "prefs.sqlite").string());
            Report("preference write + flush a frame, store held locked", PreferenceFrames(*g, rounds * 6));
        }
        g.reset();
        std::printf("%-58s %.1f ms\n", "locked frames and the quit, whole", Ms(t0, Clock::now()));
    }
    fs::remove_all(dir);
    return 0;
}
