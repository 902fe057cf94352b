// The animator: triggers change state in the animation phase, normalized
// time follows game time (and so slow motion), hooks fire once at their
// time, and a bad controller names its file and field.

#include <gtest/gtest.h>

#include "host/Animator.h"
#include "host/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

const char* kController = R"({
  "default": "idle",
  "states": [
    {"name": "idle", "length": 1.0, "loop": true,
     "tracks": [{"property": "scaleY", "keys": [[0, 1], [0.5, 2], [1, 1]], "ease": "linear"}]},
    {"name": "pop", "length": 0.5, "hooks": [{"at": 0.5, "name": "Half"}, {"at": 1.0, "name": "End"}]},
    {"name": "rest", "length": 1.0, "loop": true}
  ],
  "transitions": [
    {"from": "*", "trigger": "pop", "to": "pop"},
    {"from": "rest", "trigger": "wake", "to": "idle"},
    {"from": "pop", "to": "rest"}
  ]
})";

struct AnimatorTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Object& obj = e->scene->Create("thing");
    Animator& anim = obj.AddComponent<Animator>();
    std::vector<std::string> hooks;
    void SetUp() override {
        std::string err;
        anim.controller = AnimatorController::Parse(kController, "test.json", err);
        ASSERT_TRUE(anim.controller) << err;
        anim.OnHook("Half", [this] { hooks.push_back("Half"); });
        anim.OnHook("End", [this] { hooks.push_back("End"); });
        e->scene->FinishLoading();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(0.1, false);
    }
};

TEST_F(AnimatorTest, TriggerTakesEffectInTheAnimationPhase) {
    EXPECT_EQ(anim.CurrentStateName(), "idle");
    anim.SetTrigger("pop");
    EXPECT_EQ(anim.CurrentStateName(), "idle");  // not before the frame's animation phase
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "pop");
    EXPECT_FALSE(anim.HasTrigger("pop"));
}

TEST_F(AnimatorTest, HooksFireOnceAndTheEndMovesOn) {
    anim.SetTrigger("pop");
    Frames(2);  // 0.1 s into pop (entered with 0.1 s of that frame)
    EXPECT_TRUE(hooks.empty() || hooks == std::vector<std::string>{"Half"});
    Frames(10);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Half", "End"}));
    EXPECT_EQ(anim.CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, NormalizedTimeFollowsGameTimeAndTracksApply) {
    e->clock.timeScale = 0.5f;
    Frames(5);  // 0.25 s of game time into a 1 s loop
    EXPECT_NEAR(anim.NormalizedTime(), 0.25f, 1e-4);
    EXPECT_NEAR(obj.transform().localScale.y, 1.5f, 1e-4);
    e->clock.timeScale = 0;
    Frames(5);
    EXPECT_NEAR(anim.NormalizedTime(), 0.25f, 1e-4);
}

TEST_F(AnimatorTest, AnUntakenTriggerWaitsForAStateThatTakesIt) {
    anim.Play("rest");
    anim.SetTrigger("nothing-takes-this");
    anim.SetTrigger("wake");
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "idle");
    EXPECT_TRUE(anim.HasTrigger("nothing-takes-this"));
}

TEST_F(AnimatorTest, ABlendEasesFromThePoseLeftAndItsTriggersWaitForItsEnd) {
    std::string err;
    anim.controller = AnimatorController::Parse(R"({
      "default": "low",
      "states": [
        {"name": "low", "length": 1, "loop": true, "tracks": [{"property": "y", "keys": [[0, 0], [1, 0]]}]},
        {"name": "high", "length": 0.6, "loop": true, "tracks": [{"property": "y", "keys": [[0, 10], [1, 10]]}],
         "hooks": [{"at": 0.5, "name": "Pick", "arg": 3}]},
        {"name": "side", "length": 1, "loop": true, "tracks": [{"property": "x", "keys": [[0, 5], [1, 5]]}]}
      ],
      "transitions": [
        {"from": "low", "trigger": "up", "to": "high", "blend": 0.4},
        {"from": "*", "trigger": "side", "to": "side"}
      ]})", "blend.json", err);
    ASSERT_TRUE(anim.controller) << err;
    anim.Play("low");
    int picked = -1;
    anim.OnHook("Pick", std::function<void(int)>([&](int i) { picked = i; }));
    anim.SetTrigger("up");
    Frames(1);  // entered, 0.1 s of a 0.4 s blend
    EXPECT_EQ(anim.CurrentStateName(), "high");
    EXPECT_TRUE(anim.IsBlending());
    float y = obj.transform().localPosition.y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 5.0f);
    anim.SetTrigger("side");  // during the blend: waits
    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "high");
    EXPECT_GT(obj.transform().localPosition.y, y);
    Frames(1);  // the blend ends this frame
    EXPECT_FLOAT_EQ(obj.transform().localPosition.y, 10.0f);
    EXPECT_FALSE(anim.IsBlending());
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "side");  // the waiting trigger is taken now
    EXPECT_EQ(picked, 3);  // the hook at half time carried its number
}

TEST(AnimatorControllerTest, ErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {"[]", "frog.json: not a JSON object"},
        {R"({"states": []})", "frog.json: states:"},
        {R"({"states": [{"name": "a", "length": 0}]})", "frog.json: states[0].length"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "wobble", "keys": [[0,1]]}]}]})",
         "states[0].tracks[0].property"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "x", "keys": [[0.5,1],[0.2,1]]}]}]})",
         "states[0].tracks[0].keys"},
        {R"({"states": [{"name": "a"}], "transitions": [{"trigger": "t", "to": "b"}]})", "transitions[0].to"},
        {R"({"states": [{"name": "a"}], "default": "zzz"})", "frog.json: default"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "x", "ease": "wobbly", "keys": [[0,1]]}]}]})",
         "states[0].tracks[0].ease"},
        {R"({"states": [{"name": "a"}], "transitions": [{"trigger": "t", "to": "a", "blend": -1}]})",
         "transitions[0].blend"},
        {R"({"states": [{"name": "a", "hooks": [{"name": "h", "arg": "x"}]}]})", "states[0].hooks[0].arg"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(AnimatorController::Parse(c.json, "frog.json", err), nullptr) << c.json;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(AnimatorControllerTest, ShippedControllersLoad) {
    for (const char* name : {"frog", "aim_hint", "coin", "creeper", "goal", "jumpblock", "moon", "starting_point"}) {
        std::string err;
        auto c = AnimatorController::Load(std::string(PLIMO_CONTENT_DIR) + "/animations/" + name + ".json", err);
        EXPECT_NE(c, nullptr) << err;
    }
}

}  // namespace
