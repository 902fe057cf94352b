#include "host/Net.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "host/Log.h"

namespace host {

namespace {

// libcurl is opened on the first request rather than linked: linked, it and
// the libraries it needs (TLS, Kerberos, LDAP, SSH: some thirty) were loaded
// and relocated at every start, about 5 MB and a few milliseconds a game
// without a service address (the usual case) never uses.
struct CurlApi {
    bool ok = false;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
};

const CurlApi& Curl() {
    static const CurlApi api = [] {
        CurlApi api;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            host::Log("Network: libcurl cannot be loaded (", why ? why : "unknown", "); requests fail.");
            return api;
        }
    api.easy_cleanup = reinterpret_cast<decltype(&curl_easy_cleanup)>(dlsym(lib, "curl_easy_cleanup"));
    api.easy_getinfo = reinterpret_cast<decltype(&curl_easy_getinfo)>(dlsym(lib, "curl_easy_getinfo"));
    api.easy_init = reinterpret_cast<decltype(&curl_easy_init)>(dlsym(lib, "curl_easy_init"));
    api.easy_setopt = reinterpret_cast<decltype(&curl_easy_setopt)>(dlsym(lib, "curl_easy_setopt"));
    api.easy_strerror = reinterpret_cast<decltype(&curl_easy_strerror)>(dlsym(lib, "curl_easy_strerror"));
    api.global_init = reinterpret_cast<decltype(&curl_global_init)>(dlsym(lib, "curl_global_init"));
    api.multi_add_handle = reinterpret_cast<decltype(&curl_multi_add_handle)>(dlsym(lib, "curl_multi_add_handle"));
    api.multi_cleanup = reinterpret_cast<decltype(&curl_multi_cleanup)>(dlsym(lib, "curl_multi_cleanup"));
    api.multi_info_read = reinterpret_cast<decltype(&curl_multi_info_read)>(dlsym(lib, "curl_multi_info_read"));
    api.multi_init = reinterpret_cast<decltype(&curl_multi_init)>(dlsym(lib, "curl_multi_init"));
    api.multi_perform = reinterpret_cast<decltype(&curl_multi_perform)>(dlsym(lib, "curl_multi_perform"));
    api.multi_poll = reinterpret_cast<decltype(&curl_multi_poll)>(dlsym(lib, "curl_multi_poll"));
    api.multi_remove_handle = reinterpret_cast<decltype(&curl_multi_remove_handle)>(dlsym(lib, "curl_multi_remove_handle"));
    api.multi_wakeup = reinterpret_cast<decltype(&curl_multi_wakeup)>(dlsym(lib, "curl_multi_wakeup"));
        api.ok = api.easy_cleanup && api.easy_getinfo && api.easy_init && api.easy_setopt && api.easy_strerror && api.global_init && api.multi_add_handle && api.multi_cleanup && api.multi_info_read && api.multi_init && api.multi_perform && api.multi_poll && api.multi_remove_handle && api.multi_wakeup;
        if (!api.ok) host::Log("Network: this libcurl lacks a function the game needs; requests fail.");
        return api;
    }();
    return api;
}

}  // namespace


namespace {

// curl_global_init is not safe to race with other threads using curl; the
// first Net (made on the main thread) does it once for the process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    Net::RequestId id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t maxBody = 0;
    bool tooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
    // An upload: the file being sent, its size and the last percentage told.
    bool upload = false;
    FILE* in = nullptr;
    curl_off_t inSize = 0;
    int lastPercent = -1;
    std::function<void(int)> onPercent;  // the worker's side: posts to the main thread
    ~Transfer() {
        if (in) std::fclose(in);
    }
};

size_t Read(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = std::fread(data, 1, size * count, t->in);
    if (n == 0 && std::ferror(t->in)) return CURL_READFUNC_ABORT;
    return n;
}

int UploadProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    // The file's own size, not curl's total: curl knows it only once the
    // server has been asked to take the file.
    int percent = t->inSize > 0 ? static_cast<int>(ulnow * 100 / t->inSize) : 0;
    if (percent > 100) percent = 100;
    if (ulnow > 0 && percent > t->lastPercent) {
        t->lastPercent = percent;
        t->onPercent(percent);
    }
    return 0;
}

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The limit counts what the game would hold, after any decompression, so
    // a small compressed answer cannot unpack into a huge one.
    if (t->body.size() + n > t->maxBody) {
        t->tooLong = true;
        return 0;  // anything but n stops the transfer (CURLE_WRITE_ERROR)
    }
    t->body.append(data, n);
    return n;
}

