/*
 * Steps a real engine frame by frame to check tweens, and sets points directly on a Bezier spline
 * to check that. The tween tests share one fixture object: Begin puts a tween on an object,
 * StepFixed moves time on, and the test reads the transform or the alpha back. A frame is a
 * sixtieth of a second and a tween's first frame shows its start, so a tween of one second ends on
 * frame 61. That extra frame is behind counts such as 31 and 91.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/EventDelegate.h"
#include "engine/spline/BezierSpline.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Sprite.h"

namespace bv {
namespace {

// The engine has to be declared before the object, since members are initialised in that order and
// the object is created from the engine.
struct TweenTest : ::testing::Test {
    Engine engine;
    SceneObject& obj = engine.CreateObject("O");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
};

TEST_F(TweenTest, LinearTweenHitsStartMiddleAndExactlyTheEndWithOneCallback) {
    obj.localPosition = {0, 100, 0};
    auto& t = TweenPosition::Begin(obj, 1.0f, {0, 700, 0});
    int finished = 0;
    float valueAtCallback = 0;
    t.finishedCallbacks.push_back([&] {
        ++finished;
        valueAtCallback = obj.localPosition.y;
    });
    Frames(1);
    EXPECT_FLOAT_EQ(obj.localPosition.y, 100);
    Frames(30);
    EXPECT_FLOAT_EQ(obj.localPosition.y, 400);
    Frames(29);
    // After 60 frames the tween has run for 59/60 s, which gives 100 + 600 * 59/60 = 690, so the
    // callback is still one frame away.
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(obj.localPosition.y, 690, 0.01);
    Frames(1);
    EXPECT_EQ(obj.localPosition.y, 700.0f);
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(valueAtCallback, 700.0f);
    EXPECT_FALSE(t.Enabled());
}

TEST_F(TweenTest, RealTimeTweenIgnoresTimeScale) {
    auto& w = obj.AddComponent<Sprite>();
    w.SetAlpha(1);
    TweenAlpha::Begin(obj, 0.5f, 0.0f);
    engine.SetTimeScale(0);
    Frames(31);
    EXPECT_EQ(w.Alpha(), 0.0f);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndAtOnce) {
    TweenScale::Begin(obj, 0.0f, {3, 3, 3});
    Frames(1);
    EXPECT_EQ(obj.localScale, (Vec3{3, 3, 3}));
}

TEST_F(TweenTest, PingPongAndLoopStyles) {
    auto& t = TweenRotation::Begin(obj, 1.0f, {0, 0, 10});
    t.style = TweenStyle::PingPong;
    Frames(91);  // 1.5 s: half way back
    EXPECT_NEAR(obj.localRotation.z, 5, 1e-3);
    t.style = TweenStyle::Loop;
    Frames(30);  // 2.0 s: a loop starts again
    EXPECT_NEAR(obj.localRotation.z, 0, 1e-3);
    EXPECT_TRUE(t.Enabled());
}

// The flag is static state that outlives a test, so the destructor resets it for the tests that
// follow.
struct ReducedMotionTweenTest : TweenTest {
    ReducedMotionTweenTest() { Presentation::SetReducedMotion(true); }
    ~ReducedMotionTweenTest() override { Presentation::SetReducedMotion(false); }
};

TEST_F(ReducedMotionTweenTest, AOnceMotionStandsAtItsEndAtOnceAndFinishesOnTime) {
    auto& t = TweenScale::Begin(obj, 0.2f, {1, 1, 1});
    // Zeroed after Begin, so the scale of 1 expected below can come only from the tween writing
    // it.
    obj.localScale = {};
    int finished = 0;
    t.finishedCallbacks.push_back([&] { ++finished; });
    Frames(1);
    EXPECT_EQ(obj.localScale, (Vec3{1, 1, 1})) << "no zoom: there from its first frame";
    Frames(11);
    EXPECT_EQ(finished, 0);
    // 0.2 s is 12 frames, plus the one that shows the start: the callback is due on frame 13.
    Frames(1);
    EXPECT_EQ(finished, 1) << "at 0.2 s, as with the zoom";
}

TEST_F(ReducedMotionTweenTest, ARepeatingMotionRestsMidSwingAndAFadeStillRuns) {
    auto& swing = TweenPosition::Begin(obj, 0.5f, {0, 0, 0});
    swing.from = {-14, 85, 0};
    swing.to = {14, 85, 0};
    swing.style = TweenStyle::PingPong;
    SceneObject& other = engine.CreateObject("Fading");
    auto& w = other.AddComponent<Sprite>();
    auto& fade = TweenAlpha::Begin(other, 1.0f, 0.0f);
    fade.style = TweenStyle::PingPong;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Rest is the midpoint of from and to: x = (-14 + 14) / 2 = 0, while y is 85 at both ends.
        ASSERT_EQ(obj.localPosition, (Vec3{0, 85, 0})) << "frame " << i;
    }
    EXPECT_NEAR(w.Alpha(), 1 - 39 / 60.0f, 1e-3) << "fades are not motion (time counts from the second frame)";

    // A turn that carries meaning says so, and keeps turning.
    auto& spinner = TweenRotation::Begin(other, 1.0f, {0, 0, -360});
    spinner.motion = false;
    Frames(31);
    EXPECT_NEAR(other.localRotation.z, -180, 1e-3);
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweenWithoutCallback) {
    auto& t = TweenPosition::Begin(obj, 0.2f, {1, 1, 1});
    bool called = false;
    t.finishedCallbacks.push_back([&] { called = true; });
    engine.Destroy(obj);
    Frames(30);
    EXPECT_FALSE(called);
}

struct Ender : Behaviour<Ender> {
    static constexpr const char* TypeName = "Ender";
    int ends = 0;
    void End() { ++ends; }
};

TEST_F(TweenTest, DelegateWiredInCodeRunsBeforeTheCallbacksAndNeverOnATargetThatIsGoing) {
    auto& ender = engine.CreateObject("E").AddComponent<Ender>();
    auto& t = TweenPosition::Begin(obj, 0.1f, {1, 1, 1});
    t.onFinished.push_back(EventDelegate::To<&Ender::End>(ender));
    std::vector<int> endsSeen;
    t.finishedCallbacks.push_back([&] { endsSeen.push_back(ender.ends); });
    Frames(10);
    // A single 1 shows both that the tween finished once and that the delegate had already run
    // when the callback read the count.
    EXPECT_EQ(endsSeen, (std::vector<int>{1}));

    engine.Destroy(ender);
    EXPECT_FALSE(t.onFinished[0].Fire());
    EXPECT_EQ(ender.ends, 1);
}

TEST(BezierSplineTest, MovingAnEndPointDragsItsHandleAndSamplesIncludeBothEnds) {
    Engine engine;
    auto& s = engine.CreateObject("S").AddComponent<BezierSpline>();
    // End points go in before handles, because setting an end point shifts the handle next to it.
    s.SetControlPoint(0, {0, 0, 0});
    s.SetControlPoint(3, {100, 0, 0});
    s.SetControlPoint(1, {0, 100, 0});
    s.SetControlPoint(2, {100, 100, 0});
    s.SetControlPoint(3, {150, 20, 0});  // end point moves by (50, 20)
    EXPECT_EQ(s.GetControlPoint(2), (Vec3{150, 120, 0}));
    s.SetControlPoint(0, {-10, 0, 0});
    EXPECT_EQ(s.GetControlPoint(1), (Vec3{-10, 100, 0}));
    s.SetControlPoint(1, {5, 5, 0});  // a handle moves alone
    EXPECT_EQ(s.GetControlPoint(0), (Vec3{-10, 0, 0}));

    auto pts = s.Sample(20);
    ASSERT_EQ(pts.size(), 20u);
    EXPECT_EQ(pts.front(), s.GetControlPoint(0));
    EXPECT_EQ(pts.back(), s.GetControlPoint(3));
    Vec3 mid = CubicBezier({s.GetControlPoint(0), s.GetControlPoint(1), s.GetControlPoint(2), s.GetControlPoint(3)}, 0.5f);
    // At 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = 605 / 8 = 75.625.
    EXPECT_NEAR(mid.x, (-10 + 3 * 5 + 3 * 150 + 150) / 8.0f, 1e-3);
    EXPECT_TRUE(s.Sample(0).empty());
    EXPECT_EQ(s.Sample(1).size(), 1u);
}

}  // namespace
}  // namespace bv
