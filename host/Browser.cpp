#include "host/Browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "host/Log.h"

extern char** environ;

namespace host {
namespace {

constexpr const char* DEFAULT_BROWSER = "xdg-open";
constexpr size_t MAX_LOGGED = 200;  // an address refused for its length is not copied whole into the log

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as a log line may show it: control characters (a newline
// would forge a second line) as '?', and cut when long.
std::string Printable(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, MAX_LOGGED)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    if (url.size() > MAX_LOGGED) out += "...";
    return out;
}

}  // namespace

bool IsWebAddress(std::string_view url, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return no("not an http or https address");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return no("it holds a space or a control character");
    // The authority runs to the first '/', '?' or '#'; past any "user@" it
    // must name a host, or the browser is left to guess what was meant.
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty() || authority.front() == ':') return no("it names no host");
    return true;
}

bool OpenInBrowser(const std::string& url) {
    std::string why;
    if (!IsWebAddress(url, &why)) {
        Log("Browser: '", Printable(url), "' not opened: ", why, ".");
        return false;
    }
    const char* chosen = std::getenv("PLIMO_BROWSER");
    std::string program = chosen && *chosen ? chosen : DEFAULT_BROWSER;

    // The browser gets no terminal input and writes to our stderr, never to
    // stdout, which the scripted driver's dump lines own. It starts in a
    // process group of its own (Ctrl+C in the game's terminal stops the game,
    // not the page the player opened), with the signals the game blocks or
    // ignores back at their defaults.
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp reports a program that cannot be found or run here, as
    // its result, rather than as a child that exits at once.
    int err = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        Log("Browser: cannot start '", program, "' (", std::strerror(err), "); '", Printable(url), "' not opened.");
        return false;
    }
    Log("Browser: opening ", url, " with ", program, ".");
    // The launcher is waited for on a thread of its own, so it leaves no
    // zombie behind and the game never waits. A wait for this one child
    // (not any child), so it takes no one else's exit status; xdg-open hands
    // the page to a running browser and returns, so the thread is short-lived.
    // Signal dispositions are left as they are: ignoring SIGCHLD to have the
    // kernel reap would change every other waitpid in the process.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // The page is open all the same; only its launcher stays a zombie
        // until the game ends.
        Log("Browser: no thread to wait for '", program, "' (", e.what(), ").");
    }
    return true;
}

}  // namespace host
