// The animator: triggers change state in the animation phase, normalized
// time follows game time (and so slow motion), hooks fire once at their
// time, and a bad controller names its file and field.

#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "host/Animator.h"
#include "host/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// Hook times are fractions of the state's length, not seconds: in pop, 0.5 s long, Half is due
// 0.25 s in and End at 0.5 s. The transition from pop to rest names no trigger, so pop's running
// out is enough to take it. "*" matches whatever state the animator is in.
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
    // obj and anim are references set up from the members above them. Members are initialised in
    // the order they are declared, so e must stay first, then obj, then anim.
    Object& obj = e->scene->Create("thing");
    Animator& anim = obj.AddComponent<Animator>();
    std::vector<std::string> hooks;
    void SetUp() override {
        std::string err;
        anim.controller = AnimatorController::Parse(kController, "test.json", err);
        // A failed assertion here makes gtest skip the test body, so no test runs with a null
        // controller.
        ASSERT_TRUE(anim.controller) << err;
        anim.OnHook("Half", [this] { hooks.push_back("Half"); });
        anim.OnHook("End", [this] { hooks.push_back("End"); });
        // This comes after the controller and hooks are set, so a test may read the default state
        // before it has run a single frame.
        e->scene->FinishLoading();
    }
    void Frames(int n) {
        // Fixed steps of 0.1 s make each time in these tests a count of frames, independent of the
        // wall clock.
        for (int i = 0; i < n; ++i) e->Frame(0.1, false);
    }
};

TEST_F(AnimatorTest, TriggerTakesEffectInTheAnimationPhase) {
    EXPECT_EQ(anim.CurrentStateName(), "idle");
    anim.SetTrigger("pop");
    EXPECT_EQ(anim.CurrentStateName(), "idle");  // not before the frame's animation phase
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "pop");
    // Taking the transition uses the trigger up. Left set, it could match the "*" transition again
    // and restart pop.
    EXPECT_FALSE(anim.HasTrigger("pop"));
}

TEST_F(AnimatorTest, HooksFireOnceAndTheEndMovesOn) {
    anim.SetTrigger("pop");
    Frames(2);  // 0.1 s into pop (entered with 0.1 s of that frame)
    // 0.2 s is 0.4 of pop's length, just short of Half. The check lets Half pass either way; what
    // it rules out is End, or a hook fired twice.
    EXPECT_TRUE(hooks.empty() || hooks == std::vector<std::string>{"Half"});
    // Another full second runs well past pop's 0.5 s and on into rest, which has no hooks of its
    // own.
    Frames(10);
    // Comparing the whole list checks the order too, and a hook that fired again would make it
    // longer.
    EXPECT_EQ(hooks, (std::vector<std::string>{"Half", "End"}));
    EXPECT_EQ(anim.CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, NormalizedTimeFollowsGameTimeAndTracksApply) {
    e->clock.timeScale = 0.5f;
    Frames(5);  // 0.25 s of game time into a 1 s loop
    EXPECT_NEAR(anim.NormalizedTime(), 0.25f, 1e-4);
    // A quarter of the way through idle is halfway between the keys at 0 (value 1) and 0.5 (value
    // 2), so the linear track gives 1.5.
    EXPECT_NEAR(obj.transform().localScale.y, 1.5f, 1e-4);
    // With the scale at 0 frames still run but game time stands still, so the state must not
    // advance.
    e->clock.timeScale = 0;
    Frames(5);
    EXPECT_NEAR(anim.NormalizedTime(), 0.25f, 1e-4);
}

TEST_F(AnimatorTest, AnUntakenTriggerWaitsForAStateThatTakesIt) {
    // Play enters the state directly, without a transition. The test needs rest because only rest
    // takes "wake".
    anim.Play("rest");
    // Set first on purpose: a trigger that no transition names must neither block the one after it
    // nor be dropped when the frame ends.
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
    // The controller has just been replaced, so the animator is put into a state of the new one
    // before any trigger is set.
    anim.Play("low");
    int picked = -1;
    // Spelling out std::function<void(int)> chooses the callback that receives the hook's arg.
    // picked starts at -1, so a 3 can only have come from the call.
    anim.OnHook("Pick", std::function<void(int)>([&](int i) { picked = i; }));
    anim.SetTrigger("up");
    Frames(1);  // entered, 0.1 s of a 0.4 s blend
    EXPECT_EQ(anim.CurrentStateName(), "high");
    EXPECT_TRUE(anim.IsBlending());
    float y = obj.transform().localPosition.y;
    // low holds y at 0 and high holds it at 10, so y shows how far the blend has come. A quarter
    // of the way in, a straight line would give 2.5; the loose bounds leave the shape of the
    // easing open.
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 5.0f);
    anim.SetTrigger("side");  // during the blend: waits
    // 0.3 s into the 0.4 s blend, "side" has been waiting for two frames and must still not be
    // taken.
    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "high");
    EXPECT_GT(obj.transform().localPosition.y, y);
    Frames(1);  // the blend ends this frame
    EXPECT_FLOAT_EQ(obj.transform().localPosition.y, 10.0f);
    EXPECT_FALSE(anim.IsBlending());
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "side");  // the waiting trigger is taken now
    // Pick is due at half of 0.6 s, that is 0.3 s in, while the blend is still running: blending
    // holds back triggers, not hooks.
    EXPECT_EQ(picked, 3);  // the hook at half time carried its number
}

