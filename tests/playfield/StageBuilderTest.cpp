// The stage builder on its own, with nothing of a game around it: the
// generator, the stage number and the endless flag are all it is handed, and
// a layout with fewer slots than the stage needs is a layout it must survive.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "playfield/StageBuilder.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using PT = StageBuilder::PatternType;

struct StageBuilderTest : ::testing::Test {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    std::vector<std::unique_ptr<host::Object>> owned;

    // Six slots 70 apart from height 20, a goal line, and six plain patterns a pool.
    void Wire(StageBuilder& b, int slots = 6) {
        for (int i = 0; i < slots; ++i) {
            host::Object& slot = e->scene->Create("Slot" + std::to_string(i));
            slot.SetPosition({0, 20.0f + 70.0f * i, 0});
            b.AddSlot(&slot);
        }
        b.SetGoalLine(&e->scene->Create("GoalLine"));
        for (int t = 0; t <= 4; ++t)
            for (int i = 1; i <= (t == 4 ? 10 : 6); ++i) {
                char name[40];
                std::snprintf(name, sizeof name, "Pattern_%s_%02d", StageBuilder::TypeName(static_cast<PT>(t)), i);
                owned.push_back(host::Object::Template(name));
                b.AddToPool(static_cast<PT>(t), owned.back().get());
            }
    }
    static std::vector<std::string> Names(const StageBuilder& b) {
        std::vector<std::string> out;
        for (const auto& p : b.PlacedPatterns()) out.push_back(p.name + (p.mirrored ? "~" : ""));
        return out;
    }
};

// Everything random about a stage comes from the generator handed in: equal
// seeds give equal stages, though the scene's own generator moves on between
// the two builds.
TEST_F(StageBuilderTest, TheStageComesFromTheGeneratorItIsHanded) {
    StageBuilder a, b;
    Wire(a);
    Wire(b);
    for (int stage : {11, 35, 121, 300}) {
        host::Random ra(stage), rb(stage);
        a.ResetPatterns(*e->scene, stage, false);
        a.SetPatterns(*e->scene, ra, stage, false);
        e->random.Range(0, 1000);
        b.ResetPatterns(*e->scene, stage, false);
        b.SetPatterns(*e->scene, rb, stage, false);
        EXPECT_EQ(Names(a), Names(b)) << "stage " << stage;
        EXPECT_EQ(a.BuiltStage(), stage);
    }
}

// A retry keeps the stage built last; a new stage number or an endless floor
// (which keeps its number) is built anew.
TEST_F(StageBuilderTest, OnlyTheSameStageOutsideEndlessKeepsItsInstances) {
    struct Case {
        int stage;
        bool endless;
        bool kept;
    } cases[] = {{20, false, true}, {21, false, false}, {500, true, false}, {500, true, false}, {500, false, true}};
    StageBuilder b;
    Wire(b);
    host::Random r(7);
    b.SetPatterns(*e->scene, r, 20, false);
    auto ids = [&b] {
        std::vector<uint64_t> out;
        for (host::Object* o : b.Instances()) out.push_back(o->Id());
        return out;
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> before = ids();
        std::vector<host::Object*> old = b.Instances();
        b.ResetPatterns(*e->scene, c.stage, c.endless);
        for (host::Object* o : old) EXPECT_EQ(o->IsDestroyed(), !c.kept) << "stage " << c.stage;
        b.SetPatterns(*e->scene, r, c.stage, c.endless);
        e->Frame(host::HEADLESS_FRAME_TIME, false);  // removals land
        ASSERT_FALSE(b.Instances().empty()) << "stage " << c.stage;
        EXPECT_EQ(ids() == before, c.kept) << "stage " << c.stage << (c.endless ? " endless" : "");
    }
}

// Fewer slots than patterns: the ones that fit are placed, each missing slot
// says so, and the goal line stays where it was rather than point at nothing.
TEST_F(StageBuilderTest, ALayoutWithTooFewSlotsPlacesWhatFitsAndSaysWhatDoesNot) {
    StageBuilder b;
    Wire(b, 2);
    b.GoalLine()->SetPosition({0, -5, 0});
    host::Random r(3);
    host::LogCapture cap;
    b.SetPatterns(*e->scene, r, 121, false);  // four patterns
    EXPECT_EQ(b.PlacedPatterns().size(), 2u);
    EXPECT_TRUE(cap.Contains("no slot 2 for")) << cap.Text();
    EXPECT_TRUE(cap.Contains("no slot 3 for")) << cap.Text();
    EXPECT_FLOAT_EQ(b.GoalLine()->Position().y, -5);
}

}  // namespace
}  // namespace plimo
