#pragma once
// The replay's way to the publisher's image server: one file at a time sent
// by FTP (STOR into the upload folder), and the public address it is then
// served at handed back. The transfer runs on the network worker, so no
// frame waits for it; the progress and the outcome come back on the main
// thread, between frames.
//
// The addresses and the login are settings (app/Settings), never code. With
// no FTP address (the usual case on this machine) every upload fails at once
// with a log line; the game asks HasAddress first and keeps the replay on
// this machine instead.

#include <functional>
#include <string>

#include "host/Net.h"

namespace plimo {

struct UploaderSettings {
    std::string ftpUrl;       // "ftp://host:port/folder/", ending in a slash; empty: no uploads
    std::string ftpUser;
    std::string ftpPassword;  // never logged, shown or dumped
    std::string imageUrl;     // the public base the uploaded files are served under, no trailing slash
    double connectTimeout = 5;   // (s)
    double timeout = 60;         // (s) the whole upload
    double stallTimeout = 15;    // (s) no answer or no progress for this long fails it
};

class Uploader {
public:
    using Complete = std::function<void(bool success, const std::string& publicUrl)>;
    using Progress = std::function<void(int percent)>;
    // One upload at a time; a new call replaces the slots of one still running.
    // complete and progress run on the main thread, between frames.
    static void UploadFile(const std::string& filePath, Complete complete, Progress progress = {});

    // The game's network and main-thread queue (both must outlive the next
    // Configure) and the settings. Null `net`: no uploads until configured
    // again; an upload in flight is forgotten, its slots with it.
    static void Configure(host::Net* net, std::function<void(std::function<void()>)> post, UploaderSettings settings);
    // A game going: the uploader lets go of `net` if it is the one it uses
    // (a newer game may have configured it since).
    static void Forget(host::Net* net);

    // The target file's name: the last part of the path, refused (empty)
    // unless it is made of letters, digits, '.', '_' and '-' only and is not
    // "." or "..", so that a name can never reach another folder.
    static std::string FileNameOf(const std::string& filePath);
    // Where a file of that name is served: the public base, "/", the name.
    static std::string PublicUrl(const std::string& fileName);

    // An upload folder is set and a network is there to reach it: without
    // one there is nowhere to send a replay, which is a setting, not a fault.
    static bool HasAddress();
    // Why the last upload failed (NONE when it worked), in kind: set before
    // its completion runs, so the completion can tell the player what failed.
    static host::UploadFailure LastFailure();

    static bool Uploading();                    // an upload's completion is still to come
    static const std::string& fileName();       // the last upload's target name
    static const UploaderSettings& Settings();

private:
    static void OnFileUploadProgressChanged(int percent);
    static void OnFileUploadCompleted(bool ok, const std::string& error, host::UploadFailure failure);
    static void Fail(const std::string& why, host::UploadFailure failure);
};

}  // namespace plimo