// Besides wrong types, these cases cover values of the right type that break a rule: a zero
// length, a negative blend, key times that go backwards, an empty state list, and a default or
// target naming no state. Limits depend on the property: 2 is refused for alpha, which ends at 1,
// though x goes up to 1000.
TEST(AnimatorControllerTest, ErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        // Looked for anywhere in the message, so a case may leave out the file name or the end of
        // the text.
        const char* expect;
    } cases[] = {
        {"[]", "frog.json: must be a JSON object, not array"},
        {"{\"states\": [", "frog.json: not valid JSON (at line 1"},
        {R"({"states": [{"name": "a", "speed": 2}]})", "frog.json: states[0].speed: unknown field"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "x", "keys": [[0, 1e30]]}]}]})",
         "states[0].tracks[0].keys[0][1]: 1e+30 is out of range -1000..1000"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "alpha", "keys": [[0, 2]]}]}]})",
         "states[0].tracks[0].keys[0][1]: 2 is out of range 0..1"},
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

// Every field given the types it must not have: refused with the file and
// that field named, never thrown (value() and get<>() used to throw here).
TEST(AnimatorControllerTest, EveryFieldOfTheWrongTypeIsRefusedNamingIt) {
    using nlohmann::json;
    // A valid controller with the optional fields filled in too, so each pointer below replaces a
    // value that is already there. State b exists to give the transition a target.
    const json base = json::parse(R"({"name": "t", "default": "a",
        "states": [{"name": "a", "length": 1, "loop": true,
                    "tracks": [{"target": "Body", "property": "x", "ease": "linear", "keys": [[0, 0], [1, 2]]}],
                    "hooks": [{"name": "h", "at": 0.5, "arg": 2}]},
                   {"name": "b"}],
        "transitions": [{"from": "a", "trigger": "go", "to": "b", "blend": 0.2}]})");
    std::string err;
    // The base itself must load, or the refusals below would prove nothing about the changed
    // field.
    ASSERT_NE(AnimatorController::Parse(base.dump(), "t.json", err), nullptr) << err;
    // STRING and TEXT differ only in the empty string, which STRING fields must refuse. WHOLE is
    // NUMBER without fractions.
    enum Type { NUMBER, WHOLE, BOOL, STRING, TEXT, LIST, OBJECT, PAIR };
    // 1e300 is valid JSON but far beyond what a float can hold, so it must be refused although its
    // type is right. {3} is a list holding one number.
    const std::vector<json> numbers = {"yes", "3", true, nullptr, json::array(), {3}, json::object(), 1e300, -1e300};
    std::map<Type, std::vector<json>> wrong = {
        {NUMBER, numbers},
        {WHOLE, numbers},
        {BOOL, {"yes", "true", 2.0, 1, nullptr, json::array(), json::object()}},
        {STRING, {2.0, 7, true, nullptr, json::array(), {"a"}, json::object(), ""}},
        {TEXT, {2.0, 7, true, nullptr, json::array(), {"a"}, json::object()}},
        {LIST, {"yes", 2.0, true, nullptr, json::object()}},
        {OBJECT, {"yes", 2.0, true, nullptr, json::array(), {json::object()}}},
        {PAIR, {"yes", 2.0, true, nullptr, json::object(), json::array(), {1}, {1, 2, 3}, {"1", 2}, {1, nullptr}}},
    };
    wrong[WHOLE].push_back(2.5);
    const std::string track = "/states/0/tracks/0", hook = "/states/0/hooks/0", tran = "/transitions/0";
    // Each field is written twice: as a JSON pointer to change it, and as the path the error
    // message must show, so /states/0/name goes with states[0].name.
    const struct Field {
        std::string pointer;
        Type type;
        std::string name;
    } fields[] = {
        {"/name", TEXT, "name"},
        {"/default", STRING, "default"},
        {"/states", LIST, "states"},
        {"/states/0", OBJECT, "states[0]"},
        {"/states/0/name", STRING, "states[0].name"},
        {"/states/0/length", NUMBER, "states[0].length"},
        {"/states/0/loop", BOOL, "states[0].loop"},
        {"/states/0/tracks", LIST, "states[0].tracks"},
        {track, OBJECT, "states[0].tracks[0]"},
        {track + "/target", TEXT, "states[0].tracks[0].target"},
        {track + "/property", STRING, "states[0].tracks[0].property"},
        {track + "/ease", STRING, "states[0].tracks[0].ease"},
        {track + "/keys", LIST, "states[0].tracks[0].keys"},
        {track + "/keys/1", PAIR, "states[0].tracks[0].keys[1]"},
        {track + "/keys/1/0", NUMBER, "states[0].tracks[0].keys[1][0]"},
        {track + "/keys/1/1", NUMBER, "states[0].tracks[0].keys[1][1]"},
        {"/states/0/hooks", LIST, "states[0].hooks"},
        {hook, OBJECT, "states[0].hooks[0]"},
        {hook + "/name", STRING, "states[0].hooks[0].name"},
        {hook + "/at", NUMBER, "states[0].hooks[0].at"},
        {hook + "/arg", WHOLE, "states[0].hooks[0].arg"},
        {"/transitions", LIST, "transitions"},
        {tran, OBJECT, "transitions[0]"},
        {tran + "/from", STRING, "transitions[0].from"},
        {tran + "/trigger", TEXT, "transitions[0].trigger"},
        {tran + "/to", STRING, "transitions[0].to"},
        {tran + "/blend", NUMBER, "transitions[0].blend"},
    };
    for (const Field& f : fields) {
        for (const json& value : wrong.at(f.type)) {
            // A fresh copy each time keeps exactly one field wrong, so the error can only be about
            // that one.
            json doc = base;
            doc[json::json_pointer(f.pointer)] = value;
            SCOPED_TRACE(f.pointer + " = " + value.dump());
            std::shared_ptr<AnimatorController> c;
            try {
                c = AnimatorController::Parse(doc.dump(), "t.json", err);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw " << e.what();
                // After a throw c is still null and err may hold the previous case's text, so the
                // checks below would mean nothing.
                continue;
            }
            EXPECT_EQ(c, nullptr);
            // rfind with position 0 can match only at the very start, so the message must begin
            // with the file and field; whatever follows is free.
            EXPECT_EQ(err.rfind("t.json: " + f.name, 0), 0u) << err;
        }
    }
}

TEST(AnimatorControllerTest, ShippedControllersLoad) {
    // The list is kept by hand: a new controller is checked here only once its name is added.
    for (const char* name : {"frog", "aim_hint", "coin", "creeper", "goal", "jumpblock", "moon", "starting_point"}) {
        std::string err;
        auto c = AnimatorController::Load(std::string(PLIMO_CONTENT_DIR) + "/animations/" + name + ".json", err);
        EXPECT_NE(c, nullptr) << err;
    }
}

}  // namespace
