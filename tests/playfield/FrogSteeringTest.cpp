// The frog's side of steering, against a stand-in run: the run decides
// whether the frog may be steered, a press asks for slow motion only while
// the world runs, the release always hands it back, the first valid release
// from the egg is the run's first fire (and the Moon's hatching), later
// releases jump whatever their aim, the tutorial hold lets go only on a valid
// aim, the lent skin is worn once, and the arrow waits for the egg.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/Drawable.h"
#include "host/Physics.h"
#include "playfield/Frog.h"
#include "support/TestRun.h"

namespace plimo {
namespace {

using host::Vec2;

bool Has(const std::vector<MoonAnimation>& v, MoonAnimation a) { return std::find(v.begin(), v.end(), a) != v.end(); }
bool Has(const std::vector<SoundType>& v, SoundType s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(FrogSteeringTest, AFrogTheRunHoldsTakesNoAim) {
    struct Case {
        const char* what;
        bool steerable;
    } cases[] = {{"held by the run", false}, {"free", true}};
    for (const Case& c : cases) {
        test::FieldWorld w;
        w.run.steerable = c.steerable;
        w.Press({300, 300});
        EXPECT_EQ(w.frog->IsTouchStart(), c.steerable) << c.what;
        EXPECT_EQ(w.frog->pointer->ActiveSelf(), c.steerable) << c.what;
        w.MoveTo({300, 299});  // straight up, power 20
        EXPECT_EQ(w.frog->FirePower() > 0, c.steerable) << c.what;
        w.Release();
        EXPECT_EQ(w.run.slowMotionToggles, c.steerable ? 2 : 0) << c.what;
        EXPECT_EQ(w.run.firstFires, c.steerable ? 1 : 0) << c.what;
        EXPECT_EQ(w.frog->rb->simulated(), c.steerable) << c.what;
    }
}

TEST(FrogSteeringTest, APressAsksForSlowMotionOnlyWhileTheWorldRunsAtSpeed) {
    struct Case {
        const char* what;
        bool alreadySlow;
        float timeScale;
        int togglesOnPress;
    } cases[] = {
        {"at normal speed", false, 1, 1},
        {"already in slow motion", true, 1, 0},
        {"with the world frozen", false, 0, 0},
    };
    for (const Case& c : cases) {
        test::FieldWorld w;
        w.run.slowMotion = c.alreadySlow;
        w.engine->clock.timeScale = c.timeScale;
        w.Press({300, 300});
        EXPECT_EQ(w.run.slowMotionToggles, c.togglesOnPress) << c.what;
        w.Release();  // the release always hands the slow motion back
        EXPECT_EQ(w.run.slowMotionToggles, c.togglesOnPress + 1) << c.what;
    }
}

TEST(FrogSteeringTest, OnlyAnUpwardAimOfPowerTenLeavesTheEgg) {
    struct Case {
        const char* what;
        Vec2 drag;  // pointer movement in pixels (y down) with no camera
        bool fires;
    } cases[] = {
        {"power 9.9", {0.0f, -std::sqrt(9.9f / 20)}, false},
        {"power exactly 10 up and to the side", {-0.5f, -0.5f}, true},
        {"strong but pointing down", {0.0f, 1.0f}, false},
        {"level, full power", {1.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        test::FieldWorld w;
        w.Aim(c.drag);
        EXPECT_EQ(w.run.firstFires, c.fires ? 1 : 0) << c.what;
        EXPECT_EQ(Has(w.run.moonCues, MoonAnimation::EGG_EXPLOSION), c.fires) << c.what;
        EXPECT_EQ(Has(w.run.sounds, SoundType::JUMP_0), c.fires) << c.what;
        EXPECT_EQ(w.frog->rb->simulated(), c.fires) << c.what;
        EXPECT_EQ(w.frog->IsShowingFrog(), c.fires) << c.what;
        EXPECT_EQ(w.frog->FirePower(), 0.0f) << c.what;  // the aim is cleared either way
    }
}

TEST(FrogSteeringTest, TheFirstFireIsToldOnceAndEveryLaterReleaseJumps) {
    test::FieldWorld w;
    w.Aim({0, -1});
    ASSERT_EQ(w.run.firstFires, 1);
    ASSERT_EQ(w.run.state, PlayerState::PLAYING);
    w.Frames(5);
    w.Aim({0, 1});  // dragging up throws the frog down
    EXPECT_EQ(w.run.firstFires, 1);
    EXPECT_EQ(w.run.moonCues.size(), 1u);
    EXPECT_LT(w.frog->rb->velocity().y, -8);
    w.Press({300, 300});
    w.Release();  // a tap in flight stops the frog dead
    EXPECT_LT(w.frog->rb->velocity().Length(), 0.5f);
    EXPECT_EQ(w.run.firstFires, 1);
}

TEST(FrogSteeringTest, TheTutorialHoldLetsGoOnlyOnAValidAim) {
    test::FieldWorld w;
    w.Aim({0, -1});
    w.run.tutorialHold = true;
    w.frog->rb->SetBodyType(host::BodyType::KINEMATIC);  // held in the air
    w.Press({300, 300});
    w.Release();  // a tap: not a valid aim
    EXPECT_EQ(w.run.holdReleases, 0);
    EXPECT_TRUE(w.run.tutorialHold);
    EXPECT_EQ(w.frog->rb->bodyType(), host::BodyType::KINEMATIC);
    EXPECT_FALSE(w.frog->IsTouchStart());
    w.Aim({0, -1});
    EXPECT_EQ(w.run.holdReleases, 1);
    EXPECT_EQ(w.frog->rb->bodyType(), host::BodyType::DYNAMIC);
    EXPECT_GT(w.frog->rb->velocity().y, 10);
}

TEST(FrogSteeringTest, ALentSkinIsWornForOneRunOnly) {
    test::FieldWorld w;
    w.run.wornSkin = 3;
    w.run.lentSkin = 12;
    w.frog->Initialize();
    EXPECT_EQ(w.frog->CurrentSkin(), "frog_12");
    EXPECT_EQ(w.run.lentSkin, 0);  // handed out
    w.frog->Initialize();
    EXPECT_EQ(w.frog->CurrentSkin(), "frog_03");
}

TEST(FrogSteeringTest, TheArrowWaitsForTheEggOnlyBeforeTheFirstLaunch) {
    struct Case {
        PlayerState state;
        bool eggReady, shown;
    } cases[] = {
        {PlayerState::READY, false, false},
        {PlayerState::READY, true, true},
        {PlayerState::PLAYING, false, true},
    };
    for (const Case& c : cases) {
        test::FieldWorld w;
        w.run.state = c.state;
        w.run.eggReady = c.eggReady;
        w.frog->TogglePointer(true);
        w.Frames(1);
        for (host::Object* part : {w.frog->pointerBody, w.frog->pointerHead})
            EXPECT_EQ(part->GetComponent<host::SpriteRenderer>()->visible, c.shown) << Name(c.state) << c.eggReady;
    }
}

}  // namespace
}  // namespace plimo
