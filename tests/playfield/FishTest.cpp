// The sky's life during a run: fish drawn from the pool that swim across the
// view and go back to it, at most six at a time; the bubbles of a run; and the
// ring of light pulsing round the egg until the first launch.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "flow/GameManager.h"
#include "host/Camera.h"
#include "host/Particles.h"
#include "host/Physics.h"
#include "playfield/Fish.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RingLight.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

struct FishTest : ::testing::Test {
    std::unique_ptr<Game> game = test::MakeGame();
    GameManager& gm = game->gm();
    ObjectPoolManager& pool = game->pool();
    void Frames(int n) { test::Frames(*game, n); }
    // Idle copies in each fish pool.
    std::map<std::string, size_t> Idle() const {
        std::map<std::string, size_t> n;
        for (const std::string& k : gm.fishNames) n[k] = pool.Pool(k) ? pool.Pool(k)->unusedList.size() : 0;
        return n;
    }
    // Fish objects out of their pools and swimming.
    int Swimming() const {
        int n = 0;
        for (const std::string& k : gm.fishNames)
            if (const ObjectPool* p = pool.Pool(k))
                for (const host::Object* f : p->folder->Children()) n += f->ActiveSelf() ? 1 : 0;
        return n;
    }
    RingLight& Ring() { return *game->moon().ringLight->GetComponentInChildren<RingLight>(true); }
};

TEST_F(FishTest, FishComeFromThePoolSwimAcrossAndGoBackLeavingThePoolAsItWas) {
    ASSERT_EQ(gm.fishNames.size(), 3u);
    Frames(80);  // every pool built, a copy a frame
    std::map<std::string, size_t> before = Idle();
    for (const auto& [key, idle] : before) EXPECT_GT(idle, 0u) << key;
    test::StartStage(*game, 2);
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.fishCount >= 3; }, 240));
    EXPECT_EQ(Swimming(), gm.fishCount);
    EXPECT_EQ(static_cast<int>(gm.fishes.size()), gm.fishCount);
    const host::Camera& cam = *game->engine().camera;
    for (host::Object* f : gm.fishes) {
        EXPECT_TRUE(f->ActiveSelf());
        EXPECT_TRUE(pool.HasPool(f->Parent()->name));  // still in its pool's folder, as Free needs
        EXPECT_TRUE(f->GetComponent<Fish>()->IsSwimming());
        // While the stage waits, fish swim at heights from the middle of the view up.
        EXPECT_GE(f->Position().y, cam.object().Position().y - 0.01f);
    }
    size_t idleNow = 0, idleBefore = 0;
    for (const auto& [key, idle] : Idle()) idleNow += idle;
    for (const auto& [key, idle] : before) idleBefore += idle;
    EXPECT_EQ(idleBefore - idleNow, static_cast<size_t>(gm.fishCount));
    // Swimming out of the view, each goes back to its pool by itself.
    std::vector<host::Object*> first(gm.fishes.begin(), gm.fishes.end());
    ASSERT_TRUE(test::FramesUntil(*game, [&] {
        for (host::Object* f : first)
            if (f->ActiveSelf()) return false;
        return true;
    }, 60 * 20));
    EXPECT_EQ(Swimming(), gm.fishCount);
    // A new set-up takes every fish back: the pools hold what they held before.
    gm.SetStateByIdx(0);
    Frames(2);
    EXPECT_EQ(gm.fishCount, 0);
    EXPECT_TRUE(gm.fishes.empty());
    EXPECT_EQ(Swimming(), 0);
    EXPECT_EQ(Idle(), before);
}

TEST_F(FishTest, NoMoreThanSixSwimAtOnceEachListedAndLentOutOnce) {
    test::StartStage(*game, 7);
    int most = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        Frames(1);
        ASSERT_LE(gm.fishCount, GameManager::FISH_COUNT_MAX);
        ASSERT_EQ(Swimming(), gm.fishCount) << "frame " << i;
        ASSERT_EQ(static_cast<int>(gm.fishes.size()), gm.fishCount) << "frame " << i;
        most = std::max(most, gm.fishCount);
    }
    EXPECT_EQ(most, GameManager::FISH_COUNT_MAX);
    // Each copy idle once at most: a fish listed twice would be handed back twice.
    for (const std::string& k : gm.fishNames) {
        const auto& idle = pool.Pool(k)->unusedList;
        for (size_t a = 0; a < idle.size(); ++a)
            for (size_t b = a + 1; b < idle.size(); ++b) EXPECT_NE(idle[a], idle[b]) << k;
    }
}

