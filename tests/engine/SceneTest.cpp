/*
 * Steps an Engine by hand and checks which component callbacks run, in what order and in which
 * frame. Recorder components append each callback to one shared list, which the tests compare with
 * the expected sequence. Waking happens as soon as a component is added to an active object, while
 * Start and Update wait for a frame. Destroying only marks an object: lookups skip it from then
 * on, but handles to it stay valid until the frame ends or Flush runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace bv {
namespace {

// Shared by all recorders, so the order across objects shows too. It outlives each test, hence the
// clearing in SetUp.
std::vector<std::string> g_calls;

class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* TypeName = "Recorder";
    // Read at the time of each callback: a tag set after AddComponent shows from the next entry
    // on, while Awake and OnEnable were already logged as "r".
    std::string tag = "r";
    int updates = 0;
    void Hit() { g_calls.push_back(tag + ".Hit"); }
    // CallHandler finds a method by the name registered here; being a public method is not enough.
    static void Describe(TypeBuilder<Recorder>& b) { b.Handler("Hit", &Recorder::Hit); }

protected:
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update(float) override {
        ++updates;
        g_calls.push_back(tag + ".Update");
    }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Thrower : public Behaviour<Thrower> {
public:
    static constexpr const char* TypeName = "Thrower";

protected:
    void Update(float) override { throw std::runtime_error("boom"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndStartWaitsForTheNextFrame) {
    auto& o = engine.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.StepFixed();
    engine.StepFixed();
    // Switching off and on logs one OnDisable and one OnEnable, with no second Awake or Start.
    o.SetActive(false);
    o.SetActive(true);
    engine.Destroy(o);
    // Checked before the next step, because that frame frees the component and leaves `r`
    // dangling.
    EXPECT_EQ(r.updates, 2);
    engine.StepFixed();  // pending destroy: skipped by update, gone at the end of the frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update",
                                                 "r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectWakesWhenFirstActivated) {
    auto& o = engine.CreateObject("A");
    // Switched off before the component is added, so Awake is held back until the first activation
    // instead of running inside AddComponent.
    o.SetActive(false);
    o.AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredTakesChildrenAndEmptiesHandles) {
    auto& parent = engine.CreateObject("P");
    auto& child = parent.CreateChild("C");
    auto& rc = child.AddComponent<Recorder>();
    rc.tag = "child";
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(rc);
    engine.Destroy(parent);
    engine.Destroy(parent);  // a second request is ignored
    EXPECT_TRUE(parentRef && childRef && compRef);
    EXPECT_EQ(engine.Find("C"), nullptr) << "an object waiting for destruction is not found";
    engine.Flush();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    // The log holds copies of the strings, so it can still be read once the recorder is gone.
    EXPECT_EQ(g_calls.back(), "child.OnDestroy");
}

struct Spawner : Behaviour<Spawner> {
    static constexpr const char* TypeName = "Spawner";
    bool done = false;
    void Update(float) override {
        // Without this guard the second frame would spawn another child and add its Awake and
        // OnEnable to the expected list.
        if (done) return;
        done = true;
        Object().CreateChild("late").AddComponent<Recorder>().tag = "late";
    }
};

TEST_F(SceneTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
    engine.CreateObject("S").AddComponent<Spawner>();
    engine.StepFixed();  // Spawner starts and spawns; the child wakes (before its tag is set), no update
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.StepFixed();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(SceneTest, FindAndComponentLookupSkipInactiveAndDestroyed) {
    auto& a = engine.CreateObject("Twin");
    auto& b = engine.CreateObject("Twin");
    b.AddComponent<Recorder>();
    a.SetActive(false);
    // The inactive twin was created first, so getting `b` shows that it was passed over.
    EXPECT_EQ(engine.Find("Twin"), &b);
    EXPECT_EQ(engine.FindComponent<Recorder>(), b.GetComponent<Recorder>());
    engine.Destroy(b);
    // Both twins still exist here, but one is inactive and the other waits for destruction.
    EXPECT_EQ(engine.Find("Twin"), nullptr);
    EXPECT_EQ(engine.FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(a.FindChild(""), &a);
}

TEST_F(SceneTest, CallsByNameReachDeclaredHandlersOnly) {
    auto& r = engine.CreateObject("M").AddComponent<Recorder>();
    EXPECT_TRUE(r.CallHandler("Hit"));
    EXPECT_FALSE(r.CallHandler("Missing"));
    EXPECT_EQ(g_calls.back(), "r.Hit");
}

TEST_F(SceneTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> logged;
    Log::SetEchoToStderr(false);
    int id = Log::AddReceiver([&](const std::string& m, const std::string& st, LogKind k) {
        if (k == LogKind::Exception) logged.push_back(m + "|" + st);
    });
    engine.CreateObject("T").AddComponent<Thrower>();
    auto& r = engine.CreateObject("R").AddComponent<Recorder>();
    engine.StepFixed();
    engine.StepFixed();
    // Undone before the ASSERT below, which leaves the test when it fails: the receiver holds a
    // reference to the local `logged`, and both log settings outlast this test.
    Log::RemoveReceiver(id);
    Log::SetEchoToStderr(true);
    EXPECT_EQ(r.updates, 2);
    // One entry per frame: a component that threw is called again in the next frame, not switched
    // off.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "boom|at Thrower.Update");
}

TEST_F(SceneTest, ReplaceSceneDestroysTheOldSceneAtTheEndOfTheFrame) {
    auto& old = engine.CreateObject("Old");
    Ref<SceneObject> oldRef(old);
    // Hangs under the persistent root, so replacing the scene does not touch it.
    auto& keep = engine.CreateObject("Overlay", &engine.PersistentRoot());
    // The builder has run by the time this returns, so "New" is found without stepping a frame.
    engine.ReplaceScene([](SceneObject& root) { root.CreateChild("New"); });
    EXPECT_EQ(engine.Find("Old"), nullptr);
    ASSERT_NE(engine.Find("New"), nullptr);
    engine.StepFixed();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(engine.Find("Overlay"), &keep);
}

}  // namespace
}  // namespace bv
