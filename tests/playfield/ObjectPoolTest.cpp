// The object pool: copies built one a frame, Get taking the head and growing
// an empty pool, Free finding the pool by the parent folder's name, and pooled
// effects handing themselves back when they have played out.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "playfield/Effects.h"
#include "playfield/ObjectPoolManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Drives the pool manager frame by frame and feeds hand-written JSON to the effects loader. The
// pool tests share a fixture that owns the engine and the templates: a test fills the manager's
// lists, finishes loading the scene, then steps frames, since copies appear only as frames run.
// Idle counts are read straight from each pool's list, so a test sees what Get and Free did to it.
// The effects tests need no engine and check which names survive loading and which field the
// message blames. This tag component carries no data and only shows that a copy kept its
// template's components.
struct Marker : host::Cloneable<Marker> {};

struct PoolTest : ::testing::Test {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    std::vector<std::unique_ptr<host::Object>> templates;
    ObjectPoolManager* pool = nullptr;
    // Names and amounts pair up by index, and amounts may be the shorter list. Both go in before
    // FinishLoading and the first frame, because the manager works through them as soon as frames
    // run.
    void Make(std::vector<std::string> names, std::vector<int> amounts) {
        for (auto& n : names) {
            templates.push_back(host::Object::Template(n));
            templates.back()->AddComponent<Marker>();
        }
        // The scene's object owns the manager, so the fixture keeps only a plain pointer, valid as
        // long as the engine's scene.
        pool = &e->scene->Create("Pools").AddComponent<ObjectPoolManager>();
        e->ctx.slots.Put<ObjectPoolManager>(pool);  // as the composition root hands it in
        for (auto& t : templates) pool->poolList.push_back(t.get());
        pool->poolAmount = amounts;
        e->scene->FinishLoading();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(1.0 / 60, false);
    }
    // Gives 0 both for a pool that does not exist and for one with no idle copies, so tests that
    // care about the difference ask HasPool as well.
    size_t Idle(const std::string& name) {
        auto* p = pool->Pool(name);
        return p ? p->unusedList.size() : 0;
    }
};

TEST_F(PoolTest, PoolsFillOneCopyAFrameInOrderWithDefaultsForShortOrZeroAmounts) {
    Make({"A", "B", "C"}, {2, 0});  // B's 0 and C's missing entry both mean 4
    EXPECT_EQ(pool->Get("A"), nullptr);  // nothing before the manager's first frame
    // The first copy is made at once, then one at the end of each frame;
    // a pool's turn comes one frame after the last copy of the one before.
    Frames(1);
    EXPECT_EQ(Idle("A"), 2u);
    EXPECT_FALSE(pool->HasPool("B"));
    Frames(1);
    EXPECT_TRUE(pool->HasPool("B"));  // registered when its turn comes, before its copies
    EXPECT_EQ(Idle("B"), 1u);
    // B got its first copy in frame 2, so frames 3 to 5 bring it to the default of 4. C has to
    // wait for frame 6 and is full after frame 9.
    Frames(3);
    EXPECT_EQ(Idle("B"), 4u);
    EXPECT_FALSE(pool->HasPool("C"));
    Frames(1);
    EXPECT_EQ(Idle("C"), 1u);
    Frames(3);
    EXPECT_EQ(Idle("C"), 4u);
    for (auto* o : pool->Pool("C")->unusedList) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->Parent(), pool->Pool("C")->folder);
        EXPECT_EQ(o->Parent()->name, "C");
    }
}

TEST_F(PoolTest, GetTakesTheHeadThenGrowsAndFreeAppends) {
    Make({"Puff"}, {1});
    // More frames than one copy needs, so the count of 1 below also shows that a full pool stops
    // building.
    Frames(3);
    ASSERT_EQ(Idle("Puff"), 1u);
    host::Object* first = pool->Get("Puff");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    host::Object* second = pool->Get("Puff");  // none idle: a new copy
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Parent(), pool->Pool("Puff")->folder);
    EXPECT_NE(second->GetComponent<Marker>(), nullptr);
    // Handed back in the opposite order to how they were taken, so that a list working last in,
    // first out would return first here and fail.
    pool->Free(second);
    pool->Free(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool->Get("Puff"), second);  // hand-back order
    EXPECT_EQ(pool->Get("Puff"), first);
    // An unknown key gives null; growing applies only to pools that exist.
    EXPECT_EQ(pool->Get("Nope"), nullptr);
}

