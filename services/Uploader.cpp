#include "services/Uploader.h"

#include <cstdint>

#include "host/Log.h"
#include "services/VoskSDK.h"

namespace plimo {

namespace {

struct State {
    host::Net* net = nullptr;
    std::function<void(std::function<void()>)> post;
    UploaderSettings settings;
    // The slots of the one upload that reports.
    Uploader::Complete onUploadComplete;
    Uploader::Progress uploadProgress;
    std::string fileName;
    host::Net::RequestId request = 0;
    // Grows with every UploadFile: a refusal posted for an earlier call finds
    // it changed and leaves the later caller's slots alone.
    uint64_t generation = 0;
    host::UploadFailure lastFailure = host::UploadFailure::NONE;
};

State& S() {
    static State s;
    return s;
}

constexpr size_t MAX_LOGGED_NAME = 80;

// A refused name as a log line may show it: no control characters, not too long.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, MAX_LOGGED_NAME)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    if (s.size() > MAX_LOGGED_NAME) out += "...";
    return out;
}

}  // namespace

void Uploader::Configure(host::Net* net, std::function<void(std::function<void()>)> post, UploaderSettings settings) {
    State& s = S();
    if (s.net && s.request) s.net->Cancel(s.request);
    s = State{net, std::move(post), std::move(settings), {}, {}, {}, 0, s.generation + 1, host::UploadFailure::NONE};
}

void Uploader::Forget(host::Net* net) {
    if (S().net == net) Configure(nullptr, {}, {});
}

const UploaderSettings& Uploader::Settings() { return S().settings; }
const std::string& Uploader::fileName() { return S().fileName; }
bool Uploader::Uploading() { return S().request != 0; }
bool Uploader::HasAddress() { return !S().settings.ftpUrl.empty() && S().net; }
host::UploadFailure Uploader::LastFailure() { return S().lastFailure; }

std::string Uploader::FileNameOf(const std::string& filePath) {
    std::string name = filePath.substr(filePath.find_last_of('/') + 1);
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) return "";
    for (unsigned char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return "";
    }
    return name;
}

std::string Uploader::PublicUrl(const std::string& fileName) {
    return S().settings.imageUrl + "/" + PercentEncode(fileName);
}

void Uploader::UploadFile(const std::string& filePath, Complete complete, Progress progress) {
    State& s = S();
    // The earlier upload, if one still runs, is abandoned: the slots are the
    // new caller's now, and the earlier file's outcome is no answer to it.
    if (s.net && s.request) s.net->Cancel(s.request);
    s.request = 0;
    ++s.generation;
    s.onUploadComplete = std::move(complete);
    s.uploadProgress = std::move(progress);
    s.fileName = FileNameOf(filePath);
    if (s.fileName.empty()) {
        size_t slash = filePath.find_last_of('/');
        return Fail("'" + Printable(slash == std::string::npos ? filePath : filePath.substr(slash + 1)) +
                    "' is not a file name the server may take (letters, digits, '.', '_' and '-' only)",
                    host::UploadFailure::OTHER);
    }
    if (s.settings.ftpUrl.empty() || !s.net)
        return Fail("no FTP address is set; nothing is uploaded", host::UploadFailure::SETTINGS_INCOMPLETE);
    // A file sent where nobody could be given its address is no share.
    if (s.settings.imageUrl.empty())
        return Fail("no public image address is set; nothing is uploaded", host::UploadFailure::SETTINGS_INCOMPLETE);

    host::FtpUploadOptions o;
    o.user = s.settings.ftpUser;
    o.password = s.settings.ftpPassword;
    o.connectTimeout = s.settings.connectTimeout;
    o.totalTimeout = s.settings.timeout;
    o.stallTimeout = s.settings.stallTimeout;
    host::Log("Uploader: sending ", s.fileName, ".");
    s.request = s.net->Upload(
        s.settings.ftpUrl + PercentEncode(s.fileName), filePath, o,
        [](int percent) { OnFileUploadProgressChanged(percent); },
        [](host::UploadResult r) {
            S().request = 0;
            OnFileUploadCompleted(r.ok, r.error, r.ok ? host::UploadFailure::NONE : r.failure);
        });
}

void Uploader::Fail(const std::string& why, host::UploadFailure failure) {
    State& s = S();
    host::Log("Uploader: ", why, ".");
    // Like any outcome, between frames: the caller's code after UploadFile
    // runs before its completion does.
    uint64_t generation = s.generation;
    auto report = [generation, why, failure] {
        if (S().generation == generation) OnFileUploadCompleted(false, why, failure);
    };
    if (s.post) s.post(report);
    else report();
}

void Uploader::OnFileUploadProgressChanged(int percent) {
    host::Log("Uploading Progreess: ", percent);
    if (S().uploadProgress) S().uploadProgress(percent);
}

void Uploader::OnFileUploadCompleted(bool ok, const std::string& error, host::UploadFailure failure) {
    State& s = S();
    host::Log("File Uploaded:", error);
    s.lastFailure = ok ? host::UploadFailure::NONE : failure == host::UploadFailure::NONE ? host::UploadFailure::OTHER : failure;
    std::string url = ok ? PublicUrl(s.fileName) : "";
    // The slots are cleared before the caller hears back, so a caller that
    // starts the next upload from its completion keeps that one's slots.
    Complete complete = std::move(s.onUploadComplete);
    s.onUploadComplete = nullptr;
    s.uploadProgress = nullptr;
    if (complete) complete(ok, url);
}

}  // namespace plimo
