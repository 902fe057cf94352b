// A decoration's own pace: drawn once at start, within its range, the same
// for the same seed.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Random.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "playfield/AnimationPlaybackSpeed.h"
#include "playfield/Creeper.h"
#include "playfield/PatternLoader.h"
#include "playfield/StageBuilder.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// The paces a row of decorations starts with, drawn from a generator of `seed`.
std::vector<float> Paces(uint64_t seed, float minSpeed, float maxSpeed, bool ownGenerator) {
    auto e = test::MakeEngine();
    // Both generators start from the same seed, so the paces depend on `seed` whichever of the two
    // a row uses.
    e->random.Seed(seed);
    host::Random own(seed);
    std::vector<host::Animator*> anims;
    // Forty copies give the spread check something to count, and alternating how the Animator is
    // reached puts 20 of them on each path.
    for (int i = 0; i < 40; ++i) {
        host::Object& o = e->scene->Create("Creeper" + std::to_string(i));
        auto& anim = o.AddComponent<host::Animator>();
        auto& pace = o.AddComponent<AnimationPlaybackSpeed>();
        pace.minSpeed = minSpeed;
        pace.maxSpeed = maxSpeed;
        if (i % 2) pace.anim = &anim;  // the others find their own
        if (ownGenerator) pace.random = &own;
        anims.push_back(&anim);
    }
    // Range, Animator and generator are all in place by now: the pace is drawn at start, so a
    // value set after the frame below would come too late to count.
    e->scene->FinishLoading();
    e->Frame(host::HEADLESS_FRAME_TIME, false);
    std::vector<float> out;
    for (host::Animator* a : anims) out.push_back(a->speed);
    return out;
}

TEST(AnimationPlaybackSpeedTest, EachStartsAtItsOwnPaceWithinTheRangeTheSameForTheSameSeed) {
    // The third row gives its range backwards and must still land between 0.7 and 1.3; the fourth
    // has no width, so every pace must be exactly 2.
    struct Row {
        float minSpeed, maxSpeed;
        bool ownGenerator;
    } rows[] = {{0.7f, 1.3f, false}, {0.7f, 1.3f, true}, {1.3f, 0.7f, true}, {2, 2, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.minSpeed << ".." << r.maxSpeed << (r.ownGenerator ? " own" : ""));
        std::vector<float> paces = Paces(11, r.minSpeed, r.maxSpeed, r.ownGenerator);
        float lo = std::min(r.minSpeed, r.maxSpeed), hi = std::max(r.minSpeed, r.maxSpeed);
        for (float p : paces) {
            EXPECT_GE(p, lo);
            EXPECT_LE(p, hi);
        }
        std::set<float> distinct(paces.begin(), paces.end());
        // A second call builds a new engine and seeds it again, so equality here means all 40
        // paces match exactly and in the same order.
        EXPECT_EQ(Paces(11, r.minSpeed, r.maxSpeed, r.ownGenerator), paces);
        // A range of no width yields one value for any seed, so these two checks would fail on it.
        // Elsewhere more than 20 of the 40 paces must differ.
        if (lo < hi) {
            EXPECT_GT(distinct.size(), paces.size() / 2) << "in lockstep";
            EXPECT_NE(Paces(12, r.minSpeed, r.maxSpeed, r.ownGenerator), paces);
        }
    }
}

TEST(AnimationPlaybackSpeedTest, TheCreepersOfAPatternSwayEachAtItsOwnPace) {
    auto g = test::MakeGame();
    const PatternKit& kit = g->gm().Builder().Kit();
    ASSERT_NE(kit.paceRandom, nullptr);
    auto r = LoadPattern(R"({"name": "Pattern_EASY_98", "objects": [
        {"kind": "creeper", "position": [-4.4, 10], "size": [0.6, 2.4]},
        {"kind": "creeper", "position": [4.4, 20], "size": [0.6, 2.4]},
        {"kind": "creeper", "position": [-4.4, 30], "size": [0.6, 2.4]}
    ]})", "easy_98.json", kit);
    ASSERT_TRUE(r.templ) << r.error;
    // Three copies of the pattern, as a stage would place them.
    std::vector<host::Object*> copies;
    // The pace must be drawn by each copy, not carried over from the template: three creepers in
    // three copies make nine separate draws.
    for (int i = 0; i < 3; ++i) copies.push_back(&g->engine().scene->Instantiate(*r.templ));
    test::Frames(*g, 1);
    std::vector<float> paces;
    for (host::Object* copy : copies)
        for (host::Object* piece : copy->Children()) {
            auto* creeper = piece->GetComponent<Creeper>();
            ASSERT_NE(creeper, nullptr);
            ASSERT_NE(piece->GetComponent<AnimationPlaybackSpeed>(), nullptr);
            paces.push_back(creeper->anim->speed);
        }
    ASSERT_EQ(paces.size(), 9u);
    for (float p : paces) {
        EXPECT_GE(p, Creeper::SWAY_SPEED_MIN);
        EXPECT_LE(p, Creeper::SWAY_SPEED_MAX);
    }
    // At least seven of the nine must differ. Paces fixed in the template would repeat across the
    // copies, giving at most three values.
    EXPECT_GT(std::set<float>(paces.begin(), paces.end()).size(), 6u) << "the creepers sway in lockstep";
}

}  // namespace
}  // namespace plimo
