// Tuning: every value is checked for its type and its range, and one that
// fails keeps its built-in value while the others still count. Numbers far out
// of range used to reach Box2D and abort the game in its assertions.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/PlayTuning.h"
#include "app/ScreenPalette.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Drawable.h"
#include "host/Particles.h"
#include "host/Physics.h"
#include "playfield/SoundManager.h"
#include "playfield/Frog.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using nlohmann::json;

// A file with every value inside its range but none at its built-in value, so
// a test can tell a value read from one kept.
json Midpoints() {
    json j = json::object();
    // A range of 5 to 20 gives 12.5 + 0.125 = 12.625. The extra eighth moves the value off a
    // midpoint that happens to be the built-in one. It stays in range as long as the range is at
    // least 0.25 wide, which a new field must respect.
    for (const TuningField& f : TUNING_FIELDS) j[f.group][f.key] = (f.lo + f.hi) / 2 + 0.125;
    return j;
}

TEST(PlayTuningTest, BuiltInAndShippedValuesLieInTheirRanges) {
    const PlayTuning built;
    host::LogCapture cap;
    const PlayTuning shipped = PlayTuning::Load(std::string(PLIMO_CONTENT_DIR) + "/tuning/play.json");
    // A refused value or unknown name would be logged, so an empty log shows that the shipped file
    // is accepted whole. The capture has to exist before Load runs.
    EXPECT_EQ(cap.Text(), "");
    for (const TuningField& f : TUNING_FIELDS) {
        SCOPED_TRACE(std::string(f.group) + "." + f.key);
        // Each table row carries a pointer to its member, so a field added to TUNING_FIELDS is
        // checked here without a new line of test code.
        EXPECT_GE(built.*f.member, f.lo);
        EXPECT_LE(built.*f.member, f.hi);
        EXPECT_GE(shipped.*f.member, f.lo);
        EXPECT_LE(shipped.*f.member, f.hi);
    }
    EXPECT_FLOAT_EQ(shipped.frogRadius, 0.55f);  // the file's, not the built-in 0.48
}

TEST(PlayTuningTest, AValueOfTheWrongTypeOrOutOfRangeKeepsItsBuiltInValueAlone) {
    const PlayTuning built;
    for (const TuningField& bad : TUNING_FIELDS) {
        const float span = bad.hi - bad.lo;
        // 1e300 is too large for a float, while 1e38 still fits in one and has to be caught by the
        // range. The next two lie just outside: for 5 to 20, about 4.849 and 20.151. The fixed
        // 0.001 keeps them outside even when the span is tiny. The rest are wrong types, including
        // a number written as a string.
        const json values[] = {1e300, -1e300, 1e38, bad.lo - span * 0.01f - 0.001f, bad.hi + span * 0.01f + 0.001f,
                               "3", true, nullptr, json::array({1}), json::object()};
        for (const json& v : values) {
            SCOPED_TRACE(std::string(bad.group) + "." + bad.key + " = " + v.dump());
            // A fresh document for each value, so exactly one field is bad at a time and any other
            // change in the result is a fault of the parser.
            json doc = Midpoints();
            doc[bad.group][bad.key] = v;
            host::LogCapture cap;
            PlayTuning t = PlayTuning::Parse(doc.dump(), "t.json");
            // Compared exactly, because the built-in value must be left untouched. The other
            // fields went through JSON text and are compared with a float's tolerance.
            EXPECT_EQ(t.*bad.member, built.*bad.member);
            EXPECT_TRUE(cap.Contains(std::string("Tuning: t.json: ") + bad.group + "." + bad.key + ": ")) << cap.Text();
            EXPECT_TRUE(cap.Contains("keeping")) << cap.Text();
            for (const TuningField& other : TUNING_FIELDS) {
                // The member pointer identifies the field, as the same key may occur in more than
                // one group.
                if (other.member != bad.member) {
                    EXPECT_FLOAT_EQ(t.*other.member, (other.lo + other.hi) / 2 + 0.125f) << other.group << "." << other.key;
                }
            }
        }
    }
}

