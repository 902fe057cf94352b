// The player's progress on disk and the operations on coins and skins, on the
// whole game with a real data directory; and endless mode's floors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/SkinFigure.h"
#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "host/Prefs.h"
#include "playfield/Frog.h"
#include "progression/SaveFile.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Each test here plays the whole game over a scratch directory of its own, and relaunches it on
// that directory to see what reached the disk. Launch drops the running game and builds a new one
// on the same files, so whatever a test reads afterwards was loaded, not remembered. The game is
// dropped without its quit callback unless a test calls Quit, which keeps unsaved progress apart
// from saved progress. Several tests plant or damage files between two launches. The skin record
// test at the end needs no game and calls the parser directly.
struct PlayerDataTest : ::testing::Test {
    // The process id and the test's name keep tests that run side by side in separate processes
    // out of each other's files.
    std::string dir = (fs::temp_directory_path() /
                       ("plimo-player-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();
    std::unique_ptr<Game> game;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Launch();
    }
    void TearDown() override {
        // The game goes before its directory, so that nothing still running writes into a folder
        // being removed.
        game.reset();
        fs::remove_all(dir);
    }
    // The old game is destroyed first; assigning the new one directly would have both alive on the
    // same directory for a while. Pointers and references taken from the old game dangle after
    // this, which is why gm() looks the manager up at each call.
    void Launch() {
        game.reset();
        test::GameFixtureOptions o;
        o.dataDir = dir;
        game = test::MakeGame(o);
        test::Frames(*game, 2);
    }
    GameManager& gm() { return game->gm(); }
    std::string SavePath() const { return dir + "/playerData.save"; }
};

TEST_F(PlayerDataTest, ANewPlayerHasTheClassicFrogAndNoFileUntilTheFirstSave) {
    EXPECT_EQ(gm().CurrCoin(), 0);
    EXPECT_EQ(gm().CurrStage(), 1);
    ASSERT_EQ(gm().Inventory().Skins().size(), 1u);
    EXPECT_EQ(gm().Inventory().Skins()[0].skinIdx, 0);
    EXPECT_EQ(gm().Inventory().Skins()[0].skinName, "frog_00");
    EXPECT_EQ(gm().SkinIdx(), 0);
    gm().ShowUI(UIState::SKIN);  // built when first opened, with the count as it stands
    ASSERT_FALSE(gm().skinCountText.empty());
    EXPECT_EQ(gm().skinCountText[0]->text, "1/28");
    EXPECT_FALSE(fs::exists(SavePath()));
    gm().SavePlayerData();
    game->SettleDisk();  // the save's writer has written it
    EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(PlayerDataTest, CoinsPickedUpWaitForASavePointButARewardIsSavedAtOnce) {
    gm().GetCoin();
    gm().GetCoin();
    EXPECT_EQ(gm().CurrCoin(), 2);
    EXPECT_EQ(gm().coinText->text, "2");
    game.reset();  // killed without the quit callback
    Launch();
    EXPECT_EQ(gm().CurrCoin(), 0);
    gm().GetCoin();
    // A reward saves the whole total, not just its own amount: 0 + 1 + 60 = 61, so the coin picked
    // up just before is kept with it. No SettleDisk follows, so the save has to outlive the game
    // being dropped right after.
    gm().GetCoin(60);
    Launch();
    EXPECT_EQ(gm().CurrCoin(), 61);
    gm().GetCoin();
    game->Quit();  // quitting saves
    Launch();
    EXPECT_EQ(gm().CurrCoin(), 62);
}

TEST_F(PlayerDataTest, SkinsAreBoughtWornAndLentForOneRun) {
    gm().ShowUI(UIState::SKIN);
    gm().GetCoin(500);
    SkinData pirate;
    ASSERT_TRUE(gm().LoadSkinData(7, pirate));
    EXPECT_EQ(pirate.skinName, "frog_07");
    gm().GetNewSkin(pirate, 300);
    EXPECT_EQ(gm().CurrCoin(), 200);
    EXPECT_EQ(gm().skinCountText[0]->text, "2/28");
    bool called = false;
    // No frame runs before the check, so the callback has to be called before SelectSkin returns.
    gm().SelectSkin(7, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_07");
    // The run's spare frogs wear it, whenever their screen is built.
    gm().ShowUI(UIState::INGAME);
    ASSERT_FALSE(gm().inGameSkinHeartObjs.empty());
    for (SkinFigure* f : gm().inGameSkinHeartObjs) EXPECT_EQ(f->Skin(), "frog_07");
    gm().ShowUI(UIState::MAINMENU);
    Launch();
    EXPECT_TRUE(gm().IsInInventory(7));
    EXPECT_EQ(gm().SkinIdx(), 7);  // worn again after a restart
    EXPECT_EQ(gm().CurrCoin(), 200);

    // Lent: one run in skin 12, then back to the worn one.
    gm().SetTrySkin(12);
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm().playerState() == PlayerState::READY; }, 60));
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_12");
    // The loan is already used up when the run is ready, though the frog still wears skin 12; the
    // next run therefore finds nothing lent and goes back to skin 7.
    EXPECT_EQ(gm().TrySkinIdx(), 0);
    gm().SetStateByIdx(1);
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_07");
}

