/*
 * Checks how ScreenManager decides that a screen has a notch, from its aspect or from an inset at
 * the top, and what it does to the anchors it finds when it starts. It also checks that one
 * manager at a time is registered as the instance. The scene tests step frames by hand, because
 * the decision falls when the component starts, not when it is added.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/UIRoot.h"
#include "game/services/ScreenManager.h"

namespace bv {
namespace {

// Height over width must be above 2.16. With a width of 1080, 2332 gives about 2.1593 and is
// plain, while 2333 gives about 2.1602 and is a notch. A width of 0 is answered with false.
TEST(ScreenTest, NotchDecisionAtTheBoundarySizes) {
    struct Case {
        int w, h;
        bool notch;
    };
    const Case cases[] = {
        {1080, 1920, false}, {1080, 2160, false}, {1080, 2280, false}, {1000, 2160, false},  // exactly 2.16f
        {500, 1080, false},  {1080, 2332, false}, {1080, 2333, true},  {1125, 2436, true},
        {1080, 2340, true},  {1080, 2400, true},  {1920, 1080, false}, {0, 1920, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenManager::IsNotchAspect(c.w, c.h), c.notch) << c.w << " x " << c.h;
}

// The renderer is declared before the engine, which keeps a plain pointer to it, so it outlives
// the engine. The default 1125 x 2436 is about 2.165, a notch screen; tests that need a plain one
// change the size before the first frame.
struct ScreenManagerTest : ::testing::Test {
    NullRenderer renderer{{1125, 2436}};
    Engine engine;
    ScreenManagerTest() { engine.services.renderer = &renderer; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
};

TEST_F(ScreenManagerTest, DecidesOnceAtStartAndNeverGoesBack) {
    engine.CreateObject("UIRoot").AddComponent<UIRoot>();
    auto& screen = engine.CreateObject("ScreenManager").AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), &screen);
    EXPECT_FALSE(screen.IsNotchScreen()) << "false until it starts";
    Frames(1);
    EXPECT_TRUE(screen.IsNotchScreen());
    renderer.SetOutputSize({1080, 1920});
    // 1080 x 1920 is only about 1.78, so deciding afresh from the aspect would give false.
    screen.SetScreen();
    EXPECT_TRUE(screen.IsNotchScreen()) << "a shorter window later changes nothing";
}

TEST_F(ScreenManagerTest, AScreenWithACutOutAtTheTopIsANotchScreenWhateverItsAspect) {
    renderer.SetOutputSize({1080, 1920});
    engine.CreateObject("UIRoot").AddComponent<UIRoot>();
    auto& plain = engine.CreateObject("ScreenManager").AddComponent<ScreenManager>();
    Frames(1);
    EXPECT_FALSE(plain.IsNotchScreen()) << "9:16 with no inset";
    // The first manager has to be gone before the next is added, or the new one would count as a
    // second and destroy its own object.
    engine.Destroy(plain.Object());
    Frames(1);
    Application::SetSafeAreaTop(96);
    auto& cut = engine.CreateObject("ScreenManager").AddComponent<ScreenManager>();
    Frames(1);
    // The inset is shared by the whole process, so it is put back before the check. The manager
    // has already decided in the frame above.
    Application::SetSafeAreaTop(0);
    EXPECT_TRUE(cut.IsNotchScreen());
}

TEST_F(ScreenManagerTest, ASecondManagerDestroysItsOwnObject) {
    auto& first = engine.CreateObject("First").AddComponent<ScreenManager>();
    // Held as a Ref because the object goes away during the test; the Ref then reads as empty,
    // where a plain reference would dangle.
    Ref<SceneObject> second = engine.CreateObject("Second");
    second->AddComponent<ScreenManager>();
    EXPECT_TRUE(second->PendingDestroy());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ScreenManager::Instance(), &first);
}

// Destroying the registered manager must free its place, otherwise the next one would be taken for
// a duplicate.
TEST_F(ScreenManagerTest, InstanceIsEmptyWithoutOneAndAfterItsSceneIsGone) {
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    auto& o = engine.CreateObject("ScreenManager");
    o.AddComponent<ScreenManager>();
    engine.Destroy(o);
    Frames(1);
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    auto& next = engine.CreateObject("Next").AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), &next) << "the next scene's manager registers";
}

TEST_F(ScreenManagerTest, AnchorsPresentAtStartPlaceTheirObjectOnceThenStayOff) {
    engine.CreateObject("UIRoot").AddComponent<UIRoot>();
    auto& top = engine.CreateObject("Top");
    auto& anchor = top.AddComponent<Anchor>();
    anchor.side = AnchorSide::Top;
    auto& hidden = engine.CreateObject("Hidden");
    auto& hiddenAnchor = hidden.AddComponent<Anchor>();
    hidden.SetActive(false);
    engine.CreateObject("ScreenManager").AddComponent<ScreenManager>();
    Frames(1);  // ScreenManager starts before the anchors' first update in this frame
    EXPECT_TRUE(anchor.runOnlyOnce);
    EXPECT_FALSE(hiddenAnchor.runOnlyOnce) << "only anchors on active objects";
    // The anchor has placed its object and switched itself off by now, so the position read below
    // is final.
    Frames(1);
    EXPECT_FALSE(anchor.Enabled());
    const float placed = top.localPosition.y;
    EXPECT_GT(placed, 0.0f);
    top.localPosition.y = 5;
    Frames(3);
    EXPECT_EQ(top.localPosition.y, 5.0f) << "moving it afterwards is not undone";

    // The manager marks anchors only as it starts, so one added afterwards stays enabled.
    auto& later = engine.CreateObject("Later").AddComponent<Anchor>();
    Frames(2);
    EXPECT_FALSE(later.runOnlyOnce) << "anchors made later are not touched";
    EXPECT_TRUE(later.Enabled());
}

}  // namespace
}  // namespace bv
