// The special trails in content/effects/effects.json: the shipped ones load,
// one for every special skin, as looping ribbons and particles behind the
// frog; a bad trail is left out naming its field, and costs only itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "playfield/Effects.h"
#include "playfield/Frog.h"
#include "playfield/ObjectPoolManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Checks the trails of the effects file in two ways: the shipped file against the frog's list of
// special trail names, and small made-up documents against the parser. ParseTrailLooks is called
// directly to see which trail is dropped and what the error says. LoadEffects is called on whole
// files to see the templates and trails that come out. The last test shows that an error in one of
// the file's two lists leaves the other list's entries loaded.
const std::string kShipped = std::string(PLIMO_CONTENT_DIR) + "/effects/effects.json";

TEST(TrailLooksTest, EverySpecialSkinHasAShippedTrailDrawnBehindTheFrog) {
    auto game = test::MakeGame();
    test::Frames(*game, 10);
    const Frog& frog = game->frog();
    // There must be one name for each skin index from SPECIAL_SKIN_IDX up to SKIN_MAX_COUNT.
    // Adding a skin without a trail name breaks this count before anything is looked up.
    ASSERT_EQ(frog.SPECIAL_TRAIL_NAMES.size(), static_cast<size_t>(GameManager::SKIN_MAX_COUNT - Frog::SPECIAL_SKIN_IDX));
    for (const std::string& key : frog.SPECIAL_TRAIL_NAMES) EXPECT_TRUE(game->pool().HasPool(key)) << key;

    const int trailLayer = 9;
    // Loads the file a second time, apart from the game, so the templates themselves can be
    // examined. The layer given here must come back on each ribbon and particle system.
    auto fx = LoadEffects(kShipped, nullptr, 50, 15, trailLayer);
    EXPECT_EQ(fx.templates.size(), 4u);  // the puffs are all there too
    ASSERT_EQ(fx.trails.size(), frog.SPECIAL_TRAIL_NAMES.size());
    for (size_t i = 0; i < fx.trails.size(); ++i) {
        const host::Object& t = *fx.trails[i];
        // Trails have to stand in the file in the same order as the frog's names, since both lists
        // are read with one index.
        EXPECT_EQ(t.name, frog.SPECIAL_TRAIL_NAMES[i]);
        EXPECT_EQ(fx.trailAmounts[i], 1) << t.name;
        std::vector<host::TrailRenderer*> ribbons;
        std::vector<host::ParticleSystem*> systems;
        t.GetComponentsInChildren(ribbons, true);
        t.GetComponentsInChildren(systems, true);
        // A trail may consist of ribbons alone or particles alone; only one with neither fails.
        EXPECT_FALSE(ribbons.empty() && systems.empty()) << t.name;
        for (auto* r : ribbons) {
            EXPECT_EQ(r->layer, trailLayer) << t.name;
            EXPECT_FALSE(r->colors.empty()) << t.name;
        }
        for (auto* ps : systems) {
            EXPECT_EQ(ps->layer, trailLayer) << t.name;
            EXPECT_TRUE(ps->settings.loop) << t.name << ": a worn trail never runs out";
            EXPECT_EQ(ps->object().GetComponent<ParticleEnd>(), nullptr) << t.name << ": the frog hands it back";
        }
    }
}

