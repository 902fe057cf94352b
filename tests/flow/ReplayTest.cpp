// The replay on the game-over screen: recording follows the run, the panel
// starts its player once a run, the share text, and the share sheet's two
// answers with an address already uploaded.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "host/GifPlayer.h"
#include "host/GifRecorder.h"
#include "host/Log.h"
#include "host/ShareSheet.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

// A game that records its replay, as the window does.
std::unique_ptr<Game> MakeRecordingGame(test::GameFixtureOptions o = {}) {
    // The flag is set last, over whatever options the caller passed, so a case that picks its own
    // screen size still gets a recorder.
    o.replay = true;
    return test::MakeGame(o);
}

struct ReplayTest : ::testing::Test {
    std::unique_ptr<Game> game = MakeRecordingGame();
    GameManager& gm = game->gm();
    void SetUp() override { Frames(*game, 2); }
    // Brings a run to PLAYING by the real path: set up, two frames, then a fling. The ASSERT
    // leaves this helper alone on failure, so the calling test runs on with the wrong state.
    void Play() {
        gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 2);
        test::Fling(*game, 150);
        ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    }
    // Joins title and message with a slash so one comparison covers both. With no popup up it
    // gives an empty string, which then fails against the expected text and not on a null pointer.
    std::string DialogMessage() {
        EditorPopup* p = game->popups().Showing();
        return p ? p->Title() + "/" + p->Message() : std::string();
    }
};

TEST(ReplaySizeTest, ARecorderFrameIsAThirdOfTheScreenWithTheRestDropped) {
    struct Case {
        int w, h, gifW, gifH;
    };
    // The sizes are cut down, not rounded: 2048 / 3 is 682.67 and gives 682, 722 / 3 is 240.67 and
    // gives 240. The second case adds one pixel each way to 1080x1920 and must give the same
    // frame.
    for (Case c : {Case{1080, 1920, 360, 640}, Case{1081, 1921, 360, 640}, Case{1080, 2340, 360, 780},
                   Case{1536, 2048, 512, 682}, Case{722, 1283, 240, 427}}) {
        // The screen size goes in through the options, so every case builds its own game.
        test::GameFixtureOptions o;
        o.screen = {c.w, c.h};
        auto game = MakeRecordingGame(o);
        Frames(*game, 1);
        host::GifRecorder* rec = game->gm().gifRecorder;
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Width(), c.gifW) << c.w << "x" << c.h;
        EXPECT_EQ(rec->Height(), c.gifH) << c.w << "x" << c.h;
        EXPECT_EQ(rec->FramePerSecond(), 30);
        // At 30 frames a second, 150 frames hold the last five seconds of play.
        EXPECT_EQ(rec->MaxFrames(), 150u);
        EXPECT_EQ(rec->Repeat(), 0);
        EXPECT_EQ(rec->Quality(), 15);
    }
}

TEST_F(ReplayTest, RecordingPausesASecondAfterGameOverAndContinuingClearsTheAddress) {
    EXPECT_FALSE(gm.gifRecorder->IsRecording());
    Play();
    EXPECT_TRUE(gm.gifRecorder->IsRecording());
    gm.SetState(PlayerState::GAMEOVER);
    Frames(*game, 54);  // 0.9 s: the death is still being recorded
    EXPECT_TRUE(gm.gifRecorder->IsRecording());
    // 54 and 12 make 66 frames, 1.1 s at 60 a second, just past the one-second mark.
    Frames(*game, 12);
    EXPECT_FALSE(gm.gifRecorder->IsRecording());
    // Both are set by hand to what a shared and watched replay leaves behind; without that the
    // checks below would pass on the starting values.
    gm.shareGifUrl = "http://img.example/replay_a.gif";
    gm.isPlayedGif = true;
    // A continue from the point of death plays on: the next share uploads anew.
    gm.isRestartFromDeathPoint = true;
    gm.SetState(PlayerState::PLAYING);
    EXPECT_TRUE(gm.gifRecorder->IsRecording());
    EXPECT_EQ(gm.shareGifUrl, "");
    EXPECT_FALSE(gm.isPlayedGif);
}

