// The replay: the recorder follows the run, the game-over screen's replay
// panel plays it, and the share button saves it as a GIF, uploads it once per
// run and offers its address to the share sheet with a boast. Without an
// upload address (every install that was not given one) there is nowhere to
// send it, so the GIF is kept where the player finds it, the pictures folder,
// and its path goes to the clipboard.

#include "flow/GameManager.h"

#include <ctime>
#include <filesystem>

#include "host/GifPlayer.h"
#include "host/GifRecorder.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Net.h"
#include "host/Paths.h"
#include "host/Screen.h"
#include "host/ShareSheet.h"
#include "services/NativePopupManager.h"
#include "services/Uploader.h"

namespace plimo {

void GameManager::SetupReplay() {
    if (!gifRecorder) return;
    int w = 0, h = 0;
    if (const host::Screen* s = ctx().screen) std::tie(w, h) = GifSizeFor(s->width, s->height);
    gifRecorder->Setup(false, w, h, GIF_FRAME_PER_SECOND, GIF_BUFFER_SIZE, GIF_REPEAT, GIF_QUALITY);
    auto alive = replayAlive_;
    gifRecorder->OnFileSaved = [this, alive](int workerId, const std::string& path) {
        if (*alive) OnFileSavedAndShare(workerId, path);
    };
    gifRecorder->OnSaveFailed = [this, alive](int, const std::string&) {
        if (!*alive) return;
        // No file, so nothing was sent: the disk is what failed, not the network.
        if (auto* popups = ctx().slots.Get<NativePopupManager>()) popups->Popup("REPLAY_SAVE_FAILED", "REPLAY_SAVE_FAILED_TIP");
        if (replayShareMask) replayShareMask->SetActive(false);
    };
    if (gifPlayer) gifPlayer->recorder = gifRecorder;
}

bool GameManager::ReplayPanelOpen() const { return replayContentObj && replayContentObj->ActiveSelf(); }

void GameManager::OnGameReplayButtonClick(bool isShow) {
    if (replayBtnObj) replayBtnObj->SetActive(!isShow);
    if (continueButton) continueButton->object().SetActive(!isShow);
    if (replayContentObj) replayContentObj->SetActive(isShow);
    if (isShow && !isPlayedGif) {
        isPlayedGif = true;
        StartRoutine(StartGifPlayerNextFrame());
    }
}

host::Routine GameManager::StartGifPlayerNextFrame() {
    // The panel is drawn once first, so the replay's first picture is not
    // unpacked in the same frame as the tap that opened it.
    co_await host::NextFrame();
    if (gifPlayer) gifPlayer->Play();
}

void GameManager::OnGameReplayShareButtonClick() {
    if (!shareGifUrl.empty()) {
        ShareGifContent(shareGifUrl);
        return;
    }
    // Kept already: the same file again, not one more copy of it.
    if (!savedGifPath.empty()) {
        ShowSavedReplay(savedGifPath);
        return;
    }
    if (!gifRecorder) return;
    if (replayShareMask) replayShareMask->SetActive(true);
    if (Uploader::HasAddress()) {
        gifRecorder->Save();
        return;
    }
    // Without an address the file is the player's to keep: in the pictures
    // folder when the desktop names one, under a name a person reads at a
    // glance; else in the data folder with the other replays, where only the
    // newest few stay.
    const std::string pictures = host::UserPicturesDir();
    if (pictures.empty()) gifRecorder->Save();
    else gifRecorder->SaveTo(pictures, KeptReplayName(pictures));
}

std::string GameManager::KeptReplayName(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
    std::string name = std::string("plimo_") + stamp + ".gif";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(folder + "/" + name, ec) && n < 1000; ++n)
        name = std::string("plimo_") + stamp + "_" + std::to_string(n) + ".gif";
    return name;
}