TEST(TrailLooksTest, ABadTrailIsLeftOutNamingItsFieldAndTheOthersKept) {
    // Each bad trail comes before a good one, which must still load.
    const std::string good = R"({"name": "Good", "ribbons": [{"colors": ["#ffffff"]}]})";
    // The field text is searched for inside the error, so it may be just the end of the path. A
    // particle entry with neither rate nor rateOverDistance is reported under rateOverDistance,
    // which is why the other particle cases give a rate first.
    struct Case {
        const char* trail;
        const char* field;
    } cases[] = {
        {R"({"ribbons": [{"colors": ["#fff"]}]})", "fx.json: trails[0].name"},
        {R"({"name": "T"})", "fx.json: trails[0]: a trail needs"},
        {R"({"name": "T", "amount": 0, "ribbons": [{"colors": ["#ffffff"]}]})", "trails[0].amount"},
        {R"({"name": "T", "ribbons": [{"time": 0.3}]})", "trails[0].ribbons[0].colors"},
        {R"({"name": "T", "ribbons": [{"colors": ["#ffffff", "blue"]}]})", "ribbons[0].colors[1]"},
        {R"({"name": "T", "ribbons": [{"colors": ["#ffffff"], "startWidth": 40}]})", "ribbons[0].startWidth"},
        {R"({"name": "T", "ribbons": [{"colors": ["#ffffff"], "softEdges": "yes"}]})", "ribbons[0].softEdges"},
        {R"({"name": "T", "ribbons": [{"colors": ["#ffffff"], "glow": 1}]})", "ribbons[0].glow: unknown field"},
        {R"({"name": "T", "particles": [{"lifetime": [0.5, 1]}]})", "particles[0].rateOverDistance"},
        {R"({"name": "T", "particles": [{"rate": 5, "palette": ["#ffffff", 3]}]})", "particles[0].palette[1]"},
        {R"({"name": "T", "particles": [{"rate": 5, "texture": "heart"}]})", "particles[0].texture"},
        {R"({"name": "T", "particles": [{"rate": 5, "loop": "always"}]})", "particles[0].loop"},
        {R"({"name": "T", "particles": [{"rateOverDistance": 5, "twinkle": 2}]})", "particles[0].twinkle"},
        {R"({"name": "Good", "particles": [{"rate": 1}]})", "trails[1].name: 'Good' is given twice"},
    };
    for (auto& c : cases) {
        std::string doc = std::string(R"({"trails": [)") + c.trail + ", " + good + "]}";
        // A repeated name is the later one's fault: that case lists the good trail first.
        if (std::string(c.field).find("twice") != std::string::npos) doc = R"({"trails": [)" + good + ", " + c.trail + "]}";
        std::vector<TrailLook> looks;
        std::string err;
        // The result is true although a trail was dropped: it speaks for the list as a whole,
        // while err carries the reason for the single trail.
        EXPECT_TRUE(ParseTrailLooks(doc, "fx.json", looks, err)) << doc;
        ASSERT_EQ(looks.size(), 1u) << doc;
        // In the repeated-name case both trails are called Good, so this line cannot tell them
        // apart there; the index in trails[1].name shows it was the later one that was refused.
        EXPECT_EQ(looks[0].name, "Good") << doc;
        EXPECT_NE(err.find(c.field), std::string::npos) << doc << "\n" << err;
    }
    // A list that is not one costs every trail.
    std::vector<TrailLook> looks;
    std::string err;
    // An object where the list should be makes the call itself fail, unlike a bad entry inside a
    // proper list.
    EXPECT_FALSE(ParseTrailLooks(R"({"trails": {}})", "fx.json", looks, err));
    EXPECT_NE(err.find("fx.json: trails: must be a list"), std::string::npos) << err;
    // Emptied so that the last check shows what the next call alone puts in.
    looks.clear();
    ASSERT_TRUE(ParseTrailLooks(R"({"effects": []})", "fx.json", looks, err)) << "no trails is no fault: " << err;
    EXPECT_TRUE(looks.empty());
}

TEST(TrailLooksTest, ABadListCostsOnlyItsOwnKind) {
    // The process id keeps two test runs on one machine out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("plimo-trails-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string puff = R"({"name": "Effect_Bounce", "burst": 4})";
    // The second colour has eight digits, so colours with an alpha part have to parse too.
    const std::string trail = R"({"name": "Trail_T", "ribbons": [{"colors": ["#ffffff", "#ffffff00"]}]})";
    struct Case {
        const char* what;
        std::string json;
        // How many entries of each list must survive. An empty logged text means the log is not
        // examined for that case.
        size_t puffs, trails;
        const char* logged;
    } cases[] = {
        {"both good", "{\"effects\": [" + puff + "], \"trails\": [" + trail + "]}", 1, 1, ""},
        {"a bad trail", "{\"effects\": [" + puff + "], \"trails\": [{\"name\": \"Trail_T\"}]}", 1, 0, "trails[0]"},
        {"a bad puff", "{\"effects\": [{\"burst\": 1}], \"trails\": [" + trail + "]}", 0, 1, "effects[0].name"},
    };
    for (const Case& c : cases) {
        fs::path file = dir / "effects.json";
        // Opening the stream again replaces the previous case's file, and the unnamed stream
        // closes it before LoadEffects reads it.
        std::ofstream(file) << c.json;
        host::LogCapture log;
        auto fx = LoadEffects(file.string(), nullptr, 50, 15, 9);
        EXPECT_EQ(fx.templates.size(), c.puffs) << c.what;
        EXPECT_EQ(fx.trails.size(), c.trails) << c.what;
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace plimo