TEST_F(ReplayTest, ThePanelStartsItsPlayerOnTheNextFrameAndOnlyOnceARun) {
    Play();
    gm.SetState(PlayerState::GAMEOVER);
    // 2.5 s, enough for the two seconds on the play field and for the game-over screen to come up,
    // which the two pointers below depend on.
    Frames(*game, 150);
    ASSERT_NE(gm.gifPlayer, nullptr);
    ASSERT_NE(gm.replayBtnObj, nullptr);
    // True opens the panel and hides the replay and continue buttons beneath it; false does the
    // reverse.
    gm.OnGameReplayButtonClick(true);
    EXPECT_TRUE(gm.replayContentObj->ActiveSelf());
    EXPECT_FALSE(gm.replayBtnObj->ActiveSelf());
    EXPECT_FALSE(gm.continueButton->object().ActiveSelf());
    EXPECT_EQ(gm.gifPlayer->Starts(), 0);  // not in the tap's own frame
    Frames(*game, 2);
    EXPECT_EQ(gm.gifPlayer->Starts(), 1);
    gm.OnGameReplayButtonClick(false);
    EXPECT_FALSE(gm.replayContentObj->ActiveSelf());
    EXPECT_TRUE(gm.replayBtnObj->ActiveSelf());
    EXPECT_TRUE(gm.continueButton->object().ActiveSelf());
    // Reopened in the same run: the panel shows again, but the start count must stay at 1.
    gm.OnGameReplayButtonClick(true);
    Frames(*game, 2);
    EXPECT_EQ(gm.gifPlayer->Starts(), 1);
    // The next run's replay is new: its first opening plays it from the start.
    gm.OnGameReplayButtonClick(false);
    // The flag has to be set before the switch to PLAYING, which reads it to continue the run. The
    // player's count carries over, so the new replay shows as a second start.
    gm.isRestartFromDeathPoint = true;
    gm.SetState(PlayerState::PLAYING);
    gm.SetState(PlayerState::GAMEOVER);
    Frames(*game, 150);
    gm.OnGameReplayButtonClick(true);
    Frames(*game, 2);
    EXPECT_EQ(gm.gifPlayer->Starts(), 2);
}

TEST_F(ReplayTest, TheShareTextBoastsOfTheStageOrTheEndlessFloor) {
    gm.SetSelectedStage(12);
    EXPECT_EQ(gm.GetShareContentStr(), "Plimo-据说没人能帮助小青蛙达到100层\nPlimo第12关太难了\n快来帮我一下吧\n");
    // Stage 12 stays selected, so it is the endless mode that changes the text, not a missing
    // stage.
    gm.SetEndlessMode(true);
    gm.SetEndlessStage(37);
    EXPECT_EQ(gm.GetShareContentStr(), "Plimo-据说没人能帮助小青蛙达到100层\n我在Plimo幻境模式下达到37层\n快来挑战我吧！\n");
}

TEST_F(ReplayTest, AnUploadedReplayIsSharedAgainAtOnceAndTheSheetsAnswerIsShown) {
    gm.SetSelectedStage(12);
    // Asks for the screen directly, so the mask and the share button's parts are there without
    // playing a run to its end.
    gm.NeedScreen(UIState::GAMEOVER);
    host::ShareSheet& sheet = *game->engine().shareSheet;
    struct Case {
        bool fail;
        const char* dialog;
    };
    for (Case c : {Case{false, "分享/分享完成!"}, Case{true, "分享/分享失败!"}}) {
        host::LogCapture log;
        // With an address present the share goes out inside the click, so the sheet can be checked
        // before another frame runs.
        gm.shareGifUrl = "http://img.example/replay_b.gif";
        sheet.failNext = c.fail;
        // One sheet serves both cases, so the share is measured as a step from the count before
        // it.
        int shares = sheet.shares;
        size_t framesBefore = gm.gifRecorder->FrameCount();
        gm.OnGameReplayShareButtonClick();
        EXPECT_EQ(sheet.shares, shares + 1);
        EXPECT_EQ(sheet.lastUrl, "http://img.example/replay_b.gif");
        EXPECT_EQ(sheet.lastText, gm.GetShareContentStr());
        EXPECT_FALSE(gm.replayShareMask->ActiveSelf());
        Frames(*game, 2);
        // The answer's dialog is read two frames after the share, not in the click itself.
        EXPECT_EQ(DialogMessage(), c.dialog);
        EXPECT_EQ(log.Contains("share failed."), c.fail);
        EXPECT_EQ(gm.shareGifUrl, "http://img.example/replay_b.gif");  // kept for another try
        EXPECT_EQ(gm.gifRecorder->FrameCount(), framesBefore);
        // Closes the dialog; left up, it could be read as the next case's answer.
        game->popups().OnBackKey();
        Frames(*game, 2);
    }
}

}  // namespace
}  // namespace plimo
