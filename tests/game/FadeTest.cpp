/*
 * Checks a screen overlay's fades by stepping an engine frame by frame, where 60 frames make one
 * second. The tests drive one FadeController, read the alpha of the UITexture beside it, and count
 * frames until the fade's callback runs. InFrame starts a fade from within a step, so the frames
 * counted afterwards begin at the fade's own frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UITexture.h"
#include "game/services/FadeController.h"

namespace bv {
namespace {

struct FadeTest : ::testing::Test {
    Engine engine;
    SceneObject& overlay = engine.CreateObject("Fader");
    UITexture& widget = overlay.AddComponent<UITexture>();
    FadeController& fader = overlay.AddComponent<FadeController>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    /// Starts a fade inside a frame, as the game does (from a handler or another routine).
    void InFrame(std::function<void()> fn) {
        // fn is set after the component is added, so this relies on Start waiting for the next
        // StepFixed; calling an empty std::function would throw.
        auto& host = engine.CreateObject("Host").AddComponent<Host>();
        host.fn = std::move(fn);
        engine.StepFixed();
    }
    struct Host : Behaviour<Host> {
        static constexpr const char* TypeName = "Host";
        std::function<void()> fn;
        void Start() override { fn(); }
    };
};

TEST_F(FadeTest, FadeInSnapsOpaqueRevealsOverOneSecondThenRunsItsEvent) {
    widget.SetAlpha(0);
    std::int64_t ranAt = -1, startedAt = -1;
    InFrame([&] {
        startedAt = engine.FrameCount();
        fader.FadeIn(1.0f, [&] { ranAt = engine.FrameCount(); });
        EXPECT_EQ(widget.Alpha(), 1.0f) << "snapped in the starting frame";
    });
    EXPECT_EQ(widget.Alpha(), 1.0f);
    // 30 of 60 frames are half the fade, hence 1 - 30/60 = 0.5; 29 more stop one frame short of
    // the callback.
    Frames(30);
    EXPECT_NEAR(widget.Alpha(), 0.5f, 1e-4);
    Frames(29);
    EXPECT_EQ(ranAt, -1) << "never before a full second of game time";
    EXPECT_GT(widget.Alpha(), 0.0f);
    Frames(1);
    EXPECT_EQ(ranAt, startedAt + 60);
    EXPECT_EQ(widget.Alpha(), 0.0f) << "the tween ends exactly on its target";
    Frames(5);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST_F(FadeTest, FadeOutSnapsTransparentThenHidesTheScreen) {
    widget.SetAlpha(1);
    bool ran = false;
    InFrame([&] { fader.FadeOut(1.0f, [&] { ran = true; }); });
    EXPECT_EQ(widget.Alpha(), 0.0f);
    Frames(60);
    EXPECT_TRUE(ran);
    EXPECT_EQ(widget.Alpha(), 1.0f);
    Frames(30);
    EXPECT_EQ(widget.Alpha(), 1.0f) << "stays opaque until the next fade in";
}

TEST_F(FadeTest, WithoutANextEventTheRoutineJustEnds) {
    InFrame([&] { fader.StartRoutine(fader.CoFadeIn(1.0f, nullptr)); });
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 1u);
    Frames(60);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
    EXPECT_EQ(widget.Alpha(), 0.0f);
}

TEST_F(FadeTest, StoppedGameClockHoldsTheEventButNotTheTween) {
    bool ran = false;
    InFrame([&] { fader.FadeIn(1.0f, [&] { ran = true; }); });
    engine.SetTimeScale(0);
    // 120 stopped frames are two real seconds, enough for the tween to end, yet they add nothing
    // to the callback's wait, which still needs its full 60 frames.
    Frames(120);
    EXPECT_EQ(widget.Alpha(), 0.0f) << "the tween runs on the real clock";
    EXPECT_FALSE(ran);
    engine.SetTimeScale(1);
    Frames(59);
    EXPECT_FALSE(ran);
    Frames(1);
    EXPECT_TRUE(ran);
}

TEST_F(FadeTest, OverlappingFadesShareTheTweenButKeepTheirOwnEvents) {
    std::vector<std::string> events;
    InFrame([&] { fader.FadeOut(1.0f, [&] { events.push_back("out"); }); });
    Frames(29);
    fader.FadeIn(1.0f, [&] { events.push_back("in"); });
    EXPECT_EQ(widget.Alpha(), 1.0f);
    EXPECT_EQ(overlay.Components().size(), 3u) << "one alpha tween, restarted";
    // 29 + 31 = 60 frames bring the first callback, while the second fade is only about halfway
    // from 1 to 0; had the first tween gone on, alpha would be near 1.
    Frames(31);
    EXPECT_EQ(events, std::vector<std::string>{"out"});
    EXPECT_LT(widget.Alpha(), 0.6f) << "the later fade owns the alpha";
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"out", "in"}));
}

}  // namespace
}  // namespace bv