TEST_F(PoolTest, FreeOfAnObjectOutsideItsFolderLeavesItAlone) {
    Make({"Trail"}, {1});
    Frames(2);
    host::Object* t = pool->Get("Trail");
    host::Object& frog = e->scene->Create("Frog");
    t->SetParent(&frog);  // attached elsewhere, as a special trail is
    // The parent is now named Frog, and no pool has that name, so Free finds nowhere to put the
    // object.
    pool->Free(t);
    EXPECT_TRUE(t->ActiveSelf());
    EXPECT_EQ(t->Parent(), &frog);
    EXPECT_EQ(Idle("Trail"), 0u);
    // Back under its folder, the same object is accepted, so whoever attaches a pooled object
    // elsewhere must restore its parent before freeing it.
    t->SetParent(pool->Pool("Trail")->folder);
    pool->Free(t);
    EXPECT_EQ(Idle("Trail"), 1u);
}

TEST_F(PoolTest, APlayedOutEffectReturnsToItsPool) {
    templates.push_back(host::Object::Template("Effect_Bounce"));
    auto& ps = templates.back()->AddComponent<host::ParticleSystem>();
    ps.settings.burst = 6;
    // The longest life is 0.3 seconds, or 18 frames, which leaves a margin within the 30 frames
    // run below.
    ps.settings.lifetime = {0.2f, 0.3f};
    templates.back()->AddComponent<ParticleEnd>();
    pool = &e->scene->Create("Pools").AddComponent<ObjectPoolManager>();
    e->ctx.slots.Put<ObjectPoolManager>(pool);  // where the played-out effect finds it
    pool->poolList = {templates[0].get()};
    pool->poolAmount = {1};
    e->scene->FinishLoading();
    Frames(2);
    host::Object* fx = pool->Get("Effect_Bounce");
    ASSERT_NE(fx, nullptr);
    fx->SetPosition({3, 4, 0});
    Frames(1);
    auto* sys = fx->GetComponent<host::ParticleSystem>();
    EXPECT_EQ(sys->ParticleCount(), 6u);
    Frames(30);  // half a second: every particle has died
    // The test never calls Free, so both the switching off and the idle entry come from the effect
    // itself.
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(Idle("Effect_Bounce"), 1u);
}

TEST(EffectsTest, ShippedEffectsLoadAndBadOnesNameTheField) {
    auto fx = LoadEffects(std::string(PLIMO_CONTENT_DIR) + "/effects/effects.json", nullptr, 50, 0);
    std::vector<std::string> names;
    for (auto& t : fx.templates) names.push_back(t->name);
    // Compared in order, so adding, renaming or moving a shipped effect means changing this list
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"Effect_Bounce", "Frog_Fart_Effect", "Effect_Getcoin", "Jump_Particle"}));
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {"{}", "fx.json: effects:"},
        {R"({"effects": [{"burst": 3}]})", "effects[0].name"},
        {R"({"effects": [{"name": "a", "lifetime": [0.5, 0.1]}]})", "effects[0].lifetime"},
        {R"({"effects": [{"name": "a", "shape": "blob"}]})", "effects[0].shape"},
        {R"({"effects": [{"name": "a", "colorEnd": "red"}]})", "effects[0].colorEnd"},
        {R"({"effects": [{"name": "a", "burst": 1e9}]})", "effects[0].burst"},
    };
    for (auto& c : cases) {
        std::vector<std::string> n, tex;
        std::vector<host::ParticleSettings> s;
        std::vector<int> amounts;
        std::string err;
        ParseParticleSettings(c.json, "fx.json", n, s, tex, amounts, err);
        EXPECT_TRUE(n.empty()) << c.json;
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
    }
}

