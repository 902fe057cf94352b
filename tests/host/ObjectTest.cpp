// Objects: world transforms through parents, the hook order of a loaded
// scene, deferred destruction, and template copies that remap references.

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// Writes one "name.Hook" entry for each hook that runs, so objects sharing a log show their order
// of calls. `log` must be set before the first hook, which dereferences it unchecked.
struct Probe : Cloneable<Probe> {
    std::vector<std::string>* log = nullptr;
    Object* buddy = nullptr;
    void Awake() override { log->push_back(object().name + ".Awake"); }
    void OnEnable() override { log->push_back(object().name + ".OnEnable"); }
    void Start() override { log->push_back(object().name + ".Start"); }
    void Update() override { log->push_back(object().name + ".Update"); }
    void OnDisable() override { log->push_back(object().name + ".OnDisable"); }
    void OnDestroy() override { log->push_back(object().name + ".OnDestroy"); }
    // Swaps the pointer for its counterpart in the copy; without this the copy's `buddy` would
    // still name the template's own part.
    void RemapReferences(const ObjectMap& m) override { buddy = Remap(buddy, m); }
};

TEST(ObjectTest, WorldTransformThroughRotatedAndMirroredParents) {
    auto e = plimo::test::MakeEngine();
    Object& root = e->scene->Create("root");
    Object& child = e->scene->Create("child", &root);
    root.transform().localPosition = {10, 0, 0};
    root.transform().localRotation = 90;
    child.transform().localPosition = {1, 0, 0};
    // The parent's quarter turn carries the local (1, 0) to (0, 1), and adding the parent's (10,
    // 0) gives (10, 1).
    EXPECT_NEAR(child.Position().x, 10, 1e-5);
    EXPECT_NEAR(child.Position().y, 1, 1e-5);
    EXPECT_NEAR(child.Rotation(), 90, 1e-5);

    root.transform().localRotation = 0;
    root.transform().localScale = {-1, 1, 1};  // mirrored: the child's turn is reversed
    child.transform().localRotation = 30;
    // With x mirrored the local 1 counts as -1, so 10 - 1 = 9.
    EXPECT_NEAR(child.Position().x, 9, 1e-5);
    EXPECT_NEAR(child.Rotation(), -30, 1e-5);

    // Takes a world position and solves back through the parent: the local x must become 10, as 10
    // - 10 = 0.
    child.SetPosition({0, 5, 0});
    EXPECT_NEAR(child.Position().x, 0, 1e-5);
    EXPECT_NEAR(child.Position().y, 5, 1e-5);
    EXPECT_EQ(root.Find("child"), &child);
}

TEST(ObjectTest, LoadedSceneWakesAllBeforeAnyStartAndDestroysAtFrameEnd) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    auto e = plimo::test::MakeEngine();
    Object& a = e->scene->Create("a");
    Object& b = e->scene->Create("b");
    a.AddComponent<Probe>().log = &log;
    b.AddComponent<Probe>().log = &log;
    EXPECT_TRUE(log.empty());  // nothing wakes while the scene is being built
    e->scene->FinishLoading();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    // Start waits for the first frame, where both run before either object's Update.
    e->Frame(1.0 / 60, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    log.clear();
    // Disables at once but keeps the object alive into the coming frame, so `a` may still be read
    // just below.
    e->scene->Destroy(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_FALSE(a.ActiveInHierarchy());
    e->Frame(1.0 / 60, false);
    // The log was not cleared, so its first entry is the earlier one; `a` gets no Update in its
    // last frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "b.Update", "a.OnDestroy"}));
    EXPECT_EQ(e->scene->Find("a"), nullptr);
}

TEST(ObjectTest, InstantiatedTemplateIsIndependentWithReferencesIntoTheCopy) {
    std::vector<std::string> log;
    auto e = plimo::test::MakeEngine();
    // Ends loading first, so that Instantiate wakes the copy on the spot with no frame run.
    e->scene->FinishLoading();
    auto tmpl = Object::Template("Pattern");
    Object& part = tmpl->AddChild("Block");
    part.transform().localPosition = {2, 3, 0};
    auto& probe = tmpl->AddComponent<Probe>();
    probe.log = &log;
    probe.buddy = &part;
    EXPECT_TRUE(log.empty());  // templates never wake

    Object& copy = e->scene->Instantiate(*tmpl);
    Object* copiedPart = copy.Find("Block");
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_NE(copiedPart, &part);
    EXPECT_EQ(copy.GetComponent<Probe>()->buddy, copiedPart);
    // The copy keeps the template's name and log pointer; a single pair of entries shows that the
    // template itself stayed asleep.
    EXPECT_EQ(log, (std::vector<std::string>{"Pattern.Awake", "Pattern.OnEnable"}));
    copiedPart->transform().localPosition = {9, 9, 0};
    EXPECT_EQ(part.transform().localPosition.x, 2);
}

TEST(ObjectTest, InactiveParentHidesChildrenAndWakesThemLater) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    auto e = plimo::test::MakeEngine();
    Object& parent = e->scene->Create("p");
    Object& child = e->scene->Create("c", &parent);
    child.AddComponent<Probe>().log = &log;
    parent.SetActive(false);
    e->scene->FinishLoading();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Wakes the child inside the call, with no frame needed.
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

}  // namespace
