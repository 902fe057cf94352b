// The object pool: copies built one a frame, Get taking the head and growing
// an empty pool, Free finding the pool by the parent folder's name, and pooled
// effects handing themselves back when they have played out.

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/Particles.h"
#include "playfield/Effects.h"
#include "playfield/ObjectPoolManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

struct Marker : host::Cloneable<Marker> {};

struct PoolTest : ::testing::Test {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    std::vector<std::unique_ptr<host::Object>> templates;
    ObjectPoolManager* pool = nullptr;
    void Make(std::vector<std::string> names, std::vector<int> amounts) {
        for (auto& n : names) {
            templates.push_back(host::Object::Template(n));
            templates.back()->AddComponent<Marker>();
        }
        pool = &e->scene->Create("Pools").AddComponent<ObjectPoolManager>();
        for (auto& t : templates) pool->poolList.push_back(t.get());
        pool->poolAmount = amounts;
        e->scene->FinishLoading();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(1.0 / 60, false);
    }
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
    pool->Free(second);
    pool->Free(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool->Get("Puff"), second);  // hand-back order
    EXPECT_EQ(pool->Get("Puff"), first);
    EXPECT_EQ(pool->Get("Nope"), nullptr);
}

TEST_F(PoolTest, FreeOfAnObjectOutsideItsFolderLeavesItAlone) {
    Make({"Trail"}, {1});
    Frames(2);
    host::Object* t = pool->Get("Trail");
    host::Object& frog = e->scene->Create("Frog");
    t->SetParent(&frog);  // attached elsewhere, as a special trail is
    pool->Free(t);
    EXPECT_TRUE(t->ActiveSelf());
    EXPECT_EQ(t->Parent(), &frog);
    EXPECT_EQ(Idle("Trail"), 0u);
    t->SetParent(pool->Pool("Trail")->folder);
    pool->Free(t);
    EXPECT_EQ(Idle("Trail"), 1u);
}

TEST_F(PoolTest, APlayedOutEffectReturnsToItsPool) {
    templates.push_back(host::Object::Template("Effect_Bounce"));
    auto& ps = templates.back()->AddComponent<host::ParticleSystem>();
    ps.settings.burst = 6;
    ps.settings.lifetime = {0.2f, 0.3f};
    templates.back()->AddComponent<ParticleEnd>();
    pool = &e->scene->Create("Pools").AddComponent<ObjectPoolManager>();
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
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(Idle("Effect_Bounce"), 1u);
}

TEST(EffectsTest, ShippedEffectsLoadAndBadOnesNameTheField) {
    auto fx = LoadEffects(std::string(PLIMO_CONTENT_DIR) + "/effects/effects.json", nullptr, 50, 0);
    std::vector<std::string> names;
    for (auto& t : fx.templates) names.push_back(t->name);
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
        EXPECT_FALSE(ParseParticleSettings(c.json, "fx.json", n, s, tex, amounts, err)) << c.json;
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace plimo