long Ms(double seconds) { return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000 + 0.5); }

// What kind of failure curl's code is, as the player may be told of it.
UploadFailure KindOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return UploadFailure::NONE;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return UploadFailure::ADDRESS_NOT_FOUND;
        case CURLE_COULDNT_CONNECT: return UploadFailure::CONNECTION_REFUSED;
        case CURLE_LOGIN_DENIED: return UploadFailure::LOGIN_REFUSED;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT: return UploadFailure::TIMED_OUT;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return UploadFailure::CONNECTION_LOST;
        // A folder the login may not enter, a STOR turned down, a full disk.
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_REMOTE_FILE_NOT_FOUND: return UploadFailure::FILE_REFUSED;
        // Our read of the file stopped (Read answers CURL_READFUNC_ABORT on an error).
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK: return UploadFailure::FILE_UNREADABLE;
        default: return UploadFailure::OTHER;
    }
}

}  // namespace

const char* Name(UploadFailure f) {
    switch (f) {
        case UploadFailure::NONE: return "NONE";
        case UploadFailure::ADDRESS_NOT_FOUND: return "ADDRESS_NOT_FOUND";
        case UploadFailure::CONNECTION_REFUSED: return "CONNECTION_REFUSED";
        case UploadFailure::LOGIN_REFUSED: return "LOGIN_REFUSED";
        case UploadFailure::TIMED_OUT: return "TIMED_OUT";
        case UploadFailure::CONNECTION_LOST: return "CONNECTION_LOST";
        case UploadFailure::FILE_REFUSED: return "FILE_REFUSED";
        case UploadFailure::FILE_UNREADABLE: return "FILE_UNREADABLE";
        case UploadFailure::SETTINGS_INCOMPLETE: return "SETTINGS_INCOMPLETE";
        case UploadFailure::OTHER: return "OTHER";
    }
    return "OTHER";
}

struct Net::Shared {
    PostFn post;
    CURLM* multi = nullptr;

    // Between the main thread and the worker.
    std::mutex mutex;
    struct Queued {
        RequestId id = 0;
        std::string url;
        HttpOptions options;
        bool upload = false;
        std::string filePath;
        FtpUploadOptions ftp;
    };
    std::vector<Queued> queued;
    std::vector<RequestId> cancelled;
    bool stop = false;

    // Main thread only: the completions still wanted. A completion posted
    // before a Cancel or the destructor finds its entry gone and does nothing.
    struct Waiting {
        std::function<void(HttpResponse)> get;
        std::function<void(UploadResult)> upload;
        std::function<void(int)> progress;
    };
    std::map<RequestId, Waiting> waiting;
};

Net::Net(PostFn post) : shared_(std::make_shared<Shared>()) { shared_->post = std::move(post); }

Net::~Net() {
    shared_->waiting.clear();
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->stop = true;
        }
        Curl().multi_wakeup(shared_->multi);
        worker_.join();
    }
    if (shared_->multi) Curl().multi_cleanup(shared_->multi);
}

Net::RequestId Net::Get(const std::string& url, const HttpOptions& options, std::function<void(HttpResponse)> done) {
    RequestId id = nextId_++;
    if (!StartCurl()) {
        // No curl at all: the caller still hears back, on a later frame as usual.
        shared_->waiting[id].get = std::move(done);
        std::weak_ptr<Shared> weak = shared_;
        shared_->post([weak, id] {
            auto s = weak.lock();
            if (!s) return;
            auto it = s->waiting.find(id);
            if (it == s->waiting.end()) return;
            Shared::Waiting w = std::move(it->second);
            s->waiting.erase(it);
            if (w.upload) {
                UploadResult r;
                r.error = "the network library did not start";
                r.failure = UploadFailure::OTHER;
                w.upload(std::move(r));
            } else {
                HttpResponse r;
                r.error = "the network library did not start";
                w.get(std::move(r));
            }
        });
        return id;
    }
    shared_->waiting[id].get = std::move(done);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        Shared::Queued q;
        q.id = id;
        q.url = url;
        q.options = options;
        shared_->queued.push_back(std::move(q));
    }
    Wake();
    return id;
}

bool Net::StartCurl() {
    // curl starts with the first request: its start-up loads and sets up the
    // TLS library, megabytes and milliseconds a game without a service address
    // (the usual case) never needs.
    if (!curlStarted_) {
        curlStarted_ = true;
        if (Curl().ok) {
            GlobalInit();
            shared_->multi = Curl().multi_init();
        }
    }
    return shared_->multi != nullptr;
}