// Every field of an effect given the types it must not have: that effect is
// left out naming the field, the next one still loads, nothing is thrown
// ("loop": "yes" used to throw out of the loader and cost every effect).
TEST(EffectsTest, AnEffectWithAFieldOfTheWrongTypeIsLeftOutAndTheOthersKept) {
    using nlohmann::json;
    // The first effect sets every field to a valid value, so the one replaced below is the only
    // possible cause of a refusal. The second shows that a name alone is enough.
    const json base = json::parse(R"({"effects": [
        {"name": "a", "amount": 3, "texture": "star", "burst": 10, "rate": 5, "duration": 0.1, "loop": false,
         "shape": "cone", "radius": 0.2, "direction": 90, "spread": 40, "lifetime": [0.2, 0.4], "speed": [1, 2],
         "size": [0.2, 0.3], "sizeEnd": 0.5, "sizeBloom": 0.3, "spin": [-90, 90], "colorStart": "#ffffffff",
         "colorEnd": "#ffffff00", "gravity": 2, "drag": 3, "align": true},
        {"name": "b"}]})");
    enum Type { NUMBER, WHOLE, BOOL, STRING, PAIR };
    // 1e300 is valid JSON and fits a double, but lies far beyond a float's largest value of about
    // 3.4e38.
    const std::vector<json> numbers = {"yes", "3", true, nullptr, json::array(), {3}, json::object(), 1e300, -1e300};
    std::map<Type, std::vector<json>> wrong = {
        {NUMBER, numbers},
        {WHOLE, numbers},
        {BOOL, {"yes", "true", 2.0, 1, nullptr, json::array(), json::object()}},
        {STRING, {2.0, 7, true, nullptr, json::array(), {"star"}, json::object(), ""}},
        {PAIR, {"yes", 2.0, true, nullptr, json::object(), json::array(), {1}, {1, 2, 3}, {"1", 2}, {1, nullptr},
                {1e300, 1}}},
    };
    // A fraction is fine for a plain number and wrong only for a count, so it joins this list
    // alone.
    wrong[WHOLE].push_back(2.5);
    const std::pair<const char*, Type> fields[] = {
        {"name", STRING},      {"amount", WHOLE},    {"texture", STRING},    {"burst", WHOLE},
        {"rate", NUMBER},      {"duration", NUMBER}, {"loop", BOOL},         {"shape", STRING},
        {"radius", NUMBER},    {"direction", NUMBER}, {"spread", NUMBER},    {"lifetime", PAIR},
        {"speed", PAIR},       {"size", PAIR},       {"sizeEnd", NUMBER},    {"sizeBloom", NUMBER},
        {"spin", PAIR},        {"colorStart", STRING}, {"colorEnd", STRING}, {"gravity", NUMBER},
        {"drag", NUMBER},      {"align", BOOL},
    };
    for (auto [field, type] : fields) {
        for (const json& value : wrong.at(type)) {
            SCOPED_TRACE(std::string(field) + " = " + value.dump());
            // A fresh copy each time, so that an earlier wrong value cannot carry over.
            json doc = base;
            doc["effects"][0][field] = value;
            std::vector<std::string> n, tex;
            std::vector<host::ParticleSettings> s;
            std::vector<int> amounts;
            std::string err;
            // An uncaught exception would end the test at the first bad value; caught here, it is
            // recorded and the remaining combinations still run.
            try {
                // True although an effect is dropped: the result tells whether the list could be
                // used, not whether every entry was good.
                EXPECT_TRUE(ParseParticleSettings(doc.dump(), "fx.json", n, s, tex, amounts, err));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw " << e.what();
                continue;
            }
            EXPECT_EQ(n, std::vector<std::string>{"b"});
            // rfind with position 0 matches only at the start, so the message must open with the
            // file and field.
            EXPECT_EQ(err.rfind(std::string("fx.json: effects[0].") + field, 0), 0u) << err;
        }
    }
    for (const json& list : {json("yes"), json(3), json::object(), json(nullptr)}) {
        std::vector<std::string> n, tex;
        std::vector<host::ParticleSettings> s;
        std::vector<int> amounts;
        std::string err;
        // The inner braces hold a string and a value, which the JSON library turns into an object
        // with the single key effects.
        EXPECT_FALSE(ParseParticleSettings(json{{"effects", list}}.dump(), "fx.json", n, s, tex, amounts, err));
        EXPECT_EQ(err.rfind("fx.json: effects: must be a list", 0), 0u) << err;
    }
}

TEST(EffectsTest, ARunawayEffectOrARepeatedKeyIsLeftOutWithALogLine) {
    std::string path = (test::Scratch("runaway-effects") / "effects.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadEffects opens it.
    std::ofstream(path) << R"({"effects": [
        {"name": "Effect_Bounce", "rate": 1000, "lifetime": [1, 10], "loop": true},
        {"name": "Effect_Getcoin"},
        {"name": "Effect_Getcoin", "burst": 3},
        {"name": "Jump_Particle", "size": [0.5, 5], "sizeBloom": 3}]})";
    // Has to exist before the load, or the lines checked below would not be captured.
    host::LogCapture cap;
    auto fx = LoadEffects(path, nullptr, 50, 0);
    std::vector<std::string> names;
    for (auto& t : fx.templates) names.push_back(t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Effect_Getcoin", "Jump_Particle"}));
    // The estimate uses the longest lifetime: 1000 times 10 gives 10000 of the 10010 reported,
    // where the shortest would give only 1000.
    EXPECT_TRUE(cap.Contains("effects[0]: keeps about 10010 particles alive, more than 1000")) << cap.Text();
    // The index counts positions in the file, so it stays 2 even though effects[0] was dropped.
    // The first holder of the key is kept.
    EXPECT_TRUE(cap.Contains("effects[2].name: 'Effect_Getcoin' is already an effect's pool key; that effect is left out"))
        << cap.Text();
}

}  // namespace
}  // namespace plimo
