// The special trails in content/effects/effects.json: the shipped ones load,
// one for every special skin, as looping ribbons and particles behind the
// frog; a bad entry is refused naming its field, and costs only the trails.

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

const std::string kShipped = std::string(PLIMO_CONTENT_DIR) + "/effects/effects.json";

TEST(TrailLooksTest, EverySpecialSkinHasAShippedTrailDrawnBehindTheFrog) {
    auto game = test::MakeGame();
    test::Frames(*game, 10);
    const Frog& frog = game->frog();
    ASSERT_EQ(frog.SPECIAL_TRAIL_NAMES.size(), static_cast<size_t>(GameManager::SKIN_MAX_COUNT - Frog::SPECIAL_SKIN_IDX));
    for (const std::string& key : frog.SPECIAL_TRAIL_NAMES) EXPECT_TRUE(game->pool().HasPool(key)) << key;

    const int trailLayer = 9;
    auto fx = LoadEffects(kShipped, nullptr, 50, 15, trailLayer);
    EXPECT_EQ(fx.templates.size(), 4u);  // the puffs are all there too
    ASSERT_EQ(fx.trails.size(), frog.SPECIAL_TRAIL_NAMES.size());
    for (size_t i = 0; i < fx.trails.size(); ++i) {
        const host::Object& t = *fx.trails[i];
        EXPECT_EQ(t.name, frog.SPECIAL_TRAIL_NAMES[i]);
        EXPECT_EQ(fx.trailAmounts[i], 1) << t.name;
        std::vector<host::TrailRenderer*> ribbons;
        std::vector<host::ParticleSystem*> systems;
        t.GetComponentsInChildren(ribbons, true);
        t.GetComponentsInChildren(systems, true);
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

TEST(TrailLooksTest, ABadTrailIsRefusedNamingItsField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"trails": {}})", "fx.json: trails: a list"},
        {R"({"trails": [{"ribbons": [{"colors": ["#fff"]}]}]})", "trails[0].name"},
        {R"({"trails": [{"name": "T"}]})", "trails[0].: a trail needs"},
        {R"({"trails": [{"name": "T", "amount": 0, "ribbons": [{"colors": ["#ffffff"]}]}]})", "trails[0].amount"},
        {R"({"trails": [{"name": "T", "ribbons": [{"time": 0.3}]}]})", "trails[0].ribbons[0].colors"},
        {R"({"trails": [{"name": "T", "ribbons": [{"colors": ["#ffffff", "blue"]}]}]})", "ribbons[0].colors[1]"},
        {R"({"trails": [{"name": "T", "ribbons": [{"colors": ["#ffffff"], "startWidth": 40}]}]})", "ribbons[0].startWidth"},
        {R"({"trails": [{"name": "T", "ribbons": [{"colors": ["#ffffff"], "softEdges": "yes"}]}]})", "ribbons[0].softEdges"},
        {R"({"trails": [{"name": "T", "particles": [{"lifetime": [0.5, 1]}]}]})", "particles[0].rateOverDistance"},
        {R"({"trails": [{"name": "T", "particles": [{"rate": 5, "palette": ["#ffffff", 3]}]}]})", "particles[0].palette[1]"},
        {R"({"trails": [{"name": "T", "particles": [{"rate": 5, "texture": "heart"}]}]})", "particles[0].texture"},
        {R"({"trails": [{"name": "T", "particles": [{"rate": 5, "loop": "always"}]}]})", "particles[0].loop"},
        {R"({"trails": [{"name": "T", "particles": [{"rateOverDistance": 5, "twinkle": 2}]}]})", "particles[0].twinkle"},
        {R"({"trails": [{"name": "T", "ribbons": [{"colors": ["#ffffff"]}]}, {"name": "T", "particles": [{"rate": 1}]}]})",
         "trails[1].name: 'T' is given twice"},
    };
    for (auto& c : cases) {
        std::vector<TrailLook> looks;
        std::string err;
        EXPECT_FALSE(ParseTrailLooks(c.json, "fx.json", looks, err)) << c.json;
        EXPECT_NE(err.find(c.field), std::string::npos) << c.json << "\n" << err;
    }
    std::vector<TrailLook> looks;
    std::string err;
    ASSERT_TRUE(ParseTrailLooks(R"({"effects": []})", "fx.json", looks, err)) << "no trails is no fault: " << err;
    EXPECT_TRUE(looks.empty());
}

TEST(TrailLooksTest, ABadListCostsOnlyItsOwnKind) {
    fs::path dir = fs::temp_directory_path() / ("plimo-trails-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string puff = R"({"name": "Effect_Bounce", "burst": 4})";
    const std::string trail = R"({"name": "Trail_T", "ribbons": [{"colors": ["#ffffff", "#ffffff00"]}]})";
    struct Case {
        const char* what;
        std::string json;
        size_t puffs, trails;
        const char* logged;
    } cases[] = {
        {"both good", "{\"effects\": [" + puff + "], \"trails\": [" + trail + "]}", 1, 1, ""},
        {"a bad trail", "{\"effects\": [" + puff + "], \"trails\": [{\"name\": \"Trail_T\"}]}", 1, 0, "trails[0]"},
        {"a bad puff", "{\"effects\": [{\"burst\": 1}], \"trails\": [" + trail + "]}", 0, 1, "effects[0].name"},
    };
    for (const Case& c : cases) {
        fs::path file = dir / "effects.json";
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
