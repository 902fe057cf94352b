#pragma once
// A real FTP server for the upload tests: tests/support/ftp_server.py (over
// pyftpdlib, a Debian package of the system's python3) run as a child process
// on a free port of 127.0.0.1 with a fresh folder for its one user; the
// server is stopped and the folder removed when this goes out of scope. The
// child also stops by itself when its standard input closes, so a test
// program that crashes leaves no server behind. `FtpServer(StallTag{})` is a
// server that takes the connection and never answers.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ServerProcess.h"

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
        try {
            Start({"serve", home_.string(), USER, PASSWORD});
        } catch (...) {
            RemoveHome();  // a constructor that throws runs no destructor
            throw;
        }
    }
    struct StallTag {};
    explicit FtpServer(StallTag) { Start({"stall"}); }

    ~FtpServer() {
        process_.reset();
        RemoveHome();
    }
    FtpServer(const FtpServer&) = delete;

    int port() const { return process_->port(); }
    const std::filesystem::path& home() const { return home_; }
    // The upload folder's address, as the settings take it.
    std::string Url() const { return "ftp://127.0.0.1:" + std::to_string(port()) + "/"; }

private:
    void Start(std::vector<std::string> args) {
        // pyftpdlib comes from the system's packages (scripts/setup.sh), so
        // the system's python3, whatever else the PATH offers first.
        std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        process_ = std::make_unique<ServerProcess>(python, "ftp_server.py", std::move(args),
                                                   "the FTP test server gave no port (is python3-pyftpdlib installed?)");
    }
    void RemoveHome() {
        std::error_code ec;
        if (!home_.empty()) std::filesystem::remove_all(home_, ec);
    }
    std::filesystem::path home_;
    std::unique_ptr<ServerProcess> process_;
};

}  // namespace plimo::test
