// The whole share of a replay, as the game-over screen's share button does
// it, against a real FTP server on this machine: the recorded run is saved as
// a GIF, uploaded once, and its public address goes to the share sheet with
// the boast; a second tap shares the same address without a second upload;
// a server that refuses the login, or an address nothing answers at, says
// which in the dialog, in the player's language, and shares nothing.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "flow/GameManager.h"
#include "host/GifRecorder.h"
#include "host/Localization.h"
#include "host/ShareSheet.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/Uploader.h"
#include "support/ClosedPort.h"
#include "support/FtpServer.h"
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::FtpServer;
namespace fs = std::filesystem;

constexpr const char* IMAGES = "https://img.example.com/gif";

struct ReplayShareTest : ::testing::Test {
    FtpServer server;
    std::unique_ptr<Game> game;

    void Start(const std::string& password, const std::string& url = "") {
        test::GameFixtureOptions o;
        o.render = true;
        o.replay = true;
        o.upload.ftpUrl = url.empty() ? server.Url() : url;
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

using test::ClosedPort;

TEST_F(ReplayShareTest, AFailedUploadSaysWhatFailedInThePlayersLanguageAndSharesNothing) {
    const std::string down = "ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    struct Case {
        const char* what;
        std::string password, url;  // url "": the test's server
        const char* language;
        const char* says;  // the message's term
    } cases[] = {
        {"a refused login", "not-the-password", "", "S_CHINESE", "UPLOAD_FAILED_LOGIN"},
        {"a refused login, in English", "not-the-password", "", "ENGLISH", "UPLOAD_FAILED_LOGIN"},
        {"an address nothing answers at", FtpServer::PASSWORD, down, "GERMAN", "UPLOAD_FAILED_REFUSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.password, c.url);
        GameManager& gm = game->gm();
        gm.localization->SetCurrentLanguage(c.language);
        host::ShareSheet& sheet = *game->engine().shareSheet;
        gm.OnGameReplayShareButtonClick();
        ASSERT_TRUE(Until([&] { return !Dialog().empty(); }));
        EXPECT_EQ(Dialog(), gm.Term(GameManager::UPLOAD_FAILED_TITLE) + "/" + gm.Term(c.says));
        EXPECT_EQ(Dialog().find("network"), std::string::npos) << "a setting is not the player's network";
        EXPECT_EQ(Dialog().find(FtpServer::PASSWORD), std::string::npos);
        EXPECT_EQ(Dialog().find(c.password), std::string::npos);
        EXPECT_EQ(sheet.shares, 0);
        EXPECT_EQ(gm.shareGifUrl, "");
        EXPECT_FALSE(gm.replayShareMask->ActiveSelf()) << "the player can try again";
        EXPECT_TRUE(fs::is_empty(server.home())) << "nothing reached the server";
    }
}

// The replay files of a folder (files, not links or folders, with a replay's name).
std::vector<fs::path> Replays(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (!e.is_symlink() && e.is_regular_file() && host::GifRecorder::IsReplayFileName(e.path().filename().string()))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The GIFs of a folder.
size_t Gifs(const fs::path& dir) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) n += e.is_regular_file() && e.path().extension() == ".gif";
    return n;
}

// A player's machine: a home folder of its own with a data folder, and a
// game-over screen with a recorded run waiting for the share button.
struct ReplayKeepTest : ::testing::Test {
    fs::path home = test::Scratch("home");
    fs::path data = home / ".local/share/plimo";
    test::ScopedEnv env;
    std::unique_ptr<Game> game;

