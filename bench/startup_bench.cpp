// A cold start, measured: the game from exec to its first drawn frame on a
// fresh data directory, beside bench/trivial_start (the same software picture,
// the same font, one text), started alternately in one run so both see the
// same machine, once on one processor and once on two (both programs pinned
// to the same ones). Then the peak memory of two scripted sessions through
// the driver: a stage clear and a game over
// (bench/scripts/clear_and_game_over.plimo), and the same with the replay
// recording and its GIF shared (bench/scripts/replay_share.plimo).
//   ./build/bench/startup_bench [ROUNDS] [MEMORY_RUNS]
// Goals: the first frame within 3 times the trivial program on one processor
// and on two; the session's peak under 40 MiB, with the replay under 56 MiB.
// Numbers are medians. The last lines, "BUDGET figure value goal", are for
// scripts that collect the figures.

#include <fcntl.h>
#include <sched.h>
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


// The first `count` processors this process may run on, or none when it has fewer.
bool PinTo(int count, const cpu_set_t& allowed, std::string& which) {
    cpu_set_t set;
    CPU_ZERO(&set);
    int taken = 0;
    which.clear();
    for (int c = 0; c < CPU_SETSIZE && taken < count; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &set);
            which += (which.empty() ? "" : ",") + std::to_string(c);
            ++taken;
        }
    return taken == count && sched_setaffinity(0, sizeof set, &set) == 0;
}

struct StartFigures {
    double game = 0, trivial = 0, rss = 0;
    std::map<std::string, std::vector<double>> phases;
};

// `rounds` cold starts of each, alternating who goes first, so neither always meets a warmer machine.
bool ColdStarts(int rounds, const std::string& self, const std::string& trivial, const std::string& family,
                StartFigures& out) {
    std::vector<double> gameWall, trivialWall, gameRss;
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            bool game = (i + k) % 2 == 0;
            if (game) {
                std::string dir = FreshDir("data");
                Run r = Spawn({self, "--child", dir}, true);
                std::filesystem::remove_all(dir);
                if (!r.ok) {
                    std::fprintf(stderr, "startup_bench: the game's start failed\n");
                    return false;
                }
                gameWall.push_back(r.wallMs);
                gameRss.push_back(static_cast<double>(r.maxRssKiB) / 1024);
                nlohmann::json j = nlohmann::json::parse(r.line, nullptr, false);
                if (!j.is_object()) {
                    std::fprintf(stderr, "startup_bench: the game said '%s'\n", r.line.c_str());
                    return false;
                }
                for (const auto& item : j.items())
                    if (item.value().is_number()) out.phases[item.key()].push_back(item.value().get<double>());
            } else {
                Run r = Spawn({trivial, family}, true);
                if (!r.ok) {
                    std::fprintf(stderr, "startup_bench: trivial_start failed\n");
                    return false;
                }
                trivialWall.push_back(r.wallMs);
            }
        }
    }
    out.game = Median(gameWall);
    out.trivial = Median(trivialWall);
    out.rss = Median(gameRss);
    return true;
}

// The peak memory of a script run by the driver, `runs` times, each on a fresh
// data directory and home (where a shared GIF is kept).
bool SessionPeaks(const std::string& script, int runs, std::vector<double>& peaks) {
    for (int i = 0; i < runs; ++i) {
        std::string dir = FreshDir("session");
        std::string home = FreshDir("home");
        std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home.c_str(), 1);
        Run r = Spawn({PLIMO_BINARY, "--headless", "--script", script, "--data-dir", dir}, false);
        if (oldHome.empty()) unsetenv("HOME");
        else setenv("HOME", oldHome.c_str(), 1);
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(home);
        if (!r.ok) {
            std::fprintf(stderr, "startup_bench: %s failed\n", script.c_str());
            return false;
        }
        peaks.push_back(static_cast<double>(r.maxRssKiB) / 1024);
    }
    return true;
}

void PrintPeaks(const char* what, const std::vector<double>& peak, double goal) {
    if (peak.empty()) return;
    std::printf("%s, %zu runs: median %.1f MiB, min %.1f, max %.1f", what, peak.size(), Median(peak),
                *std::min_element(peak.begin(), peak.end()), *std::max_element(peak.begin(), peak.end()));
    if (goal > 0) std::printf(" (goal: under %.0f)", goal);
    std::printf("\n");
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
    constexpr double START_GOAL = 3, SESSION_GOAL = 40, REPLAY_GOAL = 56;

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<std::pair<std::string, double>> budget;
    for (int cores : {1, 2}) {
        if (rounds <= 0) break;
        std::string which;
        if (!PinTo(cores, allowed, which)) {
            std::printf("cold start on %d processor(s): not measured (this process may not run on %d)\n", cores, cores);
            continue;
        }
        StartFigures f;
        bool ok = ColdStarts(rounds, self, trivial, family, f);
        sched_setaffinity(0, sizeof allowed, &allowed);
        if (!ok) return 1;
        std::printf("cold start on %d processor(s) (%s), %d rounds, medians (ms):\n", cores, which.c_str(), rounds);
        for (const char* p : {"engine", "preferences", "content", "sounds", "art", "screens", "awake", "firstFrame",
                              "fromMain", "commitMs", "commits"})
            std::printf("  %-12s %8.2f\n", p, Median(f.phases[p]));
        double ratio = f.trivial > 0 ? f.game / f.trivial : 0;
        std::printf("  game, exec to first frame    %8.2f ms (peak %.1f MiB)\n", f.game, f.rss);
        std::printf("  trivial_start, exec to text  %8.2f ms\n", f.trivial);
        std::printf("  ratio                        %8.2f (goal: at most %.0f)\n", ratio, START_GOAL);
        budget.push_back({"start_ratio_" + std::to_string(cores) + "core", ratio});
    }

    std::vector<double> peak, replayPeak, drawnPeak;
    if (!SessionPeaks(std::string(PLIMO_BENCH_DIR) + "/scripts/clear_and_game_over.plimo", memoryRuns, peak)) return 1;
    if (!SessionPeaks(std::string(PLIMO_BENCH_DIR) + "/scripts/replay_share.plimo", memoryRuns, replayPeak)) return 1;
    std::string script = std::string(PLIMO_BENCH_DIR) + "/scripts/clear_and_game_over.plimo";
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
    PrintPeaks("the same session drawn every frame (as a window)", drawnPeak, 0);
    PrintPeaks("session peak memory (stage clear and game over, the driver as it runs)", peak, SESSION_GOAL);
    PrintPeaks("with the replay recording and its GIF shared", replayPeak, REPLAY_GOAL);
    if (!peak.empty()) budget.push_back({"session_peak_mib", Median(peak)});
    if (!replayPeak.empty()) budget.push_back({"replay_share_peak_mib", Median(replayPeak)});
    for (const auto& b : budget) {
        double goal = b.first.rfind("start_ratio", 0) == 0 ? START_GOAL
                      : b.first == "session_peak_mib"      ? SESSION_GOAL
                                                           : REPLAY_GOAL;
        std::printf("BUDGET %s %.2f %.0f\n", b.first.c_str(), b.second, goal);
    }
    return 0;
}
