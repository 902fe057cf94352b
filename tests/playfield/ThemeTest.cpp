// The colour themes: which theme a stage or an endless floor paints, where
// each colour goes, and the themes file's checks (a bad field is named and
// its theme keeps the built-in colours).

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "host/Camera.h"
#include "host/Log.h"
#include "host/Renderer.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/SceneryArt.h"
#include "playfield/SkyBackdrop.h"
#include "playfield/StageColors.h"
#include "playfield/ThemedScenery.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using nlohmann::json;

// Runs the themes file through StageColors and then through a headless game, and checks the
// colours at both ends. The first tests read or damage the JSON and compare the result with
// StageColors::BuiltIn(). The later ones drive GameManager through stages and floors and let
// ExpectPainted compare the camera, sky and scenery with one theme index. The last test reads
// rendered pixels to follow the fade between two skies. Log captures are set up before the loading
// they watch, because a rejected theme shows itself by its message and its built-in colours.
std::string ShippedPath() { return std::string(PLIMO_CONTENT_DIR) + "/tuning/themes.json"; }

// Parses the file afresh on each call, so a test can damage its own copy without touching the next
// one. json::parse throws on text it cannot read, which fails the calling test.
json Shipped() {
    std::ifstream f(ShippedPath());
    return json::parse(f);
}

// Every place a theme's colours go shows theme `idx` of `c`.
void ExpectPainted(Game& g, const StageColors& c, int idx, const std::string& where) {
    // Callers loop over many stages and floors, so the trace says which one a failed line belongs
    // to.
    SCOPED_TRACE(where);
    const ThemedScenery& s = *g.gm().scenery;
    EXPECT_EQ(s.Theme(), idx);
    EXPECT_EQ(g.Dump()["theme"], idx);
    // The background colour goes to two places, the camera and the gradient's own sky field, and
    // both must follow the theme together.
    EXPECT_EQ(g.engine().camera->backgroundColor, c.bgColors[idx]);
    const scenery::SkyGradient& sky = s.sky->Gradient();
    EXPECT_EQ(sky.sky, c.bgColors[idx]);
    EXPECT_EQ(sky.up, c.gmColors_up[idx]);
    EXPECT_EQ(sky.down, c.gmColors_down[idx]);
    EXPECT_EQ(sky.upHeight, c.offsetPreset[idx].x);
    EXPECT_EQ(sky.downScale, c.offsetPreset[idx].w);
    EXPECT_EQ(s.TintOf(s.cloudBank), c.cloudColors_body[idx]);
    EXPECT_EQ(s.clouds->cloudTint, c.cloudColors_edge[idx]);
    EXPECT_EQ(s.TintOf(s.mountains), c.mountainColors[idx]);
    EXPECT_EQ(s.TintOf(s.hills), c.hillColors[idx]);
    EXPECT_EQ(s.TintOf(s.ground), c.groundColors[idx]);
    // A wrong count makes ASSERT leave this helper alone; the calling test carries on with its
    // next case.
    ASSERT_EQ(s.plants.size(), 6u);
    for (const host::SpriteRenderer* p : s.plants) EXPECT_EQ(p->color, c.lotusColors[idx]);  // laid over their pictures
}

TEST(ThemeTest, TheShippedThemesAreTheBuiltInOnesTwelveDistinctSkiesStartingFromTheDay) {
    host::LogCapture cap;
    const StageColors shipped = StageColors::Load(ShippedPath());
    // The empty log is what proves the file sound. A rejected theme would take the built-in
    // colours and so pass all the comparisons below.
    EXPECT_EQ(cap.Text(), "");
    // The built-in themes are what a damaged file falls back to: the same look.
    const StageColors built = StageColors::BuiltIn();
    for (int i = 0; i < StageColors::COUNT; ++i) {
        SCOPED_TRACE(shipped.names[i]);
        EXPECT_EQ(shipped.names[i], built.names[i]);
        EXPECT_EQ(shipped.bgColors[i], built.bgColors[i]);
        EXPECT_EQ(shipped.gmColors_up[i], built.gmColors_up[i]);
        EXPECT_EQ(shipped.gmColors_down[i], built.gmColors_down[i]);
        EXPECT_EQ(shipped.offsetPreset[i], built.offsetPreset[i]);
        EXPECT_EQ(shipped.cloudColors_body[i], built.cloudColors_body[i]);
        EXPECT_EQ(shipped.cloudColors_edge[i], built.cloudColors_edge[i]);
        EXPECT_EQ(shipped.lotusColors[i], built.lotusColors[i]);
        EXPECT_EQ(shipped.mountainColors[i], built.mountainColors[i]);
        EXPECT_EQ(shipped.hillColors[i], built.hillColors[i]);
        EXPECT_EQ(shipped.groundColors[i], built.groundColors[i]);
        // Compares each sky with the ones before it, so every pair is met once: theme 3 is checked
        // against 0, 1 and 2.
        for (int k = 0; k < i; ++k) EXPECT_NE(shipped.bgColors[i], shipped.bgColors[k]) << shipped.names[k];
    }
    // The first theme is the sky the game always had: stage 1 and the menu keep their look.
    const MaskOffset& o = shipped.offsetPreset[0];
    // The right-hand side is a default-made gradient, so the defaults in SkyGradient and the first
    // theme have to be changed together.
    EXPECT_EQ((scenery::SkyGradient{shipped.bgColors[0], shipped.gmColors_up[0], shipped.gmColors_down[0], o.x, o.y,
                                    o.z, o.w}),
              scenery::SkyGradient{});
    for (const auto* tints : {&shipped.cloudColors_body, &shipped.cloudColors_edge, &shipped.lotusColors,
                              &shipped.mountainColors, &shipped.hillColors, &shipped.groundColors})
        EXPECT_EQ((*tints)[0], (host::Color{1, 1, 1, 1}));
}