    void SetUp() override {
        fs::create_directories(data);
        env.Set("HOME", home.string());
        env.Set("XDG_CONFIG_HOME", (home / ".config").string());
        env.Set("XDG_PICTURES_DIR", std::nullopt);
    }
    void UserDirs(const std::string& text) {
        fs::create_directories(home / ".config");
        std::ofstream(home / ".config/user-dirs.dirs") << text;
    }
    void GameOver(UploaderSettings upload = {}) {
        test::GameFixtureOptions o;
        o.render = true;
        o.replay = true;
        o.dataDir = data.string();
        o.upload = upload;
        game = test::MakeGame(o);
        test::Frames(*game, 2);
        test::StartStage(*game, 12);
        test::Fling(*game, 150);
        test::Frames(*game, 40);
        game->gm().SetState(PlayerState::GAMEOVER);
        test::Frames(*game, 80);
        ASSERT_GT(game->gm().gifRecorder->FrameCount(), 20u);
    }
    // The share button, and frames until its dialog shows; the dialog's title and message.
    std::pair<std::string, std::string> Share() {
        game->gm().OnGameReplayShareButtonClick();
        test::FramesUntil(*game, [&] { return game->popups().Showing() != nullptr; }, 3000);
        EditorPopup* p = game->popups().Showing();
        std::pair<std::string, std::string> said = p ? std::pair{p->Title(), p->Message()} : std::pair<std::string, std::string>{};
        game->popups().OnBackKey();
        test::Frames(*game, 2);
        return said;
    }
};

TEST_F(ReplayKeepTest, WithoutAnUploadAddressTheReplayIsKeptWhereThePlayerFindsItAndItsPathCopied) {
    struct Case {
        const char* what;
        const char* userDirs;  // null: no such file
        const char* pictures;  // XDG_PICTURES_DIR in the environment ($HOME for the home folder), or null
        const char* makeFolder;  // under home, or null
        const char* keptIn;      // under home
        bool person;             // a pictures folder: the name is for a person, not one of the data folder's replays
    } cases[] = {
        {"the desktop's pictures folder", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr,
         "Bilder", "Bilder", true},
        {"a folder with an escaped quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", nullptr, "My \"Pics\"",
         "My \"Pics\"", true},
        {"the file over the environment", "XDG_PICTURES_DIR=\"$HOME/Photos\"\n", "$HOME/Elsewhere", "Photos", "Photos", true},
        {"the environment without the file", nullptr, "$HOME/Pictures", "Pictures", "Pictures", true},
        {"a named folder that is not there", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", nullptr, nullptr, ".local/share/plimo", false},
        {"the home folder itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr, nullptr, ".local/share/plimo", false},
        {"no pictures folder at all", nullptr, nullptr, nullptr, ".local/share/plimo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home / ".config");
        if (c.userDirs) UserDirs(c.userDirs);
        std::string pictures = c.pictures ? c.pictures : "";
        if (pictures.starts_with("$HOME")) pictures = home.string() + pictures.substr(5);
        env.Set("XDG_PICTURES_DIR", c.pictures ? std::optional<std::string>(pictures) : std::nullopt);
        if (c.makeFolder) fs::create_directories(home / c.makeFolder);
        const fs::path keptIn = home / c.keptIn;
        const size_t before = Gifs(keptIn);
        GameOver();
        GameManager& gm = game->gm();
        host::ShareSheet& sheet = *game->engine().shareSheet;

        auto [title, message] = Share();
        ASSERT_EQ(Gifs(keptIn), before + 1) << message;
        const std::string path = gm.savedGifPath;
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(fs::path(path).parent_path(), keptIn);
        EXPECT_TRUE(fs::exists(path));
        if (c.person) {
            EXPECT_EQ(name.rfind("plimo_", 0), 0u) << name;
            EXPECT_LE(name.size(), std::string("plimo_20240101_120000.gif").size()) << "short enough to read: " << name;
        } else {
            EXPECT_TRUE(host::GifRecorder::IsReplayFileName(name)) << "one of the replays the data folder keeps a few of";
        }
        EXPECT_EQ(sheet.lastCopied, path) << "the whole path on the clipboard";
        EXPECT_EQ(sheet.shares, 0) << "nothing to share without an address";
        EXPECT_EQ(title, gm.Term("REPLAY_SAVED"));
        EXPECT_NE(message.find("~/" + std::string(c.keptIn)), std::string::npos) << message;
        EXPECT_NE(message.find("\n" + name), std::string::npos) << "the name on a line of its own: " << message;
        EXPECT_NE(message.find(gm.Term("REPLAY_PATH_COPIED")), std::string::npos) << message;
        EXPECT_EQ(message.find(gm.Term(GameManager::UploadFailureTerm(host::UploadFailure::OTHER))), std::string::npos);
        EXPECT_FALSE(gm.replayShareMask->ActiveSelf());

        // Again: the same file, not another copy of it.
        sheet.lastCopied.clear();
        auto [title2, message2] = Share();
        EXPECT_EQ(title2, title);
        EXPECT_EQ(message2, message);
        EXPECT_EQ(sheet.lastCopied, path);
        EXPECT_EQ(Gifs(keptIn), before + 1);
        game.reset();
    }
}

TEST_F(ReplayKeepTest, AKeptReplayNeverTakesTheNameOfAnotherOne) {
    const fs::path pictures = home / "Pictures";
    fs::create_directories(pictures);
    // Two names asked within one second (the clock may tick between: then again).
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string first = GameManager::KeptReplayName(pictures.string());
        std::ofstream(pictures / first) << "GIF89a";
        const std::string second = GameManager::KeptReplayName(pictures.string());
        if (second.substr(0, first.size() - 4) != first.substr(0, first.size() - 4)) continue;
        EXPECT_EQ(second, first.substr(0, first.size() - 4) + "_2.gif");
        std::ofstream(pictures / second) << "GIF89a";
        const std::string third = GameManager::KeptReplayName(pictures.string());
        if (third.substr(0, first.size() - 4) == first.substr(0, first.size() - 4)) {
            EXPECT_EQ(third, first.substr(0, first.size() - 4) + "_3.gif");
        }
        return;
    }
    FAIL() << "the clock ticked between every pair of names";
}

TEST_F(ReplayKeepTest, TheDataFolderKeepsOnlyTheNewestReplaysAndNothingElseIsTouched) {
    // Older replays of earlier sessions, and files that only look like one.
    std::vector<std::string> old;
    for (int i = 0; i < 8; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "replay_2020010%d_120000_00000000000000%02x.gif", i + 1, i);
        old.push_back(name);
        std::ofstream(data / name) << "GIF89a";
    }
    const char* others[] = {"replay_notes.gif", "replay_20200101_120000_00000000000000ff.gif.part", "REPLAY_20200101_120000_0000000000000000.gif",
                            "holiday.gif"};
    for (const char* o : others) std::ofstream(data / o) << "mine";
    fs::create_directories(data / "replay_20190101_120000_0000000000000000.gif");  // a folder of that name
    fs::create_symlink(data / "holiday.gif", data / "replay_20190101_120001_0000000000000000.gif");

    // Every failed share saved one more GIF and left it: a refused address, five taps.
    UploaderSettings refused;
    refused.ftpUrl = "ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    refused.imageUrl = IMAGES;
    refused.connectTimeout = 2;
    GameOver(refused);
    for (int tap = 0; tap < 5; ++tap) {
        auto [title, message] = Share();
        ASSERT_EQ(message, game->gm().Term("UPLOAD_FAILED_REFUSED"));
    }
    std::vector<fs::path> kept = Replays(data);
    ASSERT_EQ(kept.size(), GameManager::GIF_FILES_KEPT);
    for (const fs::path& p : kept) {
        EXPECT_EQ(p.filename().string().rfind("replay_2020", 0), std::string::npos) << p << " is older than the taps' own";
    }
    for (const char* o : others) EXPECT_TRUE(fs::exists(data / o)) << o;
    EXPECT_TRUE(fs::is_directory(data / "replay_20190101_120000_0000000000000000.gif"));
    EXPECT_TRUE(fs::is_symlink(data / "replay_20190101_120001_0000000000000000.gif"));
}

}  // namespace
}  // namespace plimo