TEST_F(FishTest, AFishSwimsItsWayAndEndsPastItsMarkOrOnceItsHeightLeavesTheView) {
    Frames(80);
    test::StartStage(*game, 2);
    float camY = game->engine().camera->object().Position().y;
    float size = game->engine().camera->orthographicSize;
    struct Case {
        int s;
        float endDX, endY;   // the mark past the start, and the height that must stay in view
        int framesAtLeast;   // before it ends
        int framesAtMost;
    } cases[] = {
        {+1, 1.0f, camY + 20, 15, 60},    // right, one unit at 1.4 to 2.8 units a second
        {-1, -1.0f, camY + 20, 15, 60},   // left, mirrored
        {+1, 50.0f, camY - size - 1, 0, 2},  // its height already below the view: ends at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        host::Object* obj = pool.Get("Fish_Goldie");
        ASSERT_NE(obj, nullptr);
        Fish& fish = *obj->GetComponent<Fish>();
        EXPECT_GE(fish.speed, fish.minSpeed);
        EXPECT_LE(fish.speed, fish.maxSpeed);
        int ended = 0;
        fish.onSwimEnd = [&ended] { ++ended; };
        host::Vec3 start{0, camY + 3, 0};
        fish.StartMoving(c.s, start, start.x + c.endDX, c.endY);
        EXPECT_FLOAT_EQ(obj->transform().localScale.x, static_cast<float>(c.s));
        int frames = 0;
        while (obj->ActiveSelf() && frames < 400) {
            Frames(1);
            ++frames;
            if (obj->ActiveSelf()) {
                EXPECT_FLOAT_EQ(obj->Position().y, start.y);  // it never changes height
            }
        }
        EXPECT_FALSE(obj->ActiveSelf());
        EXPECT_EQ(ended, 1);
        EXPECT_GE(frames, c.framesAtLeast);
        EXPECT_LE(frames, c.framesAtMost);
        EXPECT_EQ(pool.Pool("Fish_Goldie")->unusedList.back(), obj);
        EXPECT_EQ(obj->transform().localScale.x, 1.0f);  // back at rest, unmirrored
    }
}

TEST_F(FishTest, FishSpawnAboveTheViewOnceTheFrogIsFlying) {
    test::StartStage(*game, 2);
    test::Fling(*game, 160);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    std::set<host::Object*> seen(gm.fishes.begin(), gm.fishes.end());
    int checked = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const host::Camera& cam = *game->engine().camera;
        for (host::Object* f : gm.fishes)
            if (seen.insert(f).second) {
                // Just spawned this frame (and moved at most one frame's swim).
                EXPECT_GE(f->Position().y, cam.object().Position().y + cam.orthographicSize - 0.5f);
                ++checked;
            }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(gm.initPosHorizontalOffset.x, 0.0f);  // no margin: above the view no one sees them come in
}

TEST_F(FishTest, TheBubblesRiseDuringARunAndStopAtTheStageClear) {
    ASSERT_NE(gm.bubble, nullptr);
    EXPECT_FALSE(gm.bubble->IsEmitting());  // the first menu has none
    test::StartStage(*game, 3);
    EXPECT_TRUE(gm.bubble->IsEmitting());
    Frames(120);
    EXPECT_GT(gm.bubble->ParticleCount(), 0u);
    EXPECT_EQ(game->Dump()["bubbles"]["on"], true);
    test::Fling(*game, 160);
    game->frog().object().SetPosition({0, gm.GoalLine()->Position().y - 1, 0});
    game->frog().rb->SetVelocity({0, 12});
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return gm.playerState() == PlayerState::STAGECLEAR; }, 30));
    EXPECT_FALSE(gm.bubble->IsEmitting());
    EXPECT_EQ(game->Dump()["bubbles"]["on"], false);
}

TEST_F(FishTest, TheRingLightPulsesBeforeTheLaunchAndEndsAfterItsLastPulse) {
    test::StartStage(*game, 2);
    RingLight& ring = Ring();
    // The Moon shows it as the egg has appeared.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return ring.object().ActiveInHierarchy(); }, 120));
    // Five seconds of waiting: a pulse and its rest take two, and each swells from nothing to
    // two and a half times its size.
    float most = 0;
    int rises = 0;
    float last = ring.object().transform().localScale.x;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        float s = ring.object().transform().localScale.x;
        most = std::max(most, s);
        if (s > last && last == 0) ++rises;
        last = s;
        ASSERT_TRUE(ring.IsWaving());
        EXPECT_NEAR(ring.ringSprite->color.a, 1 - s / RingLight::MAX_SCALE, 0.02f);  // fading as it swells
    }
    EXPECT_NEAR(most, RingLight::MAX_SCALE, 0.05f);
    EXPECT_GE(rises, 2);
    EXPECT_EQ(game->Dump()["ringLight"]["waving"], true);
    test::Fling(*game, 160);
    ASSERT_EQ(gm.playerState(), PlayerState::PLAYING);
    // It finishes the pulse it is in and rests its second, then stops for good.
    ASSERT_TRUE(test::FramesUntil(*game, [&] { return !ring.IsWaving(); }, 150));
    EXPECT_EQ(ring.object().transform().localScale.x, 0.0f);
    Frames(120);
    EXPECT_FALSE(ring.IsWaving());
    EXPECT_EQ(ring.object().transform().localScale.x, 0.0f);
    EXPECT_EQ(game->Dump()["ringLight"]["waving"], false);
}

}  // namespace
}  // namespace plimo