TEST_F(PlayerDataTest, AWornSkinThatIsNotOwnedFallsBackToTheClassicFrog) {
    // The worn skin is a preference, while the owned ones are in the save file, so the two can
    // disagree: here 9 is worn and only 0 is owned.
    game->prefs().SetInt(GameManager::USER_SKIN_SELECTED, 9);
    // Written out now, since the relaunch reads the preferences from disk.
    game->prefs().Flush();
    Launch();
    EXPECT_EQ(gm().SkinIdx(), 0);
    EXPECT_EQ(game->frog().CurrentSkin(), "frog_00");
}

TEST_F(PlayerDataTest, ADamagedFileFallsBackToTheBackupThenToANewPlayer) {
    gm().GetCoin(10);  // saved: the first file
    gm().GetCoin(20);  // saved again: the first becomes the backup
    game->SettleDisk();
    {
        std::ofstream f(SavePath(), std::ios::binary | std::ios::trunc);
        f << "this is not a save file";
    }
    // The capture has to be in place before the launch, because the complaint is logged while the
    // file loads.
    host::LogCapture log;
    Launch();
    // The totals saved were 10 and then 30, so 10 shows that the backup was read.
    EXPECT_EQ(gm().CurrCoin(), 10);
    EXPECT_TRUE(log.Contains("Save file"));
    {
        std::ofstream f(SavePath() + ".bak", std::ios::binary | std::ios::trunc);
        f << "nor this";
    }
    Launch();
    EXPECT_EQ(gm().CurrCoin(), 0);
    EXPECT_EQ(gm().CurrStage(), 1);
    EXPECT_TRUE(gm().IsInInventory(0));
}

TEST_F(PlayerDataTest, TheThemeAtStartUpIsTheSavedStagesNotStageOnes) {
    // Themes change every five stages and wrap after twelve: (stage - 1) / 5 mod 12 gives 11 for
    // stage 60 and 0 for stage 61. The menu text counts towards the next ten, and a full ten
    // already counts towards the one after, so stage 60 reads "60/70".
    struct Case {
        int stage, theme;
        const char* group;
    } cases[] = {{1, 0, "1/10"}, {5, 0, "5/10"}, {6, 1, "6/10"}, {13, 2, "13/20"}, {60, 11, "60/70"}, {61, 0, "61/70"}};
    for (const Case& c : cases) {
        PlayerData data;
        data.currStage = c.stage;
        data.currSkinData.push_back({0, "frog_00", false});
        std::string error;
        // Written under the previous game, which is then dropped without quitting and so does not
        // save its own stage over this one.
        ASSERT_TRUE(SavePlayerDataFile(SavePath(), data, error)) << error;
        Launch();
        ASSERT_EQ(gm().CurrStage(), c.stage);
        EXPECT_EQ(gm().playerState(), PlayerState::DEFAULT);
        EXPECT_EQ(gm().bgIdx, c.theme) << "stage " << c.stage;
        EXPECT_EQ(game->Dump()["bgIdx"], c.theme) << "stage " << c.stage;
        EXPECT_EQ(game->Dump()["theme"], c.theme) << "the menu's sky, stage " << c.stage;
        EXPECT_EQ(gm().mainMenuStageText->text, c.group) << "stage " << c.stage;
    }
}

