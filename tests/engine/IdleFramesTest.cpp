#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Presentation.h"

namespace bv {
namespace {

// An update that only mirrors what others change: frames with nothing else in them can go by.
class Follower : public Behaviour<Follower> {
public:
    static constexpr const char* TypeName = "Follower";
    int updates = 0;
    std::int64_t UpdateDue() const override { return kDueNever; }

protected:
    void Update(float) override { ++updates; }
};

// An update that says nothing about itself: it may count time, so every frame is due.
class Counter : public Behaviour<Counter> {
public:
    static constexpr const char* TypeName = "Counter";
    float seconds = 0;

protected:
    void Update(float dt) override { seconds += dt; }
};

// Notes the frame each of its calls ran in.
class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* TypeName = "Recorder";
    std::vector<std::int64_t> frames;
    void Note() { frames.push_back(GetEngine().FrameCount()); }
    static Routine WaitReal(Recorder& r, float s) {
        co_await WaitRealSeconds(s);
        r.Note();
    }
    static Routine NextFrameThenNote(Recorder& r) {
        co_await NextFrame();
        r.Note();
    }
    static Routine WaitGame(Recorder& r, float s) {
        co_await WaitSeconds(s);
        r.Note();
        co_await WaitSeconds(s);
        r.Note();
    }
};

struct World {
    Engine engine;
    Recorder& recorder = engine.CreateObject("R").AddComponent<Recorder>();
    Follower& follower = engine.CreateObject("F").AddComponent<Follower>();
    World() { engine.StepFixed(); }  // both start
};

// What a world holds while it waits, set up the same way in two worlds.
struct Waiting {
    const char* what;
    float timeScale;
    std::function<void(Recorder&)> setUp;
    std::size_t calls;  // in the frames run
};

const Waiting kWaiting[] = {
    {"a delayed call", 1.0f, [](Recorder& r) { r.Invoke([&r] { r.Note(); }, 1.0f); }, 1},
    {"a repeating call", 1.0f, [](Recorder& r) { r.InvokeRepeating([&r] { r.Note(); }, 0.25f, 0.7f); }, 6},
    {"a routine on the game clock, slowed", 0.5f, [](Recorder& r) { r.StartRoutine(Recorder::WaitGame(r, 0.4f)); }, 2},
    {"a routine on the real clock, the game stopped", 0.0f,
     [](Recorder& r) { r.StartRoutine(Recorder::WaitReal(r, 1.5f)); }, 1},
    {"a delayed call, the game stopped", 0.0f, [](Recorder& r) { r.Invoke([&r] { r.Note(); }, 0.1f); }, 0},
};

TEST(IdleFramesTest, FramesThatGoByUnsteppedLeaveTheClocksAndTheCallsWhereSteppingWould) {
    constexpr std::int64_t kFrames = 240;
    for (const Waiting& w : kWaiting) {
        World stepped, resting;
        for (World* world : {&stepped, &resting}) {
            world->engine.SetTimeScale(w.timeScale);
            w.setUp(world->recorder);
        }
        while (stepped.engine.FrameCount() < kFrames) stepped.engine.StepFixed();
        // As a loop that sleeps does: the frames with nothing due go by, the one due is stepped.
        std::size_t steps = 0;
        while (resting.engine.FrameCount() < kFrames) {
            resting.engine.SkipIdleFrames(kFrames - resting.engine.FrameCount());
            if (resting.engine.FrameCount() == kFrames) break;
            resting.engine.StepFixed();
            ++steps;
        }
        EXPECT_EQ(stepped.recorder.frames.size(), w.calls) << w.what;
        EXPECT_EQ(resting.recorder.frames, stepped.recorder.frames) << w.what;
        EXPECT_EQ(resting.engine.FrameCount(), stepped.engine.FrameCount()) << w.what;
        EXPECT_EQ(resting.engine.RealMicros(), stepped.engine.RealMicros()) << w.what;
        EXPECT_EQ(resting.engine.GameMicros(), stepped.engine.GameMicros()) << w.what;
        EXPECT_EQ(steps, w.calls) << w.what << ": only the frames something was due in were stepped";
        EXPECT_EQ(resting.follower.updates, static_cast<int>(steps) + 1) << w.what << ": and only they updated";
    }
}

TEST(IdleFramesTest, AStillWorldHasNothingDueAndATimerWakesItInTheFrameItIsDueIn) {
    World world;
    Engine& engine = world.engine;
    EXPECT_EQ(engine.NextDue(), kDueNever);
    EXPECT_TRUE(engine.NextFrameIdle());
    EXPECT_EQ(engine.SkipIdleFrames(6000), 6000) << "nothing to stop at";

    // Due one second on: frame k ends at floor(k * 1e6 / 60), so the 60th frame from here is
    // the first to reach it, and the 59 before it go by.
    const std::int64_t start = engine.RealMicros();
    const std::int64_t frame = engine.FrameCount();
    world.recorder.Invoke([&] { world.recorder.Note(); }, 1.0f);
    EXPECT_EQ(engine.NextDue(), start + 1000000);
    EXPECT_EQ(engine.SkipIdleFrames(6000), 59);
    EXPECT_FALSE(engine.NextFrameIdle());
    EXPECT_EQ(engine.SkipIdleFrames(6000), 0) << "the frame it is due in is stepped";
    engine.StepFixed();
    EXPECT_EQ(world.recorder.frames, std::vector<std::int64_t>{frame + 60});
    EXPECT_EQ(engine.NextDue(), kDueNever);

    // Slowed to half, game time comes at half the pace; stopped, it never comes.
    world.recorder.Invoke([&] { world.recorder.Note(); }, 1.0f);
    engine.SetTimeScale(0.5f);
    EXPECT_EQ(engine.NextDue(), engine.RealMicros() + 2000000);
    engine.SetTimeScale(0.0f);
    EXPECT_EQ(engine.NextDue(), kDueNever);
    // The end of a stretch the caller names stops the frames going by as well.
    EXPECT_EQ(engine.SkipIdleFrames(6000, engine.RealMicros() + 100000), 5);
}

TEST(IdleFramesTest, TheNextFrameIsDueWhileAnythingMovesStartsGoesOrWaitsForIt) {
    struct Case {
        const char* what;
        std::function<void(World&)> make;
        bool due;
    };
    const Case cases[] = {
        {"a tween running", [](World& w) { TweenScale::Begin(w.follower.Object(), 1.0f, {2, 2, 1}); }, true},
        {"a tween that has finished",
         [](World& w) {
             TweenScale::Begin(w.follower.Object(), 0.1f, {2, 2, 1});
             for (int i = 0; i < 10; ++i) w.engine.StepFixed();
         },
         false},
        {"an update that may count time", [](World& w) { w.engine.CreateObject("C").AddComponent<Counter>(); }, true},
        {"a counting update switched off",
         [](World& w) {
             w.engine.CreateObject("C").AddComponent<Counter>().SetEnabled(false);
             w.engine.StepFixed();
         },
         false},
        {"a follower yet to start", [](World& w) { w.engine.CreateObject("G").AddComponent<Follower>(); }, true},
        {"an object to be destroyed", [](World& w) { w.engine.Destroy(w.follower.Object()); }, true},
        {"a routine waiting for the next frame",
         [](World& w) { w.recorder.StartRoutine(Recorder::NextFrameThenNote(w.recorder)); },
         true},
        {"a check that says now", [](World& w) { w.engine.AddDueCheck([] { return kDueNow; }); }, true},
    };
    for (const Case& c : cases) {
        World world;
        c.make(world);
        EXPECT_EQ(world.engine.NextDue() == kDueNow, c.due) << c.what;
        EXPECT_EQ(world.engine.NextFrameIdle(), !c.due) << c.what;
    }

    // A service's own time counts with the rest: here the earliest.
    World world;
    world.recorder.Invoke([] {}, 1.0f);
    world.engine.AddDueCheck([&world] { return world.engine.RealMicros() + 250000; });
    EXPECT_EQ(world.engine.NextDue(), world.engine.RealMicros() + 250000);
}

TEST(IdleFramesTest, ASwingHeldStillUnderReducedMotionLetsFramesGoByAndKeepsItsClock) {
    struct Reset {
        ~Reset() { Presentation::SetReducedMotion(false); }
    } reset;
    Presentation::SetReducedMotion(true);
    World stepped, resting;
    for (World* w : {&stepped, &resting}) {
        auto& swing = TweenPosition::Begin(w->follower.Object(), 0.8f, {0, 10, 0});
        swing.style = TweenStyle::PingPong;
        EXPECT_EQ(w->engine.NextDue(), kDueNow) << "its first tick sets it in the middle";
        w->engine.StepFixed();
    }
    EXPECT_EQ(resting.engine.NextDue(), kDueNever) << "held still, it changes nothing";
    EXPECT_EQ(resting.engine.SkipIdleFrames(100), 100);
    for (int i = 0; i < 100; ++i) stepped.engine.StepFixed();
    const auto* held = resting.follower.Object().GetComponent<TweenPosition>();
    const auto* ticked = stepped.follower.Object().GetComponent<TweenPosition>();
    EXPECT_EQ(held->ElapsedSeconds(), ticked->ElapsedSeconds()) << "its clock counted the frames that went by";
    EXPECT_EQ(resting.follower.Object().localPosition.y, stepped.follower.Object().localPosition.y);

    // Moving again, it swings from where its clock says, as the one ticked all along.
    Presentation::SetReducedMotion(false);
    EXPECT_EQ(resting.engine.NextDue(), kDueNow);
    resting.engine.StepFixed();
    stepped.engine.StepFixed();
    EXPECT_EQ(resting.follower.Object().localPosition.y, stepped.follower.Object().localPosition.y);
}

}  // namespace
}  // namespace bv
