// A cold start, measured: the game from exec to its first drawn frame on a
// fresh data directory, beside bench/trivial_start (the same software picture,
// the same font, one text), started alternately in one run so both see the
// same machine. Then the peak memory of a scripted session: a stage clear and
// a game over (bench/scripts/clear_and_game_over.plimo).
//   ./build/bench/startup_bench [ROUNDS] [MEMORY_RUNS]
// Goals: the first frame within 4 times the trivial program; the session's
// peak under 48 MiB. Numbers are medians.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "host/Fonts.h"
#include "host/Log.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    bool ok = false;
    double wallMs = 0;   // from the spawn to the "ready" line
    std::string line;    // what followed "ready "
    long maxRssKiB = 0;  // the child's peak resident memory
};

// Starts `args`, waits for its "ready" line (or its end) and for it to exit.
Run Spawn(const std::vector<std::string>& args, bool waitForReady) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);  // the game's log lines
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto t0 = Clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        got.append(buf, static_cast<size_t>(n));
        size_t at = got.find("ready ");
        if (waitForReady && at != std::string::npos && got.find('\n', at) != std::string::npos) {
            run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            run.line = got.substr(at + 6, got.find('\n', at) - at - 6);
            break;
        }
    }
    if (!waitForReady) run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    run.maxRssKiB = ru.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (!waitForReady || !run.line.empty());
    return run;
}

std::string FreshDir(const std::string& tag) {
    std::string templ = (std::filesystem::temp_directory_path() / ("plimo-start-" + tag + "-XXXXXX")).string();
    std::vector<char> b(templ.begin(), templ.end());
    b.push_back(0);
    return mkdtemp(b.data()) ? std::string(b.data()) : std::string();
}

// A headless game on the shipped content, with its own data directory.
plimo::GameOptions HeadlessOptions(const std::string& dataDir) {
    plimo::GameOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.contentDir = PLIMO_CONTENT_DIR;
    o.assetDir = PLIMO_ASSET_DIR;
    return o;
}

// The game's side: one cold start, its phases on the "ready" line.
int Child(const std::string& dataDir, Clock::time_point mainAt) {
    host::SetLogQuiet(true);
    plimo::GameOptions o = HeadlessOptions(dataDir);
    o.soundsLater = true;  // as a window starts: no frame waits for the music
    o.mixSound = false;    // a window opens its sound device after the first frame
    auto g = std::make_unique<plimo::Game>(o);
    g->Frame(host::HEADLESS_FRAME_TIME, true);
    double total = std::chrono::duration<double, std::milli>(Clock::now() - mainAt).count();
    const plimo::StartTimes& t = g->startTimes();
    nlohmann::json j = {{"engine", t.engine},   {"preferences", t.preferences}, {"content", t.content},
                        {"sounds", t.sounds},   {"art", t.art},                 {"screens", t.screens},
                        {"awake", t.awake},     {"firstFrame", t.firstFrame},   {"fromMain", total},
                        {"commits", g->prefs().Commits()}, {"commitMs", g->prefs().CommitMs()}};
    std::printf("ready %s\n", j.dump().c_str());
    std::fflush(stdout);
    // Only the start is measured: the save at quit and the teardown are not part of it.
    std::_Exit(0);
}

