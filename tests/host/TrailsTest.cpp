// What trails are drawn from: a ribbon's colours along its length, and
// particles laid along an emitter's path, as many per unit as asked, none at
// rest and none across a jump.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/Particles.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// Each channel is compared within 1e-5, since blended colours are float sums that need not match
// to the last bit.
void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(TrailsTest, ARibbonsColoursRunEvenlyFromHeadToTail) {
    TrailRenderer t;
    t.startColor = {1, 1, 1, 1};
    t.endColor = {1, 1, 1, 0};
    // White at alpha 1 fading to alpha 0: a quarter of the way down, 0.75 is left.
    ExpectColor(t.ColorAt(0.25f), {1, 1, 1, 0.75f}, "no list: start to end");
    // The start and end colours stay set, yet a filled list takes over from them. Three colours
    // make two equal spans, so 0.25 is the middle of the first: half red, half green, alpha 0.75.
    t.colors = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0}};
    struct Case {
        float t;
        Color want;
        const char* what;
    } cases[] = {
        {0, {1, 0, 0, 1}, "the head"},
        {0.25f, {0.5f, 0.5f, 0, 0.75f}, "halfway to the second"},
        {0.5f, {0, 1, 0, 0.5f}, "the second"},
        {0.75f, {0, 0.5f, 0.5f, 0.25f}, "halfway to the tail"},
        {1, {0, 0, 1, 0}, "the tail"},
        {1.5f, {0, 0, 1, 0}, "past the tail"},
    };
    for (const Case& c : cases) ExpectColor(t.ColorAt(c.t), c.want, c.what);
    // With one colour there is no span to blend over, so any point has to return it unchanged.
    t.colors = {{0.2f, 0.4f, 0.6f, 0.8f}};
    ExpectColor(t.ColorAt(0.7f), {0.2f, 0.4f, 0.6f, 0.8f}, "a single colour");
}

struct EmitterTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Object* obj = nullptr;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        obj = &e->scene->Create("Emitter");
        ps = &obj->AddComponent<ParticleSystem>();
        // With no burst and no speed, a point shape and a 20 s lifetime, particles come from
        // movement, stay where they were born and outlast every test here.
        ps->settings.burst = 0;
        ps->settings.loop = true;
        ps->settings.rateOverDistance = 5;
        ps->settings.lifetime = {20, 20};
        ps->settings.speed = {0, 0};
        ps->settings.shape = ParticleSettings::Shape::POINT;
        e->scene->FinishLoading();
        e->Frame(1.0 / 60, false);
    }
    void MoveBy(Vec2 d, int frames) {
        for (int i = 0; i < frames; ++i) {
            obj->SetPosition(obj->Position() + Vec3{d, 0});
            e->Frame(1.0 / 60, false);
        }
    }
};

TEST_F(EmitterTest, ParticlesFollowTheDistanceFlownNotTheTime) {
    struct Step {
        const char* what;
        Vec2 perFrame;
        int frames;
        // A running total, as the steps share one emitter: 40 frames of 0.05 are 2 units, at 5 per
        // unit 10 particles; two fast units bring 20. The 40-unit jump would add 200 if it counted
        // as flight.
        size_t total;  // particles alive afterwards
    } steps[] = {
        {"at rest", {0, 0}, 30, 0},
        {"two units slowly", {0.05f, 0}, 40, 10},
        {"two units fast", {0, 1}, 2, 20},
        {"a jump past a flight", {0, 40}, 1, 20},
        {"at rest again", {0, 0}, 30, 20},
    };
    for (const Step& s : steps) {
        MoveBy(s.perFrame, s.frames);
        // The slack of one covers a fraction still owed: a slow frame earns only 0.25 of a
        // particle.
        EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), static_cast<double>(s.total), 1.0) << s.what;
    }
}

TEST_F(EmitterTest, AFastEmitterLaysItsParticlesAlongThePathNotInClumps) {
    MoveBy({0, 1}, 2);  // five particles a frame
    std::vector<Vec2> at = ps->ParticlePositions();
    ASSERT_EQ(at.size(), 10u);
    // Sorted by height, so the check does not depend on the order the system stores them in.
    std::sort(at.begin(), at.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    // Five per unit means 0.2 apart. The pair on either side of the frame boundary is checked too,
    // so spacing must carry over between frames.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i].y - at[i - 1].y, 0.2f, 1e-3f) << i;
}

}  // namespace
