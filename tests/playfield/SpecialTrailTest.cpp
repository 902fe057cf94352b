// The special skins' trails: which trail a skin wears as a run is set up,
// re-wearing the same one, handing each back to its own pool, the menu
// taking it off, and a pool that is not there.

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "playfield/Frog.h"
#include "playfield/ObjectPoolManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

struct SpecialTrailTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    Frog& frog = game->frog();
    ObjectPoolManager& pool = game->pool();

    void SetUp() override {
        Frames(*game, 30);  // every pool built
        gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 2);
    }
    size_t Idle(const std::string& key) const {
        const ObjectPool* p = pool.Pool(key);
        return p ? p->unusedList.size() : 0;
    }
    // Every idle copy of every special trail is a copy of its own pool's
    // template, inactive, under its own pool's folder.
    void ExpectPoolsInOrder(const std::string& when) const {
        for (const std::string& key : frog.SPECIAL_TRAIL_NAMES) {
            const ObjectPool* p = pool.Pool(key);
            ASSERT_NE(p, nullptr) << key;
            for (host::Object* o : p->unusedList) {
                EXPECT_EQ(o->name, key) << when;
                EXPECT_EQ(o->Parent(), p->folder) << when << ": " << o->name;
                EXPECT_FALSE(o->ActiveSelf()) << when << ": " << o->name;
            }
        }
    }
    // Leaves points in every ribbon of the worn trail, as a flight would.
    void Fly() {
        frog.trail->object().SetActive(true);
        for (int i = 0; i < 6; ++i) {
            frog.object().SetPosition({0.3f * i, 2.0f + 0.5f * i, 0});
            Frames(*game, 1);
        }
    }
    std::vector<host::TrailRenderer*> Ribbons(host::Object* t) const {
        std::vector<host::TrailRenderer*> out;
        if (t) t->GetComponentsInChildren(out, true);
        return out;
    }
};

TEST_F(SpecialTrailTest, EachSkinWearsItsTrailAndHandsTheLastOneBackToItsOwnPool) {
    ASSERT_EQ(frog.SPECIAL_TRAIL_NAMES.size(), 6u);
    // Two idle Star trails: wearing Star again must keep the one worn, where
    // handing it back and taking one would bring the other.
    host::Object* a = pool.Get("Trail_Stardust");
    host::Object* b = pool.Get("Trail_Stardust");
    pool.Free(a);
    pool.Free(b);
    struct Step {
        const char* what;
        int skin;               // worn as the run is set up; -1: back to the main menu
        const char* special;    // the trail attached afterwards ("" none)
        bool plainEmits;
        int prev;
        std::vector<std::pair<const char*, size_t>> idle;  // pool key, idle copies
    } steps[] = {
        {"classic frog", 0, "", true, -1, {{"Trail_Stardust", 2}, {"Trail_Comet", 1}}},
        {"Star", 22, "Trail_Stardust", false, 0, {{"Trail_Stardust", 1}, {"Trail_Comet", 1}}},
        {"Star again", 22, "Trail_Stardust", false, 0, {{"Trail_Stardust", 1}, {"Trail_Comet", 1}}},
        {"Comet", 23, "Trail_Comet", false, 1, {{"Trail_Stardust", 2}, {"Trail_Comet", 0}}},
        {"back to a plain skin", 5, "", true, -1, {{"Trail_Stardust", 2}, {"Trail_Comet", 1}}},
        {"Galaxy", 24, "Trail_Nebula", false, 2, {{"Trail_Nebula", 0}}},
        {"the main menu", -1, "", false, -1, {{"Trail_Nebula", 1}, {"Trail_Stardust", 2}, {"Trail_Comet", 1}}},
        {"Sun King in a new run", 27, "Trail_Sunfire", false, 5, {{"Trail_Sunfire", 0}, {"Trail_Nebula", 1}}},
    };
    host::Object* before = nullptr;
    for (const Step& s : steps) {
        Fly();
        std::vector<host::TrailRenderer*> wornRibbons = Ribbons(frog.SpecialTrail());
        if (s.skin < 0) {
            gm.SetStateByIdx(static_cast<int>(PlayerState::DEFAULT));
        } else {
            if (gm.playerState() != PlayerState::READY) gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
            frog.SetFrogSkin(s.skin);
        }
        host::Object* t = frog.SpecialTrail();
        EXPECT_EQ(t ? t->name : std::string(), s.special) << s.what;
        EXPECT_EQ(frog.trail->emitting, s.plainEmits) << s.what;
        EXPECT_EQ(frog.trail->PointCount(), 0u) << s.what;  // every change starts a clean trail
        EXPECT_FALSE(frog.trail->object().ActiveSelf()) << s.what;  // shown again at the launch
        EXPECT_EQ(frog.PrevSpecialTrailIdx(), s.prev) << s.what;
        for (auto [key, n] : s.idle) EXPECT_EQ(Idle(key), n) << s.what << ": " << key;
        if (t) {
            EXPECT_EQ(t->Parent(), &frog.trail->object()) << s.what;
            EXPECT_EQ(t->transform().localPosition, host::Vec3{}) << s.what;
            EXPECT_TRUE(t->ActiveSelf()) << s.what;
        }
        if (std::string(s.what) == "Star again") {
            EXPECT_EQ(t, before) << "the same trail stays";
            ASSERT_FALSE(wornRibbons.empty());
            for (host::TrailRenderer* r : wornRibbons) EXPECT_EQ(r->PointCount(), 0u) << "and is wiped";
        }
        ExpectPoolsInOrder(s.what);
        before = t;
    }
}