// The session drawn every frame, as a window draws it: the driver on its own
// draws only for screenshots, which leaves art the player would see undrawn.
int Session(const std::string& script, const std::string& dataDir) {
    host::SetLogQuiet(true);
    plimo::GameOptions o = HeadlessOptions(dataDir);
    std::ostringstream dumps;
    plimo::ScriptDriver driver(dumps, o);
    driver.SetRenderEveryFrame(true);
    std::string text;
    {
        std::ifstream in(script);
        std::stringstream b;
        b << in.rdbuf();
        text = b.str();
    }
    auto r = driver.Run(text, script);
    if (r.exitCode != 0) std::fprintf(stderr, "%s\n", r.message.c_str());
    return r.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    auto mainAt = Clock::now();
    if (argc >= 3 && std::string(argv[1]) == "--child") return Child(argv[2], mainAt);
    if (argc >= 4 && std::string(argv[1]) == "--session") return Session(argv[2], argv[3]);
    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    int memoryRuns = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::string trivial = (std::filesystem::path(self).parent_path() / "trivial_start").string();
    std::string family = host::LoadFontSetting(std::string(PLIMO_CONTENT_DIR) + "/fonts.json").family;

    std::vector<double> gameWall, trivialWall, gameRss;
    std::map<std::string, std::vector<double>> phases;
    for (int i = 0; i < rounds; ++i) {
        // Alternate who goes first, so neither always meets a warmer machine.
        for (int k = 0; k < 2; ++k) {
            bool game = (i + k) % 2 == 0;
            if (game) {
                std::string dir = FreshDir("data");
                Run r = Spawn({self, "--child", dir}, true);
                std::filesystem::remove_all(dir);
                if (!r.ok) {
                    std::fprintf(stderr, "startup_bench: the game's start failed\n");
                    return 1;
                }
                gameWall.push_back(r.wallMs);
                gameRss.push_back(static_cast<double>(r.maxRssKiB) / 1024);
                nlohmann::json j = nlohmann::json::parse(r.line, nullptr, false);
                if (!j.is_object()) {
                    std::fprintf(stderr, "startup_bench: the game said '%s'\n", r.line.c_str());
                    return 1;
                }
                for (const auto& item : j.items())
                    if (item.value().is_number()) phases[item.key()].push_back(item.value().get<double>());
            } else {
                Run r = Spawn({trivial, family}, true);
                if (!r.ok) {
                    std::fprintf(stderr, "startup_bench: trivial_start failed\n");
                    return 1;
                }
                trivialWall.push_back(r.wallMs);
            }
        }
    }
    std::printf("cold start, %d rounds, medians (ms):\n", rounds);
    for (const char* p : {"engine", "preferences", "content", "sounds", "art", "screens", "awake", "firstFrame",
                          "fromMain", "commitMs", "commits"})
        std::printf("  %-12s %8.2f\n", p, Median(phases[p]));
    double g = Median(gameWall), t = Median(trivialWall);
    std::printf("  game, exec to first frame    %8.2f ms (peak %.1f MiB)\n", g, Median(gameRss));
    std::printf("  trivial_start, exec to text  %8.2f ms\n", t);
    std::printf("  ratio                        %8.2f (goal: at most 4)\n", t > 0 ? g / t : 0);

    std::vector<double> peak;
    std::string script = std::string(PLIMO_BENCH_DIR) + "/scripts/clear_and_game_over.plimo";
    for (int i = 0; i < memoryRuns; ++i) {
        std::string dir = FreshDir("session");
        Run r = Spawn({PLIMO_BINARY, "--headless", "--script", script, "--data-dir", dir}, false);
        std::filesystem::remove_all(dir);
        if (!r.ok) {
            std::fprintf(stderr, "startup_bench: %s failed\n", script.c_str());
            return 1;
        }
        peak.push_back(static_cast<double>(r.maxRssKiB) / 1024);
    }
    std::vector<double> drawnPeak;
    for (int i = 0; i < memoryRuns; ++i) {
        std::string dir = FreshDir("drawn");
        Run r = Spawn({self, "--session", script, dir}, false);
        std::filesystem::remove_all(dir);
        if (!r.ok) {
            std::fprintf(stderr, "startup_bench: %s drawn every frame failed\n", script.c_str());
            return 1;
        }
        drawnPeak.push_back(static_cast<double>(r.maxRssKiB) / 1024);
    }
    if (!drawnPeak.empty())
        std::printf("the same session drawn every frame (as a window), %d runs: median %.1f MiB, min %.1f, max %.1f\n",
                    memoryRuns, Median(drawnPeak), *std::min_element(drawnPeak.begin(), drawnPeak.end()),
                    *std::max_element(drawnPeak.begin(), drawnPeak.end()));
    if (!peak.empty()) {
        std::printf("session peak memory (stage clear and game over, the driver as it runs), %d runs: median %.1f MiB, min %.1f, max %.1f "
                    "(goal: under 48)\n",
                    memoryRuns, Median(peak), *std::min_element(peak.begin(), peak.end()),
                    *std::max_element(peak.begin(), peak.end()));
    }
    return 0;
}
