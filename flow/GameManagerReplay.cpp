// The replay: the recorder follows the run, the game-over screen's replay
// panel plays it, and the share button saves it as a GIF, uploads it once per
// run and offers its address to the share sheet with a boast.

#include "flow/GameManager.h"
#include "host/GifPlayer.h"
#include "host/GifRecorder.h"
#include "host/Log.h"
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
        // Nothing went out, so the player hears the same as for a failed upload.
        if (auto* popups = ctx().slots.Get<NativePopupManager>()) popups->Popup("gif上传失败", "请检查网络");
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
    if (replayShareMask) replayShareMask->SetActive(true);
    if (gifRecorder) gifRecorder->Save();
    else if (replayShareMask) replayShareMask->SetActive(false);
}

void GameManager::OnFileSavedAndShare(int workerId, std::string path) {
    host::Log("Replay: file ", workerId, " saved, uploading it.");
    auto alive = replayAlive_;
    Uploader::UploadFile(path, [this, alive](bool success, const std::string& publicUrl) {
        if (!*alive) return;
        if (success) {
            shareGifUrl = publicUrl;
            ShareGifContent(publicUrl);
            return;
        }
        if (auto* popups = ctx().slots.Get<NativePopupManager>()) popups->Popup("gif上传失败", "请检查网络");
        if (replayShareMask) replayShareMask->SetActive(false);
    });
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
    std::string s = "Plimo-据说没人能帮助小青蛙达到100层\n";
    if (IsEndlessMode()) {
        s += "我在Plimo幻境模式下达到" + std::to_string(EndlessStage()) + "层\n";
        s += "快来挑战我吧！\n";
    } else {
        s += "Plimo第" + std::to_string(SelectedStage()) + "关太难了\n";
        s += "快来帮我一下吧\n";
    }
    return s;
}

}  // namespace plimo
