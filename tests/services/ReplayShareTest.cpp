// The whole share of a replay, as the game-over screen's share button does
// it, against a real FTP server on this machine: the recorded run is saved as
// a GIF, uploaded once, and its public address goes to the share sheet with
// the boast; a second tap shares the same address without a second upload;
// a server that refuses the login says so in the dialog and shares nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "flow/GameManager.h"
#include "host/GifRecorder.h"
#include "host/ShareSheet.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/Uploader.h"
#include "support/FtpServer.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::FtpServer;
namespace fs = std::filesystem;

constexpr const char* IMAGES = "https://img.example.com/gif";

struct ReplayShareTest : ::testing::Test {
    FtpServer server;
    std::unique_ptr<Game> game;

    void Start(const std::string& password) {
        test::GameFixtureOptions o;
        o.render = true;
        o.replay = true;
        o.upload.ftpUrl = server.Url();
        o.upload.ftpUser = FtpServer::USER;
        o.upload.ftpPassword = password;
        o.upload.imageUrl = IMAGES;
        o.upload.connectTimeout = 2;
        o.upload.timeout = 10;
        game = test::MakeGame(o);
        test::Frames(*game, 2);
        // A run on stage 12 that ends in game over, recorded to its pause.
        test::StartStage(*game, 12);
        test::Fling(*game, 150);
        test::Frames(*game, 60);
        game->gm().SetState(PlayerState::GAMEOVER);
        test::Frames(*game, 80);
        ASSERT_FALSE(game->gm().gifRecorder->IsRecording());
        ASSERT_GT(game->gm().gifRecorder->FrameCount(), 30u);
    }
    // Runs frames (the upload's answer comes between them) until `done`.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            test::Frames(*game, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    std::string Dialog() {
        EditorPopup* p = game->popups().Showing();
        return p ? p->Title() + "/" + p->Message() : std::string();
    }
};

TEST_F(ReplayShareTest, TheReplayIsUploadedOnceAndItsAddressShared) {
    Start(FtpServer::PASSWORD);
    GameManager& gm = game->gm();
    host::ShareSheet& sheet = *game->engine().shareSheet;
    gm.OnGameReplayShareButtonClick();
    EXPECT_TRUE(gm.replayShareMask->ActiveSelf()) << "no second tap while it saves and uploads";
    ASSERT_TRUE(Until([&] { return sheet.shares == 1; })) << Dialog();
    EXPECT_FALSE(gm.replayShareMask->ActiveSelf());

    // The address is the public base and the file's own name, and the server holds that file: a GIF.
    ASSERT_EQ(gm.shareGifUrl.rfind(std::string(IMAGES) + "/replay_", 0), 0u) << gm.shareGifUrl;
    std::string name = gm.shareGifUrl.substr(std::string(IMAGES).size() + 1);
    fs::path arrived = server.home() / name;
    ASSERT_TRUE(fs::exists(arrived)) << name;
    std::ifstream f(arrived, std::ios::binary);
    char magic[6] = {};
    f.read(magic, 6);
    EXPECT_EQ(std::string(magic, 6), "GIF89a");
    EXPECT_GT(fs::file_size(arrived), 1000u);
    EXPECT_EQ(sheet.lastUrl, gm.shareGifUrl);
    EXPECT_EQ(sheet.lastText, gm.GetShareContentStr());
    ASSERT_TRUE(Until([&] { return !Dialog().empty(); }));
    EXPECT_EQ(Dialog(), "分享/分享完成!");
    game->popups().OnBackKey();
    test::Frames(*game, 2);

    // A second tap: the same address at once, and nothing more on the server.
    gm.OnGameReplayShareButtonClick();
    EXPECT_EQ(sheet.shares, 2);
    EXPECT_EQ(sheet.lastUrl, gm.shareGifUrl);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(server.home())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ReplayShareTest, ARefusedLoginSaysSoAndSharesNothing) {
    Start("not-the-password");
    GameManager& gm = game->gm();
    host::ShareSheet& sheet = *game->engine().shareSheet;
    gm.OnGameReplayShareButtonClick();
    ASSERT_TRUE(Until([&] { return !Dialog().empty(); }));
    EXPECT_EQ(Dialog(), "gif上传失败/请检查网络");
    EXPECT_EQ(sheet.shares, 0);
    EXPECT_EQ(gm.shareGifUrl, "");
    EXPECT_FALSE(gm.replayShareMask->ActiveSelf()) << "the player can try again";
}

}  // namespace
}  // namespace plimo