TEST(ThemeTest, AThemeWithABadFieldIsNamedInTheLogAndKeepsItsBuiltInColours) {
    const StageColors built = StageColors::BuiltIn();
    // The logged text carries the path down to the failing element. A list of three numbers is
    // reported as the whole offsetPreset, while a zero, a string or 1e300, which no float can
    // hold, is reported with its own index.
    struct Case {
        const char* field;
        json value;
        const char* logged;
    } cases[] = {
        {"gmColor_up", "#12345", "themes[4].gmColor_up"},
        {"gmColor_up", "sunset", "themes[4].gmColor_up"},
        {"bgColor", 7, "themes[4].bgColor"},
        {"lotusColor", nullptr, "themes[4].lotusColor"},
        {"offsetPreset", json::array({0.5, 0.5, 0.5}), "themes[4].offsetPreset"},
        {"offsetPreset", json::array({0.5, 0, 0.5, 0.5}), "themes[4].offsetPreset[1]"},
        {"offsetPreset", json::array({0.5, 0.5, "0.5", 0.5}), "themes[4].offsetPreset[2]"},
        {"offsetPreset", json::array({0.5, 0.5, 0.5, 1e300}), "themes[4].offsetPreset[3]"},
        {"cloudColour_body", "#ffffff", "themes[4].cloudColour_body"},
        {"name", "", "themes[4].name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // A fresh document for each case keeps one case's damage from failing the next.
        json doc = Shipped();
        // Theme 2's sky is the file's own, so it shows the file was read past the bad theme.
        doc["themes"][2]["bgColor"] = "#010203";
        doc["themes"][4]["hillColor"] = "#040506";  // lost with the rest of the bad theme
        // Assigning through the key replaces a known field or adds a new one, which is how the
        // misspelt cloudColour_body gets in beside the real fields.
        doc["themes"][4][c.field] = c.value;
        host::LogCapture cap;
        StageColors s = StageColors::Parse(doc.dump(), "themes.json");
        EXPECT_TRUE(cap.Contains(std::string("themes.json: ") + c.logged)) << cap.Text();
        // The name in brackets is the built-in one. The case that blanks the theme's name still
        // expects "sunset", so the message cannot take it from the file.
        EXPECT_TRUE(cap.Contains("theme 4 keeps its built-in colours (sunset)")) << cap.Text();
        EXPECT_EQ(s.bgColors[4], built.bgColors[4]);
        EXPECT_EQ(s.gmColors_up[4], built.gmColors_up[4]);
        EXPECT_EQ(s.offsetPreset[4], built.offsetPreset[4]);
        EXPECT_EQ(s.hillColors[4], built.hillColors[4]);
        EXPECT_EQ(s.lotusColors[4], built.lotusColors[4]);
        EXPECT_EQ(s.bgColors[2], host::Color::Rgb8(1, 2, 3));
    }
    // A file that is not a list of themes keeps them all.
    for (const char* text : {"not json", "[]", R"({"themes": 3})", R"({"themes": [], "sky": 1})"}) {
        // The four texts fail at different depths: no JSON, a list at the top, a themes value that
        // is not a list, and an empty list beside an unknown key.
        host::LogCapture cap;
        StageColors s = StageColors::Parse(text, "themes.json");
        EXPECT_TRUE(cap.Contains("themes.json")) << text;
        for (int i = 0; i < StageColors::COUNT; ++i) EXPECT_EQ(s.bgColors[i], built.bgColors[i]) << text;
    }
}

TEST(ThemeTest, ADamagedThemesFileLeavesTheGamePaintingTheBuiltInTheme) {
    // The damage goes into a copy of the content folder, so the shipped file stays as it is for
    // the other tests.
    std::string dir = test::CopyContent("themes");
    json doc = Shipped();
    doc["themes"][0]["gmColor_up"] = "#nothex";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(dir + "/tuning/themes.json") << doc.dump();
    host::LogCapture cap;
    test::GameFixtureOptions o;
    o.contentDir = dir;
    auto game = test::MakeGame(o);
    test::Frames(*game, 2);
    EXPECT_TRUE(cap.Contains("themes[0].gmColor_up")) << cap.Text();
    // Compares with BuiltIn() and not with the game's own stageColors, which would only check the
    // game against itself.
    ExpectPainted(*game, StageColors::BuiltIn(), 0, "the menu");
}

TEST(ThemeTest, EachStageAndEndlessFloorPaintsItsTheme) {
    auto game = test::MakeGame();
    test::Frames(*game, 2);
    GameManager& gm = game->gm();
    const StageColors& c = gm.stageColors;
    struct Case {
        // The pairs fit five stages to a theme and twelve themes in turn, (stage - 1) / 5 % 12.
        // Stage 35 gives 34 / 5 = 6, stage 60 gives 11, and stage 61 wraps to 0.
        int stage, theme;
    } stages[] = {{1, 0}, {5, 0}, {6, 1}, {35, 6}, {60, 11}, {61, 0}, {62, 0}, {66, 1}};
    for (const Case& s : stages) {
        gm.SetSelectedStage(s.stage);
        gm.SetStateByIdx(1);
        test::Frames(*game, 1);
        EXPECT_EQ(gm.BGIdx(), s.theme);
        ExpectPainted(*game, c, s.theme, "stage " + std::to_string(s.stage));
    }
    // Endless: the first floor takes stage 500's theme, the later ones their floor's own.
    gm.SetSelectedStage(1);
    // Stage 500 gives 499 / 5 = 99 and 99 % 12 = 3. Neither the selected stage 1 (theme 0) nor the
    // current stage 9 (theme 1) would give 3, so the check cannot pass by mistake.
    gm.SetStateByIdx(0);
    gm.SetCurrStage(9);
    gm.OnPlayEndlessBtnClick();
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::READY; }, 60));
    ExpectPainted(*game, c, 3, "floor 1 (stage 500)");
    struct Floor {
        // Floors fit floor / 5 % 12, without the stages' minus one: floor 5 already has theme 1
        // where stage 5 still has theme 0, and floor 60 wraps to 0.
        int floor, theme;
    } floors[] = {{2, 0}, {3, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {59, 11}, {60, 0}};
    // The inner loop only moves forward, so the floors in the table have to be listed in rising
    // order.
    for (const Floor& f : floors) {
        while (gm.EndlessStage() < f.floor) gm.SetEndlessCircle();
        ExpectPainted(*game, c, f.theme, "floor " + std::to_string(f.floor));
    }
}

