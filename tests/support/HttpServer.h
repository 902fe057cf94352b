#pragma once
// A real HTTP server for the network tests: tests/support/http_server.py run
// as a child process on a free port of 127.0.0.1, stopped when this goes out
// of scope. The child also stops by itself when its standard input closes, so
// a test program that crashes leaves no server behind.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

extern char** environ;

namespace plimo::test {

class HttpServer {
public:
    HttpServer() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for the test server");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string script = PLIMO_TEST_SUPPORT "/http_server.py";
        const char* argv[] = {"python3", script.c_str(), nullptr};
        int rc = posix_spawnp(&pid_, "python3", &fa, nullptr, const_cast<char* const*>(argv), environ);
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
            Stop();  // a constructor that throws runs no destructor
            throw std::runtime_error("the test server gave no port");
        }
        port_ = std::stoi(line);
    }
    ~HttpServer() { Stop(); }
    HttpServer(const HttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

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

// Base64url without padding, for the server's /body/<...>/ paths.
inline std::string Base64Url(const std::string& s) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (unsigned char c : s) {
        v = (v << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += abc[(v >> bits) & 63];
        }
    }
    if (bits > 0) out += abc[(v << (6 - bits)) & 63];
    return out;
}

}  // namespace plimo::test
