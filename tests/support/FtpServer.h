#pragma once
// A real FTP server for the upload tests: tests/support/ftp_server.py (over
// pyftpdlib, a Debian package of the system's python3) run as a child process
// on a free port of 127.0.0.1 with a fresh folder for its one user; the
// server is stopped and the folder removed when this goes out of scope. The
// child also stops by itself when its standard input closes, so a test
// program that crashes leaves no server behind. `FtpServer(StallTag{})` is a
// server that takes the connection and never answers.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace plimo::test {

class FtpServer {
public:
    static constexpr const char* USER = "plimo";
    static constexpr const char* PASSWORD = "s3cret-Pw9x";  // 12 characters, as the publisher's are

    // A server whose user may write into a fresh folder.
    FtpServer() {
        char tmpl[] = "/tmp/plimo-ftp-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("no folder for the FTP server");
        home_ = tmpl;
        Start({"serve", home_.string(), USER, PASSWORD});
    }
    struct StallTag {};
    explicit FtpServer(StallTag) { Start({"stall"}); }

    ~FtpServer() {
        Stop();
        std::error_code ec;
        if (!home_.empty()) std::filesystem::remove_all(home_, ec);
    }
    FtpServer(const FtpServer&) = delete;

    int port() const { return port_; }
    const std::filesystem::path& home() const { return home_; }
    // The upload folder's address, as the settings take it.
    std::string Url() const { return "ftp://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Start(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for the test server");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        // pyftpdlib comes from the system's packages (scripts/setup.sh), so
        // the system's python3, whatever else the PATH offers first.
        std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        std::string script = PLIMO_TEST_SUPPORT "/ftp_server.py";
        std::vector<char*> argv{python.data(), script.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&pid_, python.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        if (rc != 0) {
            close(out[0]);
            throw std::runtime_error("python3 did not start");
        }
        FILE* f = fdopen(out[0], "r");
        char line[32] = {};
        bool gotPort = f && fgets(line, sizeof line, f);
        if (f) fclose(f);
        if (!gotPort) {
            Stop();
            throw std::runtime_error("the FTP test server gave no port (is python3-pyftpdlib installed?)");
        }
        port_ = std::stoi(line);
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            close(stdin_);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    std::filesystem::path home_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace plimo::test