void Net::Wake() {
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    else Curl().multi_wakeup(shared_->multi);
}

Net::RequestId Net::Upload(const std::string& url, const std::string& filePath, const FtpUploadOptions& options,
                           std::function<void(int)> progress, std::function<void(UploadResult)> done) {
    RequestId id = nextId_++;
    Shared::Waiting& w = shared_->waiting[id];
    w.upload = std::move(done);
    w.progress = std::move(progress);
    if (!StartCurl()) {
        std::weak_ptr<Shared> weak = shared_;
        shared_->post([weak, id] {
            auto s = weak.lock();
            if (!s) return;
            auto it = s->waiting.find(id);
            if (it == s->waiting.end()) return;
            auto fn = std::move(it->second.upload);
            s->waiting.erase(it);
            UploadResult r;
            r.error = "the network library did not start";
            r.failure = UploadFailure::OTHER;
            fn(std::move(r));
        });
        return id;
    }
    Shared::Queued q;
    q.id = id;
    q.url = url;
    q.upload = true;
    q.filePath = filePath;
    q.ftp = options;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->queued.push_back(std::move(q));
    }
    Wake();
    return id;
}

void Net::Cancel(RequestId id) {
    if (shared_->waiting.erase(id) == 0) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->cancelled.push_back(id);
    }
    if (shared_->multi) Curl().multi_wakeup(shared_->multi);
}

size_t Net::InFlight() const { return shared_->waiting.size(); }

void Net::Run() {
    // The worker keeps the shared state alive on its own; it touches nothing
    // of the game, only curl and the post function.
    std::shared_ptr<Shared> s = shared_;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    // A transfer's result goes to the main thread, to the handler its kind
    // left waiting (`Waiting::get` or `Waiting::upload`), unless it was
    // cancelled meanwhile.
    auto deliver = [&](Transfer& t, auto handler, auto r) {
        std::weak_ptr<Shared> weak = s;
        RequestId id = t.id;
        s->post([weak, id, handler, r = std::move(r)]() mutable {
            auto shared = weak.lock();
            if (!shared) return;
            auto it = shared->waiting.find(id);
            if (it == shared->waiting.end()) return;  // cancelled meanwhile
            auto fn = std::move(it->second.*handler);
            shared->waiting.erase(it);
            fn(std::move(r));
        });
    };
    auto finish = [&](Transfer& t, HttpResponse r) { deliver(t, &Shared::Waiting::get, std::move(r)); };
    auto finishUpload = [&](Transfer& t, UploadResult r) { deliver(t, &Shared::Waiting::upload, std::move(r)); };
    // An upload's transfer, or null when it could not start (its completion
    // is posted already).
    auto startUpload = [&](Shared::Queued& q) -> std::unique_ptr<Transfer> {
        auto t = std::make_unique<Transfer>();
        t->id = q.id;
        t->upload = true;
        auto fail = [&](std::string why, UploadFailure kind) {
            UploadResult r;
            r.error = std::move(why);
            r.failure = kind;
            finishUpload(*t, std::move(r));
            return nullptr;
        };
        std::error_code ec;
        auto size = std::filesystem::file_size(q.filePath, ec);
        if (ec) return fail("the file cannot be read (" + ec.message() + ")", UploadFailure::FILE_UNREADABLE);
        t->in = std::fopen(q.filePath.c_str(), "rb");
        if (!t->in) return fail("the file cannot be opened", UploadFailure::FILE_UNREADABLE);
        t->inSize = static_cast<curl_off_t>(size);
        std::weak_ptr<Shared> weak = s;
        RequestId id = q.id;
        t->onPercent = [weak, id, post = s->post](int percent) {
            post([weak, id, percent] {
                auto shared = weak.lock();
                if (!shared) return;
                auto it = shared->waiting.find(id);
                if (it == shared->waiting.end() || !it->second.progress) return;
                it->second.progress(percent);
            });
        };
        CURL* e = Curl().easy_init();
        if (!e) return fail("the network library could not make a request", UploadFailure::OTHER);
        t->easy = e;
        Curl().easy_setopt(e, CURLOPT_URL, q.url.c_str());
        Curl().easy_setopt(e, CURLOPT_UPLOAD, 1L);  // STOR
        Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
        // The login goes in its own fields: an address with the password in
        // it would end up wherever an address is shown.
        Curl().easy_setopt(e, CURLOPT_USERNAME, q.ftp.user.c_str());
        Curl().easy_setopt(e, CURLOPT_PASSWORD, q.ftp.password.c_str());
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(q.ftp.connectTimeout));
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, Ms(q.ftp.totalTimeout));
        // A server that takes the connection and then says nothing, or a
        // transfer that stops moving, ends before the whole time-out.
        long stall = q.ftp.stallTimeout < 1 ? 1L : static_cast<long>(q.ftp.stallTimeout + 0.5);
        Curl().easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
        Curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, stall);
        Curl().easy_setopt(e, CURLOPT_READFUNCTION, Read);
        Curl().easy_setopt(e, CURLOPT_READDATA, t.get());
        Curl().easy_setopt(e, CURLOPT_INFILESIZE_LARGE, t->inSize);
        Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, UploadProgress);
        Curl().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
