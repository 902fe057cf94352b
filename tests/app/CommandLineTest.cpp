// The real plimo binary over bad command lines and bad driver arguments: each
// is refused with exit code 2 and a message that names the argument, before
// anything runs; the edges of every range are still taken.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/TestWorld.h"

// Starts the built binary once for each row of a table and checks its exit code and a piece of
// what it printed. RunPlimo forks, sends both output streams of the child to a file, polls until
// the child ends and hands back a Ran. The test turns each Case into arguments: a plain row passes
// its own, a script row writes the script to disk and runs it headless. The rows share one scratch
// folder and overwrite each other's files there, so they have to run one after another.
extern char** environ;

namespace plimo {
namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the fork fails or the run is stopped for taking too long. No finished
// child can give that value: a normal exit gives 0 to 255, a signal 128 plus its number.
struct Ran {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the binary with `args`, its data and config folders inside `home`.
Ran RunPlimo(const std::vector<std::string>& args, const fs::path& home) {
    const fs::path out = home / "output.txt";
    // The folders point into the test's own directory, so a run neither reads nor changes the
    // saves and settings of whoever runs the tests.
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (home / "data").string(),
                                    "XDG_CONFIG_HOME=" + (home / "config").string(), "SDL_VIDEODRIVER=offscreen",
                                    "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test. The inherited XDG entries are dropped because a second entry of the same
        // name would leave it open which folder the game uses.
        if (kv.rfind("XDG_DATA_HOME=", 0) != 0 && kv.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(kv);
    }
    std::vector<char*> argv{const_cast<char*>(PLIMO_BINARY)};
    // The pointers borrow the text of `args`, which the caller keeps alive until the run is over.
    // The cast is there because execve takes non-const pointers, though it does not write through
    // them.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Taken only once `env` is complete: a later push_back could move the strings and leave these
    // pointers dangling.
    for (std::string& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);

    // The argument and environment arrays are built before the fork, so the child has nothing to
    // allocate before it calls execve.
    pid_t child = ::fork();
    if (child == 0) {
        // O_TRUNC drops the text of the previous row. Both streams are copies of this one
        // descriptor and share its write position, so errors and normal output follow each other
        // instead of overwriting.
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and buffered output the child copied from the test runner.
        // 126 means the output file could not be opened, 127 that the binary could not be started;
        // no row expects either, so both show up as failures.
        if (fd < 0) ::_exit(126);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execve(PLIMO_BINARY, argv.data(), envp.data());
        ::_exit(127);
    }
    Ran r;
    if (child < 0) return r;
    // A run that never ends is a failure too; it is stopped after a minute.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, which lets the loop look at the
    // deadline between polls. The child's pid or an error ends the loop.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The second waitpid has already collected the killed child, so no zombie is left.
            // This note takes the place of the child's own output, and exitCode is still -1.
            r.output = "(still running after 60 s)";
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The shell's convention for a death by signal: an abort, signal 6, becomes 134, so a crash
    // cannot be mistaken for the refusal code 2.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(out, std::ios::binary);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// One row of the table. When `script` is set, `args` is not used: the test replaces it with the
// arguments that run the script.
struct Case {
    std::vector<std::string> args;  // "@" stands for the test's folder
    const char* script;             // when set: a driver script, run with --headless --script
    int exitCode;
    // Goes through the same "@" expansion as `args`, since the binary prints real paths. It must
    // not be null, because a std::string is made from it.
    const char* message;            // a part of the output
};

TEST(CommandLineTest, BadArgumentsAreRefusedByNameAndTheEdgesOfEachRangeAreTaken) {
    const fs::path home = test::Scratch("command-line");
    // The folder stands where a file is wanted and a-file below where a folder is wanted. The
    // names nowhere and no-such-script are deliberately never created.
    fs::create_directories(home / "a-folder");
    std::ofstream(home / "a-file") << "x";
    // Many values sit one step past a limit: 18446744073709551616 is one more than 64 bits hold.
    // For screens the shape counts too: 64x8192 has both sides in range but is 128 times as high
    // as wide. The last row takes 2731x8192, because 3 times 2731 is 8193, just enough for the
    // height; a width of 2730 would reach only 8190.
    const std::vector<Case> cases = {
        // The command line.
        {{"--seed", "-1"}, nullptr, 2, "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "abc"}, nullptr, 2, "'abc'"},
        {{"--seed", "18446744073709551616"}, nullptr, 2, "not '18446744073709551616'"},
        {{"--seed", "12junk"}, nullptr, 2, "--seed takes a whole number"},
        {{"--seed", ""}, nullptr, 2, "--seed takes a whole number from 0 to 18446744073709551615, not ''"},
        {{"--seed"}, nullptr, 2, "--seed needs a value"},
        {{"--frames", "abc"}, nullptr, 2, "--frames takes a whole number of frames from 0 to 1000000000, not 'abc'"},
        {{"--frames", "-5"}, nullptr, 2, "--frames takes a whole number of frames from 0 to 1000000000, not '-5'"},
        {{"--frames", "2.5"}, nullptr, 2, "not '2.5'"},
        {{"--frames", "1000000001"}, nullptr, 2, "not '1000000001'"},
        {{"--frames", "+5"}, nullptr, 2, "not '+5'"},
        {{"--screen", "100x100junk"}, nullptr, 2,
         "--screen takes WIDTHxHEIGHT, each from 64 to 8192, the height 1 to 3 times the width, not '100x100junk'"},
        {{"--screen", "1920x1080"}, nullptr, 2, "not '1920x1080'"},
        {{"--screen", "64x8192"}, nullptr, 2, "not '64x8192'"},
        {{"--screen", "63x100"}, nullptr, 2, "not '63x100'"},
        {{"--screen", "100x8193"}, nullptr, 2, "not '100x8193'"},
        {{"--screen", "1080"}, nullptr, 2, "not '1080'"},
        {{"--screen", "x1920"}, nullptr, 2, "not 'x1920'"},
        {{"--screen", "+1080x1920"}, nullptr, 2, "not '+1080x1920'"},
        {{"--screen", "1080x-1920"}, nullptr, 2, "not '1080x-1920'"},
        {{"--script", "@/a-folder"}, nullptr, 2, "--script '@/a-folder': is a folder, not a file"},
        {{"--script", "@/no-such-script"}, nullptr, 2, "--script '@/no-such-script': No such file"},
        {{"--content-dir", "@/a-file"}, nullptr, 2, "--content-dir '@/a-file': not a folder"},
        {{"--content-dir", "@/nowhere"}, nullptr, 2, "--content-dir '@/nowhere': no such folder"},
        {{"--asset-dir", "@/nowhere"}, nullptr, 2, "--asset-dir '@/nowhere': no such folder"},
        {{"--data-dir", "@/a-file"}, nullptr, 2, "--data-dir '@/a-file': not a folder"},
        {{"--data-dir", ""}, nullptr, 2, "--data-dir takes a folder"},
        {{"--audio-out", "@/a-folder"}, nullptr, 2, "--audio-out '@/a-folder': a folder, not a file"},
        {{"--audio-out", "@/nowhere/run.wav"}, nullptr, 2, "--audio-out '@/nowhere/run.wav': no folder '@/nowhere'"},
        {{"--config-url", "ftp://example.org"}, nullptr, 2,
         "--config-url takes an http:// or https:// address, not 'ftp://example.org'"},
        {{"--config-url", "http://"}, nullptr, 2, "--config-url takes an http:// or https:// address"},
        {{"--config-url"}, nullptr, 2, "--config-url needs a value"},
        {{"--fast"}, nullptr, 2, "unknown option '--fast'"},
        {{"--help"}, nullptr, 0, "usage: plimo"},
        {{"--headless", "--frames", "0", "--seed", "18446744073709551615", "--screen", "64x64", "--data-dir",
          "@/data-edges"},
         nullptr, 0, ""},
        // The driver: a bad line stops the script before the game is made.
        {{}, "frametime 1e-300\n", 2, "s.plimo:1: frametime takes seconds from 0.001 to 1, not '1e-300'"},
        {{}, "frametime 0\n", 2, "not '0'"},
        {{}, "frametime 1.5\n", 2, "not '1.5'"},
        {{}, "frametime nan\n", 2, "not 'nan'"},
        {{}, "frametime inf\n", 2, "not 'inf'"},
        {{}, "frametime 0x1p-4\n", 2, "not '0x1p-4'"},
        {{}, "frametime\n", 2, "frametime takes seconds from 0.001 to 1, and got nothing"},
        {{}, "seed -1\n", 2, "seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{}, "seed 99999999999999999999\n", 2, "not '99999999999999999999'"},
        {{}, "frames 1\nframes -5\n", 2, "s.plimo:2: frames takes a count of frames from 0 to 1000000000, not '-5'"},
        {{}, "frames abc\n", 2, "not 'abc'"},
        {{}, "frames 1e3\n", 2, "not '1e3'"},
        {{}, "wait -1\n", 2, "wait takes seconds from 0 to 100000, not '-1'"},
        {{}, "wait 1e9\n", 2, "not '1e9'"},
        {{}, "wait 2s\n", 2, "not '2s'"},
        {{}, "press 1e300 5\n", 2, "press takes X Y in screen pixels, each within 100000 of 0, not '1e300 5'"},
        {{}, "press 5\n", 2, "not '5'"},
        {{}, "move 3 y\n", 2, "move takes X Y"},
        {{}, "release now\n", 2, "release takes nothing, not 'now'"},
        {{}, "drag 0 0 10 10 61\n", 2, "drag takes X1 Y1 X2 Y2"},
        {{}, "drag 0 0 10\n", 2, "not '0 0 10'"},
        {{}, "key front\n", 2, "key takes 'back' or 'f12', not 'front'"},
        {{}, "focus maybe\n", 2, "focus takes 'off' or 'on', not 'maybe'"},
        {{}, "stage 0\n", 2, "stage takes a number from 1 to 3999, not '0'"},
        {{}, "stage 4000\n", 2, "not '4000'"},
        {{}, "stage 2x\n", 2, "not '2x'"},
        {{}, "screen 100x100junk\n", 2, "screen takes WIDTHxHEIGHT, each from 64 to 8192, the height 1 to 3 times the width, not '100x100junk'"},
        {{}, "screen\n", 2, "screen takes WIDTHxHEIGHT"},
        {{}, "skin 28\n", 2, "skin takes a skin number from 0 to 27, not '28'"},
        {{}, "skin -1\n", 2, "not '-1'"},
        {{}, "teleport 20000 0\n", 2, "teleport takes X Y [VX VY] in world units"},
        {{}, "teleport 0 0 1\n", 2, "not '0 0 1'"},
        {{}, "dump everything\n", 2, "dump takes nothing, not 'everything'"},
        {{}, "click\n", 2, "click takes a button name"},
        {{}, "expect state ==\n", 2, "expect takes PATH OP VALUE, not 'state =='"},
        {{}, "screenshot\n", 2, "screenshot takes a file name"},
        {{}, "dump\nfly 3\n", 2, "s.plimo:2: unknown command 'fly'"},
        // The edges are taken.
        {{},
         "seed 18446744073709551615\nscreen 2731x8192\nframetime 0.001\nframes 0\nframetime 1\nwait 0\n"
         "press -100000 100000\nrelease\nskin 0\nskin 27\nstage 3999\nteleport -10000 100000 1000 -1000\nframes 1\n",
         0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        auto expand = [&](std::string s) {
            // Each replacement starts the search again from the front, so the loop ends only if
            // the folder's own path holds no "@". `s` is a copy, and the table keeps its text.
            for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, home.string());
            return s;
        };
        for (const std::string& a : c.args) args.push_back(expand(a));
        std::string shown;
        for (const std::string& a : args) shown += " " + a;
        if (c.script) {
            // The expected messages quote this name together with the line, as in "s.plimo:2:", so
            // renaming the file means changing the table as well.
            fs::path script = home / "s.plimo";
            std::ofstream(script) << c.script;
            // Each script starts with no data folder, so nothing saved by an earlier script can
            // change its outcome.
            fs::remove_all(home / "data-script");
            args = {"--headless", "--script", script.string(), "--data-dir", (home / "data-script").string()};
            shown = std::string(" script: ") + c.script;
        }
        Ran r = RunPlimo(args, home);
        // EXPECT rather than ASSERT: one wrong row does not hide the rows after it, and `shown`
        // tells which row it was.
        EXPECT_EQ(r.exitCode, c.exitCode) << shown << "\n" << r.output;
        EXPECT_NE(r.output.find(expand(c.message)), std::string::npos) << shown << "\n" << r.output;
    }
}

}  // namespace
}  // namespace plimo
