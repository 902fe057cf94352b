// The real game binary, started as a person or a service manager starts it:
// a signal ends it as a quit does, with the save written, and a machine
// without the texts' font still starts the game and says which font is
// missing.

#include <gtest/gtest.h>

#include "support/TestWorld.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path Scratch(const std::string& name) { return plimo::test::Scratch("process-" + name); }

// The game, with its standard error in a file and the two stop signals at
// their defaults whatever the test runner inherited.
struct Game {
    pid_t pid = -1;
    fs::path err;
    int status = 0;

    Game(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& errFile)
        : err(errFile) {
        std::vector<std::string> all{PLIMO_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e) envText.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        int rc = posix_spawn(&pid, PLIMO_BINARY, &files, &attr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) pid = -1;
    }
    ~Game() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // True once it ended within `limit`.
    bool Wait(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string Err() const {
        std::ifstream in(err);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// True once the text file holds `text`, within `limit`.
bool WaitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        if (s.str().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

bool WaitForFile(const fs::path& file, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace

// Each way of stopping is a case of its own, so CTest runs the four side by
// side: each waits seconds for a real process to start.
struct SignalCase {
    const char* name;
    int signal;
    bool window;
};

class ProcessSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(ProcessSignal, QuitsTheGameAndTheSaveIsWritten) {
    const SignalCase& r = GetParam();
    fs::path dir = Scratch(std::string("signal-") + r.name);
    fs::path data = dir / "data";
    std::vector<std::string> args{"--data-dir", data.string(), "--seed", "3"};
    if (!r.window) args.insert(args.begin(), {"--headless", "--frames", "100000000"});
    // SDL's offscreen driver: a real window loop without a display.
    Game game(args, {"SDL_VIDEODRIVER=offscreen"}, dir / "stderr.txt");
    ASSERT_GT(game.pid, 0) << "cannot start " << PLIMO_BINARY;
    // The preferences open once the game is being built, after the
    // handlers are in place; the frames run on long after that.
    ASSERT_TRUE(WaitForFile(data / "prefs.sqlite", 30s)) << game.Err();
    // A window opens with the splash: the run (and what it saves) begins
    // once the game scene is made behind its cover.
    if (r.window) {
        ASSERT_TRUE(WaitForText(dir / "stderr.txt", "Splash: the game scene made", 30s)) << game.Err();
    }
    std::this_thread::sleep_for(200ms);
    ASSERT_FALSE(fs::exists(data / "playerData.save")) << "saved before the signal";
    ASSERT_EQ(kill(game.pid, r.signal), 0);
    ASSERT_TRUE(game.Wait(30s)) << "still running after the signal";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status) << "\n" << game.Err();
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
    EXPECT_TRUE(fs::exists(data / "playerData.save")) << game.Err();
    EXPECT_NE(game.Err().find(std::string("Stopping on ") + (r.signal == SIGINT ? "SIGINT" : "SIGTERM")),
              std::string::npos)
        << game.Err();
}

INSTANTIATE_TEST_SUITE_P(Stops, ProcessSignal,
                         testing::Values(SignalCase{"CtrlCHeadless", SIGINT, false},
                                         SignalCase{"SigtermHeadless", SIGTERM, false},
                                         SignalCase{"CtrlCInAWindow", SIGINT, true},
                                         SignalCase{"SigtermInAWindow", SIGTERM, true}),
                         [](const testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

TEST(ProcessTest, WithoutTheFontTheGameStartsAndNamesIt) {
    fs::path dir = Scratch("nofont");
    // A machine whose fontconfig knows no fonts at all.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" << (dir / "cache").string()
                                      << "</cachedir>\n</fontconfig>\n";
    Game game({"--headless", "--frames", "5", "--data-dir", (dir / "data").string()},
              {"FONTCONFIG_FILE=" + (dir / "fonts.conf").string()}, dir / "stderr.txt");
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(game.Wait(60s));
    ASSERT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
    std::string err = game.Err();
    for (const char* said : {"'WenQuanYi Micro Hei' is not installed", "fonts-wqy-microhei", "runs without them"})
        EXPECT_NE(err.find(said), std::string::npos) << said << "\n" << err;
    EXPECT_TRUE(fs::exists(dir / "data" / "playerData.save"));
}

namespace {

// The game started with its standard error on a pipe, read to the end, and
// (when `fileSizeLimit` >= 0) no file it writes may grow past that many
// bytes: a disk that is full for this process whoever runs it, root
// included. A pipe is no file, so the game's lines all come through.
struct Limited {
    int status = 0;
    std::string err;
};
Limited RunLimited(const std::vector<std::string>& args, long fileSizeLimit) {
    Limited out;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return out;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        close(pipeFds[0]);
        if (fileSizeLimit >= 0) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            struct rlimit lim {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        std::vector<std::string> all{PLIMO_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(PLIMO_BINARY, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.err.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    waitpid(pid, &out.status, 0);
    return out;
}

}  // namespace

// One game per data folder: a second one on the same folder, headless or in
// a window, says so and ends with exit code 2 instead of playing over the
// first one's progress. The lock goes with the process, even one killed
// with SIGKILL, so the next start is never refused by a game that is gone.
TEST(ProcessTest, ASecondGameOnTheSameDataFolderSaysSoAndDoesNotStart) {
    fs::path dir = Scratch("second");
    fs::path data = dir / "data";
    Game first({"--headless", "--frames", "100000000", "--data-dir", data.string()}, {}, dir / "first.txt");
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(WaitForFile(data / "prefs.sqlite", 30s)) << first.Err();
    struct Row {
        const char* what;
        std::vector<std::string> args;
    } rows[] = {
        {"headless", {"--headless", "--frames", "5", "--data-dir", data.string()}},
        {"a script", {"--headless", "--script", (dir / "s.plimo").string(), "--data-dir", data.string()}},
        {"in a window", {"--data-dir", data.string()}},
    };
    std::ofstream(dir / "s.plimo") << "frames 5\n";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Game second(r.args, {"SDL_VIDEODRIVER=offscreen"}, dir / "second.txt");
        ASSERT_TRUE(second.Wait(30s));
        ASSERT_TRUE(WIFEXITED(second.status));
        EXPECT_EQ(WEXITSTATUS(second.status), 2);
        std::string err = second.Err();
        EXPECT_NE(err.find("in use by another game (process " + std::to_string(first.pid) + ")"), std::string::npos)
            << err;
        // The player's own words (a first start speaks Simplified Chinese).
        EXPECT_NE(err.find("另一个 Plimo 游戏正在使用这位玩家的数据"), std::string::npos) << err;
    }
    EXPECT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0) << "the first game plays on";
    ASSERT_EQ(kill(first.pid, SIGKILL), 0);
    ASSERT_TRUE(first.Wait(30s));
    Game after({"--headless", "--frames", "5", "--data-dir", data.string()}, {}, dir / "after.txt");
    ASSERT_TRUE(after.Wait(60s));
    ASSERT_TRUE(WIFEXITED(after.status));
    EXPECT_EQ(WEXITSTATUS(after.status), 0) << after.Err();
}

// A new player on a full disk: the empty store file the game has just
// created is not called damaged; the log says the disk is full, and the
// game tells the player that the progress cannot be kept.
TEST(ProcessTest, ANewPlayerOnAFullDiskIsToldTheDiskIsFull) {
    fs::path data = Scratch("full") / "data";
    Limited run = RunLimited({"--headless", "--frames", "30", "--data-dir", data.string()}, 0);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
    EXPECT_EQ(run.err.find("could not be read"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite.damaged"));
    EXPECT_NE(run.err.find("the disk is full"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Progress: cannot be kept on the disk (full)"), std::string::npos) << run.err;
}