TEST(PlayTuningTest, ADamagedDocumentGroupOrNameIsReportedAndTheRestCounts) {
    const PlayTuning built;
    struct Case {
        std::string text;
        const char* logged;
    } cases[] = {
        {"{\"frog\": {\"mass\": 2,", "Tuning: t.json: not valid JSON"},
        {"[1, 2]", "Tuning: t.json: must be a JSON object, not array"},
        {R"({"frog": 5, "camera": {"damping": 8}})", "Tuning: t.json: frog: must be an object"},
        {R"({"frogs": {"mass": 2}, "camera": {"damping": 8}})", "Tuning: t.json: frogs: unknown field"},
        {R"({"frog": {"weight": 2}, "camera": {"damping": 8}})", "Tuning: t.json: frog.weight: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::LogCapture cap;
        PlayTuning t = PlayTuning::Parse(c.text, "t.json");
        EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        // Holds for all rows: the mass of 2 stands either in a document that breaks off or under
        // the unknown group "frogs", and neither may reach the frog.
        EXPECT_EQ(t.frogMass, built.frogMass);
        // The row's own text tells what to expect: those with "damping" have a sound camera group
        // beside the damage, and it must still be read.
        if (c.text.find("damping") != std::string::npos) {
            EXPECT_EQ(t.cameraDamping, 8);
        }
    }
    host::LogCapture cap;
    PlayTuning::Load(::testing::TempDir() + "/no-such-play.json");
    EXPECT_TRUE(cap.Contains("no-such-play.json: cannot be read; using built-in values")) << cap.Text();
}

// The scene is built from the files, not from numbers in the code: a changed
// value shows in the game without a rebuild.
TEST(PlayTuningTest, TheScenesSizesColoursAndParticlesComeFromTheFiles) {
    // The edits go into a copy, so the shipped content stays as it is for the other tests.
    std::string dir = test::CopyContent("scene-tuning");
    json play = json::parse(std::ifstream(dir + "/tuning/play.json"));
    play["moon"]["triggerRadius"] = 2.25;
    play["music"]["volume"] = 0.5;
    play["course"]["firstSlotY"] = 25;
    play["goal"]["glowColor"] = "#102030";
    play["hazard"]["belowView"] = 2.5;
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // MakeGame reads it.
    std::ofstream(dir + "/tuning/play.json") << play.dump();
    json fx = json::parse(std::ifstream(dir + "/effects/effects.json"));
    // The entry is found by its name and not its position, so the effects file can be reordered
    // without breaking the test.
    for (json& e : fx["scene"])
        if (e["name"] == "Moon_Sparkles") e["burst"] = 3;
    std::ofstream(dir + "/effects/effects.json") << fx.dump();

    host::LogCapture cap;
    auto game = test::MakeGame({.contentDir = dir});
    // Looks only for tuning complaints: the edited values must all be accepted, while other
    // messages are allowed.
    EXPECT_EQ(cap.Text().find("Tuning:"), std::string::npos) << cap.Text();
    host::Scene& scene = *game->engine().scene;
    const host::Object* moon = scene.Find("Moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_FLOAT_EQ(moon->GetComponent<host::CircleCollider2D>()->radius, 2.25f);
    const host::Object* sparkles = moon->Find("Sparkles");
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(sparkles->GetComponent<host::ParticleSystem>()->settings.burst, 3);
    // The edit touched only the burst; that the effect still loops shows that the entry's other
    // fields were kept.
    EXPECT_TRUE(sparkles->GetComponent<host::ParticleSystem>()->settings.loop);
    EXPECT_FLOAT_EQ(game->sound().MusicSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(game->gm().Builder().Slots()[0]->Position().y, 25);
    // Only the first slot was moved in the file; the second follows it at the course's spacing, 25
    // + 70 = 95.
    EXPECT_FLOAT_EQ(game->gm().Builder().Slots()[1]->Position().y, 95);
    const host::Object* glow = scene.Find("GoalLine")->Find("Effect");
    EXPECT_EQ(glow->GetComponent<host::SpriteRenderer>()->color, host::Color::Rgb8(0x10, 0x20, 0x30));
    // orthographicSize is half the height of the view, so the line sits 2.5 units below the bottom
    // edge. With a size of 9.6 that is -12.1.
    EXPECT_FLOAT_EQ(scene.Find("DeadLine")->transform().localPosition.y,
                    -(game->engine().camera->orthographicSize + 2.5f));
}

TEST(ScreenPaletteTest, TheShippedFileNamesEveryColourAndAColourChangeReachesTheScreens) {
    const std::string shipped = std::string(PLIMO_CONTENT_DIR) + "/tuning/screens.json";
    {
        // The capture lives only in this block, so messages from the game started further down
        // cannot mix with the check of the shipped file.
        host::LogCapture cap;
        ScreenPalette::Load(shipped);
        EXPECT_EQ(cap.Text(), "");
        json j = json::parse(std::ifstream(shipped));
        for (const PaletteColor& c : PALETTE_COLORS) EXPECT_TRUE(j["colors"].contains(c.key)) << c.key;
    }
    std::string dir = test::CopyContent("palette");
    json j = json::parse(std::ifstream(dir + "/tuning/screens.json"));
    // The eight-digit form: the last pair is the alpha, and ff is opaque, so the result equals the
    // three-part colour compared below.
    j["colors"]["ink"] = "#102030ff";
    std::ofstream(dir + "/tuning/screens.json") << j.dump();
    auto game = test::MakeGame({.contentDir = dir});
    test::Frames(*game, 2);
    ASSERT_NE(game->gm().mainMenuStageText, nullptr);
    // Follows one colour all the way from the file to a text on the main menu, where "ink" is used
    // as the outline.
    EXPECT_EQ(game->gm().mainMenuStageText->outlineColor, host::Color::Rgb8(0x10, 0x20, 0x30));
}

TEST(ScreenPaletteTest, ABadColourKeepsItsBuiltInValueAndTheOthersStillCount) {
    const ScreenPalette built;
    struct Case {
        std::string text;
        const char* logged;
        bool badgeRead;  // "badge": "#010203" stands beside the damage
    } cases[] = {
        {R"({"colors": {"ink": 5, "badge": "#010203"}})", "Palette: p.json: colors.ink: must be a string, not number", true},
        {R"({"colors": {"ink": "navy", "badge": "#010203"}})", "colors.ink: \"navy\" is not a colour", true},
        {R"({"colors": {"ink": "#12345", "badge": "#010203"}})", "colors.ink: \"#12345\" is not a colour", true},
        {R"({"colors": {"inc": "#123456", "badge": "#010203"}})", "Palette: p.json: colors.inc: unknown field", true},
        {R"({"colours": {"ink": "#123456"}})", "Palette: p.json: colours: unknown field", false},
        {R"({"colors": ["#123456"]})", "Palette: p.json: colors: must be an object", false},
        {R"({"colors": {"ink": )", "Palette: p.json: not valid JSON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::LogCapture cap;
        ScreenPalette p = ScreenPalette::Parse(c.text, "p.json");
        EXPECT_TRUE(cap.Contains(c.logged)) << cap.Text();
        // No row gives a valid ink where it is looked for. Even the sound "#123456" stands under a
        // misspelt key, a misspelt group or in an array, so the built-in colour must remain each
        // time.
        EXPECT_EQ(p.ink, built.ink);
        // "#010203" reads as red 1, green 2, blue 3. Where the damage takes the whole group or
        // document with it, the badge falls back to its built-in colour as well.
        EXPECT_EQ(p.badge, c.badgeRead ? host::Color::Rgb8(1, 2, 3) : built.badge);
    }
    host::LogCapture cap;
    ScreenPalette::Load(::testing::TempDir() + "/no-such-screens.json");
    EXPECT_TRUE(cap.Contains("no-such-screens.json: cannot be read; using the built-in colours")) << cap.Text();
}

// The values a play-tester wrote: each used to abort the game in Box2D.
TEST(PlayTuningTest, AGameWithAbsurdTuningPlaysOnWithTheBuiltInValues) {
    std::string dir = test::CopyContent("absurd-tuning");
    {
        // Replaces the whole file, so fields not listed here are missing as well as the listed
        // ones being absurd. The block closes the stream before the game reads it.
        std::ofstream out(dir + "/tuning/play.json");
        out << R"({"frog": {"mass": 1e300, "radius": 1e300, "linearDrag": 1e300},
                   "camera": {"orthographicSize": 1e300, "damping": 1e300},
                   "walls": {"thickness": 1e38, "height": 1e38}})";
    }
    host::LogCapture cap;
    auto game = test::MakeGame({.contentDir = dir});
    EXPECT_TRUE(cap.Contains("camera.orthographicSize: 1e+300 is out of range 5..20; keeping 9.6")) << cap.Text();
    EXPECT_FLOAT_EQ(game->engine().camera->orthographicSize, 9.6f);
    ASSERT_NE(game->frog().object().GetComponent<host::CircleCollider2D>(), nullptr);
    // 0.48 is the built-in radius and not the shipped 0.55, since nothing of the shipped file is
    // left in this copy.
    EXPECT_FLOAT_EQ(game->frog().object().GetComponent<host::CircleCollider2D>()->radius, 0.48f);
    test::StartStage(*game, 2);
    test::Fling(*game, 200);
    // Lets the physics step with these values during a real flight; building the scene alone would
    // not show that the simulation holds.
    test::Frames(*game, 120);
    EXPECT_EQ(game->gm().playerState(), PlayerState::PLAYING);
    EXPECT_GT(game->frog().object().Position().y, 2);
}

}  // namespace
}  // namespace plimo