TEST(ThemeTest, ANewStagesSkyFadesInOverTheOldOneAndTheFirstPictureHasItsOwnAtOnce) {
    test::GameFixtureOptions o;
    o.render = true;
    auto game = test::MakeGame(o);
    test::Frames(*game, 1);
    SkyBackdrop& sky = *game->gm().scenery->sky;
    EXPECT_FALSE(sky.Fading());
    // Stage 5 is the last with theme 0 and stage 6 the first with theme 1, so the step between
    // them has to start a fade.
    test::StartStage(*game, 5);
    host::Renderer& r = *game->engine().renderer;
    // A point of open sky, clear of the interface and the clouds.
    auto skyAt = [&] {
        // Each sample renders one more frame before reading, so taking it also moves the fade on
        // by a frame.
        game->Frame(host::HEADLESS_FRAME_TIME, true);
        host::Image img = r.ReadPixels();
        const uint8_t* p = img.At(4, img.height * 45 / 100);
        return host::Color::Rgb8(p[0], p[1], p[2]);
    };
    host::Color day = skyAt();
    game->gm().SetSelectedStage(6);
    game->gm().SetStateByIdx(1);
    EXPECT_TRUE(sky.Fading());
    test::Frames(*game, 30);  // half a second into the fade
    host::Color between = skyAt();
    EXPECT_TRUE(sky.Fading());
    // With the frame the sample took, 30 + 1 + 50 = 81 frames have passed since the change, and
    // the fade must be over by then.
    test::Frames(*game, 50);
    EXPECT_FALSE(sky.Fading());
    host::Color breeze = skyAt();
    EXPECT_NE(day, breeze);
    EXPECT_NE(between, day);
    EXPECT_NE(between, breeze);
    // Between the two on every channel that changed.
    EXPECT_LE(std::min(day.g, breeze.g), between.g);
    // A channel may rise or fall from one sky to the other, so min and max order the two ends
    // first.
    EXPECT_LE(between.g, std::max(day.g, breeze.g));
    EXPECT_LE(std::min(day.r, breeze.r), between.r);
    EXPECT_LE(between.r, std::max(day.r, breeze.r));
}

}  // namespace
}  // namespace plimo
