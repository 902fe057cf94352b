#pragma once
// HTTP GET and FTP upload over libcurl on one worker thread. A request never blocks the
// caller: its completion is handed to `post` (the engine's queue), so it runs
// on the main thread at the start of a later frame, once, unless cancelled.
//
// The worker starts with the first request (a game with no service address
// has no thread at all) and drives every transfer through one curl multi
// handle, so the destructor can wake it at once, abort whatever is in flight
// and join it: no completion is posted after the destructor returns, and no
// request keeps the process alive. Only this file's source includes curl.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace host {

struct HttpOptions {
    double connectTimeout = 5;            // (s) to reach the server
    double totalTimeout = 10;             // (s) for the whole transfer, connecting included
    size_t maxBodyBytes = 1024 * 1024;    // a longer body stops the transfer with an error
};

struct HttpResponse {
    bool ok = false;     // a 2xx answer whose whole body arrived
    long status = 0;     // the HTTP status, 0 when no answer came
    std::string body;    // what arrived (empty when the body was refused)
    std::string error;   // why not ok, in words for a log line (never the address)
};

struct FtpUploadOptions {
    std::string user, password;  // sent in the login, never put into the address or a log line
    double connectTimeout = 5;   // (s) to reach the server
    double totalTimeout = 60;    // (s) for the whole upload, the login included
    // A transfer slower than a byte a second for this long has stalled (a
    // server that accepts and then never answers, a link that died).
    double stallTimeout = 15;    // (s)
};

// Why an upload failed, in the few kinds a player can tell apart and act on
// (a wrong address, a refused login, a network too slow ...): the words of
// the error are for the log, these for the screen.
enum class UploadFailure {
    NONE,
    ADDRESS_NOT_FOUND,   // the server's name does not resolve
    CONNECTION_REFUSED,  // nothing takes connections at the address
    LOGIN_REFUSED,       // the server turned the user name or password down
    TIMED_OUT,           // no answer, or no progress, in time
    CONNECTION_LOST,     // the connection broke during the transfer
    FILE_REFUSED,        // logged in, but the server would not store the file
    FILE_UNREADABLE,     // the file to send could not be read here
    SETTINGS_INCOMPLETE, // the caller's own: its settings lack a part the upload needs
    OTHER,               // anything else (an odd answer, no network library)
};

// The failure's name for a log line or a dump ("LOGIN_REFUSED").
const char* Name(UploadFailure f);

struct UploadResult {
    bool ok = false;     // the server took the whole file
    std::string error;   // why not, in words for a log line (never the password)
    UploadFailure failure = UploadFailure::NONE;  // why not, in kind
};

class Net {
public:
    using PostFn = std::function<void(std::function<void()>)>;
    using RequestId = uint64_t;

    // `post` must be callable from the worker and stay valid until the
    // destructor has returned.
    explicit Net(PostFn post);
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // Main thread. Starts a GET of `url` (http or https only); `done` runs on
    // the main thread through `post`. The id is never 0.
    RequestId Get(const std::string& url, const HttpOptions& options, std::function<void(HttpResponse)> done);
    // Main thread. Uploads the file at `filePath` to `url` (an ftp:// address
    // naming the target file) with STOR. `progress` gets the percentage sent
    // each time it grows, `done` the outcome, both on the main thread
    // through `post`. The file is opened on the worker.
    RequestId Upload(const std::string& url, const std::string& filePath, const FtpUploadOptions& options,
                     std::function<void(int percent)> progress, std::function<void(UploadResult)> done);
    // Main thread. `done` of that request will not run; the transfer is
    // aborted. An unknown or finished id is ignored.
    void Cancel(RequestId id);
    // Main thread: requests whose completion has not run yet.
    size_t InFlight() const;

private:
    struct Shared;
    void Run();
    bool StartCurl();  // false: no curl on this machine
    void Wake();       // starts the worker, or wakes it for new work
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    bool curlStarted_ = false;  // curl_global_init and the multi handle, at the first Get
    RequestId nextId_ = 1;
};

}  // namespace host