void GameManager::OnFileSavedAndShare(int workerId, std::string path) {
    if (!Uploader::HasAddress()) {
        host::Log("Replay: file ", workerId, " saved; no upload address is set, so it stays at ", path, ".");
        savedGifPath = path;
        ShowSavedReplay(path);
        return;
    }
    host::Log("Replay: file ", workerId, " saved, uploading it.");
    auto alive = replayAlive_;
    Uploader::UploadFile(path, [this, alive](bool success, const std::string& publicUrl) {
        if (!*alive) return;
        if (success) {
            shareGifUrl = publicUrl;
            ShareGifContent(publicUrl);
            return;
        }
        const host::UploadFailure why = Uploader::LastFailure();
        host::Log("Replay: the upload failed (", host::Name(why), ").");
        if (auto* popups = ctx().slots.Get<NativePopupManager>()) popups->Popup(UPLOAD_FAILED_TITLE, UploadFailureTerm(why));
        if (replayShareMask) replayShareMask->SetActive(false);
    });
}

const char* GameManager::UploadFailureTerm(host::UploadFailure failure) {
    switch (failure) {
        case host::UploadFailure::ADDRESS_NOT_FOUND: return "UPLOAD_FAILED_NOT_FOUND";
        case host::UploadFailure::CONNECTION_REFUSED: return "UPLOAD_FAILED_REFUSED";
        case host::UploadFailure::LOGIN_REFUSED: return "UPLOAD_FAILED_LOGIN";
        case host::UploadFailure::TIMED_OUT: return "UPLOAD_FAILED_TIMEOUT";
        case host::UploadFailure::CONNECTION_LOST: return "UPLOAD_FAILED_LOST";
        case host::UploadFailure::FILE_REFUSED: return "UPLOAD_FAILED_FILE";
        case host::UploadFailure::FILE_UNREADABLE: return "UPLOAD_FAILED_READ";
        case host::UploadFailure::SETTINGS_INCOMPLETE: return "UPLOAD_FAILED_SETTINGS";
        case host::UploadFailure::NONE:
        case host::UploadFailure::OTHER: break;
    }
    return "UPLOAD_FAILED_OTHER";
}

void GameManager::ShowSavedReplay(const std::string& path) {
    if (replayShareMask) replayShareMask->SetActive(false);
    bool copied = false;
    if (host::ShareSheet* sheet = ctx().shareSheet) copied = sheet->CopyText(path);
    // The folder as a person types it (~ for the home folder) and the file's
    // name on a line of its own; the clipboard has the whole path.
    const std::filesystem::path p(path);
    std::string message = host::FormatText(Term("REPLAY_SAVED_AT"),
                                           {host::PathForPeople(p.parent_path().string()), p.filename().string()});
    if (copied) message += "\n" + Term("REPLAY_PATH_COPIED");
    if (auto* popups = ctx().slots.Get<NativePopupManager>()) popups->Popup("REPLAY_SAVED", message);
}

void GameManager::ShareGifContent(std::string url) {
    if (replayShareMask) replayShareMask->SetActive(false);
    host::ShareSheet* sheet = ctx().shareSheet;
    if (!sheet) {
        host::Log("Replay: no share sheet on this device.");
        return;
    }
    auto alive = replayAlive_;
    sheet->Open(GetShareContentStr(), url, [this, alive](bool success, const std::string& error) {
        if (!*alive) return;
        auto* popups = ctx().slots.Get<NativePopupManager>();
        if (success) {
            if (popups) popups->Popup("分享", "分享完成!");
        } else {
            if (popups) popups->Popup("分享", "分享失败!");
            host::Log("share failed.", error);
        }
        if (replayShareMask) replayShareMask->SetActive(false);
    });
}

std::string GameManager::GetShareContentStr() const {
    // The boast goes to someone else, but the player writes it: in the
    // player's language.
    std::string s = Term("SHARE_TEXT_TITLE") + "\n";
    if (IsEndlessMode()) {
        s += host::FormatText(Term("SHARE_TEXT_ENDLESS"), {std::to_string(EndlessStage())}) + "\n";
        s += Term("SHARE_TEXT_ENDLESS_DARE") + "\n";
    } else {
        s += host::FormatText(Term("SHARE_TEXT_STAGE"), {std::to_string(SelectedStage())}) + "\n";
        s += Term("SHARE_TEXT_STAGE_HELP") + "\n";
    }
    return s;
}

}  // namespace plimo
