#pragma once
// A real HTTP server for the network tests: tests/support/http_server.py run
// as a child process on a free port of 127.0.0.1, stopped when this goes out
// of scope. The child also stops by itself when its standard input closes, so
// a test program that crashes leaves no server behind.

#include <string>

#include "support/ServerProcess.h"

namespace plimo::test {

class HttpServer {
public:
    HttpServer() : process_("python3", "http_server.py", {}, "the test server gave no port") {}

    int port() const { return process_.port(); }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

private:
    ServerProcess process_;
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