TEST_F(PlayerDataTest, TheSpareFrogsShowOneFewerThanTheLives) {
    gm().ShowUI(UIState::INGAME);  // built when first shown
    for (int lives : {3, 2, 1, 0}) {
        gm().SetSelectedStageStarCount(lives);
        int shown = 0;
        for (SkinFigure* f : gm().inGameSkinHeartObjs) shown += f->object().ActiveSelf() ? 1 : 0;
        // Three lives show two figures; one life and none both show zero, hence the clamp.
        EXPECT_EQ(shown, std::max(0, lives - 1)) << lives;
    }
}

TEST_F(PlayerDataTest, EndlessOpensAtStageNineAndClimbsFloorsKeepingTheBest) {
    host::Object* tip = gm().endlessCannotTipObj;
    ASSERT_NE(tip, nullptr);
    gm().SetCurrStage(8);
    gm().OnPlayEndlessBtnClick();
    EXPECT_TRUE(tip->ActiveSelf());
    EXPECT_FALSE(gm().IsEndlessMode());
    test::Frames(*game, 95);  // 1.5 s
    EXPECT_FALSE(tip->ActiveSelf());

    gm().SetCurrStage(9);
    // A best of 5 is set beforehand so that floors 2 to 5 must leave it alone and only floor 6
    // raises it.
    gm().SetStoredInt(TimeCtrlKey::EndlessBestStage, 5);
    gm().OnPlayEndlessBtnClick();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm().playerState() == PlayerState::READY; }, 60));
    EXPECT_TRUE(gm().IsEndlessMode());
    EXPECT_EQ(gm().SelectedStage(), 500);
    EXPECT_EQ(gm().EndlessStage(), 1);
    EXPECT_EQ(gm().SelectedStageStarCount(), 2);
    EXPECT_EQ(gm().bgIdx, 3);  // (500 - 1) / 5 mod 12
    EXPECT_FALSE(gm().inGameSkinHeartObjRoot->ActiveSelf());
    test::FramesUntil(*game, [&] { return gm().IsReady() && !gm().fader->IsPlaying(); }, 90);
    test::Fling(*game, 160);
    ASSERT_EQ(gm().playerState(), PlayerState::PLAYING);
    struct Floor {
        // While climbing, the theme follows the floor and not the stage number: floor / 5 mod 12,
        // so floor 4 has theme 0 and floor 5 has theme 1. The opening floor differs, taking theme
        // 3 from stage 500.
        int floor, theme, best;
    } floors[] = {{2, 0, 5}, {3, 0, 5}, {4, 0, 5}, {5, 1, 5}, {6, 1, 6}};
    for (const Floor& f : floors) {
        // One life is taken away first, so that the 2 expected below proves the climb refills
        // them.
        gm().SetSelectedStageStarCount(1);
        gm().SetEndlessCircle();
        EXPECT_EQ(gm().EndlessStage(), f.floor);
        EXPECT_EQ(gm().SelectedStage(), 499 + f.floor);
        EXPECT_EQ(gm().SelectedStageStarCount(), 2);
        EXPECT_EQ(gm().bgIdx, f.theme) << f.floor;
        EXPECT_EQ(gm().StoredInt(TimeCtrlKey::EndlessBestStage), f.best) << f.floor;
        EXPECT_EQ(gm().playerState(), PlayerState::PLAYING);
        EXPECT_FLOAT_EQ(game->frog().object().Position().y, gm().endlessModeCirclePoint->Position().y);
    }
    game->SettleDisk();
    EXPECT_TRUE(fs::exists(SavePath()));  // every new floor saves
    // Starts on floor 6 and climbs 54 times, to floor 60; 60 / 5 = 12, which wraps to 0.
    for (int i = 6; i < 60; ++i) gm().SetEndlessCircle();
    EXPECT_EQ(gm().bgIdx, 0);  // floor 60 wraps to the first theme
}