#if LIBCURL_VERSION_NUM >= 0x075700
        Curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
        return t;
    };
    auto drop = [&](CURL* easy) {
        Curl().multi_remove_handle(s->multi, easy);
        Curl().easy_cleanup(easy);
        transfers.erase(easy);
    };

    for (;;) {
        std::vector<Shared::Queued> queued;
        std::vector<RequestId> cancelled;
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (s->stop) break;
            queued.swap(s->queued);
            cancelled.swap(s->cancelled);
        }
        for (Shared::Queued& q : queued) {
            if (q.upload) {
                if (auto t = startUpload(q)) {
                    CURL* e = t->easy;
                    Curl().multi_add_handle(s->multi, e);
                    transfers[e] = std::move(t);
                }
                continue;
            }
            auto t = std::make_unique<Transfer>();
            t->id = q.id;
            t->maxBody = q.options.maxBodyBytes;
            CURL* e = Curl().easy_init();
            if (!e) {
                HttpResponse r;
                r.error = "the network library could not make a request";
                finish(*t, std::move(r));
                continue;
            }
            t->easy = e;
            Curl().easy_setopt(e, CURLOPT_URL, q.url.c_str());
            Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
            // A worker thread must not have curl install signal handlers or
            // use alarm() for its time-outs.
            Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
            Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(q.options.connectTimeout));
            Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, Ms(q.options.totalTimeout));
            // A declared length over the limit is refused before any byte of
            // the body; an undeclared one is cut off by the write callback.
            Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(q.options.maxBodyBytes));
            Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            Curl().easy_setopt(e, CURLOPT_USERAGENT, "Plimo");
            Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
            Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
#if LIBCURL_VERSION_NUM >= 0x075700
            // Cleaning up a transfer still resolving its host name would
            // otherwise wait for the resolver thread (up to the system's DNS
            // time-out): a game closed while offline would hang on exit.
            Curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
            Curl().multi_add_handle(s->multi, e);
            transfers[e] = std::move(t);
        }

        // After the new ones: a request cancelled before the worker took it
        // up is dropped here too, before a byte is sent.
        for (RequestId id : cancelled) {
            for (auto& [easy, t] : transfers)
                if (t->id == id) {
                    drop(easy);
                    break;
                }
        }
        int running = 0;
        Curl().multi_perform(s->multi, &running);
        int left = 0;
        while (CURLMsg* m = Curl().multi_info_read(s->multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = transfers.find(m->easy_handle);
            if (it == transfers.end()) continue;
            Transfer& t = *it->second;
            if (t.upload) {
                UploadResult r;
                CURLcode code = m->data.result;
                if (code == CURLE_OK) r.ok = true;
                else r.error = t.errorText[0] ? t.errorText : Curl().easy_strerror(code);
                r.failure = KindOf(code);
                finishUpload(t, std::move(r));
                drop(m->easy_handle);
                continue;
            }
            HttpResponse r;
            Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
            CURLcode code = m->data.result;
            if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "the answer is longer than " + std::to_string(t.maxBody) + " bytes";
            } else if (code != CURLE_OK) {
                // The error buffer may name the host; never the query, which
                // curl does not echo.
                r.error = t.errorText[0] ? t.errorText : Curl().easy_strerror(code);
            } else if (r.status < 200 || r.status > 299) {
                r.error = "HTTP " + std::to_string(r.status);
                r.body = std::move(t.body);
            } else {
                r.ok = true;
                r.body = std::move(t.body);
            }
            finish(t, std::move(r));
            drop(m->easy_handle);
        }
        // Sleeps until a socket is ready, a time-out is due or the main thread
        // wakes it (a new request, a cancel, the destructor).
        Curl().multi_poll(s->multi, nullptr, 0, 1000, nullptr);
    }
    while (!transfers.empty()) drop(transfers.begin()->first);
}

}  // namespace host
