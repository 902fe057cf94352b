#pragma once
// A test server of ours run as a child process: a python script of
// tests/support started with its arguments, which prints the free port of
// 127.0.0.1 it listens on as its first line. Stopped when this goes out of
// scope; the child also stops by itself when its standard input closes, so a
// test program that crashes leaves no server behind.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace plimo::test {

class ServerProcess {
public:
    // `python` is the interpreter (the system's, where the script needs a
    // Debian package of it); `whatFailed` heads the error when no port comes.
    ServerProcess(std::string python, const std::string& script, std::vector<std::string> args,
                  const std::string& whatFailed) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for the test server");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string path = std::string(PLIMO_TEST_SUPPORT "/") + script;
        std::vector<char*> argv{python.data(), path.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&pid_, python.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        if (rc != 0) {
            close(out[0]);
            close(stdin_);
            throw std::runtime_error(python + " did not start");
        }
        FILE* f = fdopen(out[0], "r");
        char line[32] = {};
        bool gotPort = f && fgets(line, sizeof line, f);
        if (f) fclose(f);
        if (!gotPort) {
            Stop();  // a constructor that throws runs no destructor
            throw std::runtime_error(whatFailed);
        }
        port_ = std::stoi(line);
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            close(stdin_);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace plimo::test