TEST_F(SpecialTrailTest, TheWornTrailFliesWithTheFrogBehindIt) {
    frog.SetFrogSkin(26);
    host::Object* t = frog.SpecialTrail();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->ActiveInHierarchy());  // hidden with the frog in its egg
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.EggReady(); }, 180));
    test::Fling(*game, 150);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    EXPECT_TRUE(t->ActiveInHierarchy());
    Frames(*game, 20);
    std::vector<host::ParticleSystem*> systems;
    t->GetComponentsInChildren(systems);
    size_t particles = 0;
    for (auto* ps : systems) particles += ps->ParticleCount();
    EXPECT_GT(particles, 0u);
    for (host::TrailRenderer* r : Ribbons(t)) {
        EXPECT_GT(r->PointCount(), 2u);
        EXPECT_LT(r->layer, frog.frogRenderer[0]->layer) << "drawn behind the frog";
    }
    for (auto* ps : systems) EXPECT_LT(ps->layer, frog.frogRenderer[0]->layer) << "drawn behind the frog";
}

TEST_F(SpecialTrailTest, AMissingPoolLeavesTheFrogWithoutATrail) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int skin;
    } cases[] = {
        {"a name with no pool", {"Trail_Stardust", "Trail_Comet", "Trail_Nebula", "Trail_Gold", "Trail_NotThere"}, 26},
        {"a skin past the names", {"Trail_Stardust", "Trail_Comet"}, 27},
        {"no names at all", {}, 22},
    };
    for (const Case& c : cases) {
        frog.SetFrogSkin(0);
        frog.SPECIAL_TRAIL_NAMES = c.names;
        host::LogCapture log;
        frog.SetFrogSkin(c.skin);
        EXPECT_EQ(frog.SpecialTrail(), nullptr) << c.what;
        EXPECT_EQ(frog.PrevSpecialTrailIdx(), -1) << c.what;
        EXPECT_FALSE(frog.trail->emitting) << c.what;
        EXPECT_TRUE(log.Contains("without")) << c.what;
        // The run goes on as usual.
        ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.EggReady(); }, 180)) << c.what;
        test::Fling(*game, 150);
        EXPECT_EQ(gm.playerState(), PlayerState::PLAYING) << c.what;
        gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 2);
    }
}

TEST(SpecialTrailStartTest, ARunSetUpBeforeThePoolsAreBuiltFliesWithoutItsTrail) {
    auto game = test::MakeGame();
    Frames(*game, 1);
    game->gm().SelectSkin(27);
    // Straight into a run on the second frame: the pools build a copy a frame,
    // and the sixth trail's has not come yet.
    game->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
    EXPECT_EQ(game->frog().SpecialTrail(), nullptr);
    Frames(*game, 30);
    game->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));  // the next run has it
    ASSERT_NE(game->frog().SpecialTrail(), nullptr);
    EXPECT_EQ(game->frog().SpecialTrail()->name, "Trail_Sunfire");
}

}  // namespace
}  // namespace plimo