TEST_F(PlayerDataTest, TheEndlessTipOnStageNineComesOncePerInstallation) {
    gm().SetCurrStage(9);
    gm().SetSelectedStage(9);
    gm().SetStateByIdx(1);
    test::Frames(*game, 20);
    EXPECT_EQ(gm().playerState(), PlayerState::READY);
    test::Frames(*game, 15);  // half a second in
    EXPECT_EQ(gm().playerState(), PlayerState::PAUSING);
    EXPECT_EQ(gm().pauseTipText->term, "STAR_ENOUGHT_ENDLESS");
    Launch();
    gm().SetCurrStage(9);
    gm().SetSelectedStage(9);
    gm().SetStateByIdx(1);
    // Well past the half second at which the tip paused the first run, so staying READY means it
    // was remembered across the restart.
    test::Frames(*game, 60);
    EXPECT_EQ(gm().playerState(), PlayerState::READY);
}

// The skin records in content/data: every shipped one reads as its own skin,
// and a field of the wrong type, out of range or unknown refuses the record
// naming the field ("hasCustomTrail": "no" used to throw out of the loader).
TEST(SkinRecordTest, ShippedRecordsReadAndBadFieldsAreNamed) {
    for (int skin = 0; skin < SKIN_RECORD_COUNT; ++skin) {
        // File names carry the plain number and skin names two digits: FrogSkin_3.json holds
        // "frog_03".
        std::string path = std::string(PLIMO_CONTENT_DIR) + "/data/FrogSkin_" + std::to_string(skin) + ".json";
        std::string text, error;
        ASSERT_TRUE(host::ReadFile(path, text)) << path;
        SkinData d;
        EXPECT_TRUE(ParseSkinRecord(text, path, skin, d, error)) << error;
        char name[16];
        std::snprintf(name, sizeof name, "frog_%02d", skin);
        EXPECT_EQ(d.skinIdx, skin);
        EXPECT_EQ(d.skinName, name);
    }
    using nlohmann::json;
    // A valid record; each case below replaces one field of it, so the error can only be about
    // that field.
    const json base = {{"skinIdx", 3}, {"skinName", "frog_03"}, {"hasCustomTrail", true}};
    const std::pair<const char*, std::vector<json>> wrong[] = {
        {"skinIdx", {"3", true, nullptr, json::array(), json::object(), 3.5, -1, 28, 1e300}},
        {"skinName", {3, true, nullptr, json::array(), json::object(), "", std::string(65, 'x')}},
        {"hasCustomTrail", {"no", 0, 1.0, nullptr, json::array(), json::object()}},
    };
    for (const auto& [field, values] : wrong) {
        for (const json& v : values) {
            SCOPED_TRACE(std::string(field) + " = " + v.dump());
            json doc = base;
            doc[field] = v;
            // Recognisable values, to show that a refused record leaves the caller's data as it
            // was.
            SkinData d{99, "untouched", false};
            std::string error;
            EXPECT_FALSE(ParseSkinRecord(doc.dump(), "FrogSkin_3.json", 3, d, error));
            // rfind with position 0 matches only at the start, so the file and field must lead the
            // message while the reason after them is free.
            EXPECT_EQ(error.rfind(std::string("FrogSkin_3.json: ") + field + ": ", 0), 0u) << error;
            EXPECT_EQ(d.skinName, "untouched");
        }
    }
    // Faults of the record as a whole: another skin's number, a missing field, an unknown field
    // and text cut short. The expected error is again only a beginning, which leaves room for
    // details after it.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"skinIdx": 4, "skinName": "frog_04"})", "FrogSkin_3.json: skinIdx: 4 is not this record's skin (3)"},
        {R"({"skinName": "frog_03"})", "FrogSkin_3.json: skinIdx: is missing"},
        {R"({"skinIdx": 3, "skinName": "frog_03", "trail": true})", "FrogSkin_3.json: trail: unknown field"},
        {R"({"skinIdx": 3, )", "FrogSkin_3.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SkinData d;
        std::string error;
        EXPECT_FALSE(ParseSkinRecord(c.text, "FrogSkin_3.json", 3, d, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace plimo
