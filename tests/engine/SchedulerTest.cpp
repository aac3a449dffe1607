/*
 * Checks when delayed calls, repeating calls and coroutines of a component run, by stepping frames
 * of known length. Timers follow the game clock, which stops at time scale zero, and run in the
 * first frame that reaches their due time. Routines run up to their first wait when started and go
 * on from there in later frames. Both belong to the component that started them and end when its
 * object is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"

namespace bv {
namespace {

class Host : public Behaviour<Host> {
public:
    static constexpr const char* TypeName = "Host";
    int pings = 0;
    int pongs = 0;
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
};

struct SchedulerTest : ::testing::Test {
    Engine engine;
    // Built from `engine`, so it must stay declared after it: members are initialised in
    // declaration order.
    Host& host = engine.CreateObject("H").AddComponent<Host>();
    // Frames are stepped by hand; frame k ends at floor(k * 1e6 / 60) microseconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
};

TEST_F(SchedulerTest, DelayedCallRunsInTheFirstFrameAfterItsDelayNeverEarlier) {
    // Starts the delay off zero, at 16666 microseconds. The call is then due at 1016666, which
    // frame 60 (1000000) misses and frame 61 (1016666) meets exactly.
    engine.StepFixed();  // frame 1
    std::int64_t ranAt = -1;
    host.Invoke([&] { ranAt = engine.FrameCount(); }, 1.0f);
    Frames(59);
    EXPECT_EQ(ranAt, -1) << "59 frames are 0.983 s";
    Frames(1);
    EXPECT_EQ(ranAt, 61);
    EXPECT_EQ(engine.GameMicros() - 1000000 / 60, 1000000);
}

TEST_F(SchedulerTest, MemberCallsRunOnTimeAndCancelOnlyTheirOwn) {
    host.Invoke<&Host::Ping>(0.5f);
    EXPECT_TRUE(host.IsInvoking<&Host::Ping>());
    EXPECT_FALSE(host.IsInvoking<&Host::Pong>());
    Frames(29);
    EXPECT_EQ(host.pings, 0) << "29 frames are 0.483 s";
    Frames(1);
    EXPECT_EQ(host.pings, 1);
    EXPECT_FALSE(host.IsInvoking<&Host::Ping>()) << "a single call is gone once it ran";

    // Two repeating calls of the host and one of another host of the same type: cancelling
    // Ping here leaves Pong and the other host's Ping running.
    Host& other = engine.CreateObject("Other").AddComponent<Host>();
    host.InvokeRepeating<&Host::Ping>(0.0f, 0.1f);
    host.InvokeRepeating<&Host::Pong>(0.0f, 0.1f);
    other.InvokeRepeating<&Host::Ping>(0.0f, 0.1f);
    Frames(1);
    EXPECT_EQ(host.pings, 2);
    host.CancelInvoke<&Host::Ping>();
    EXPECT_FALSE(host.IsInvoking<&Host::Ping>());
    EXPECT_TRUE(host.IsInvoking<&Host::Pong>());
    Frames(12);
    EXPECT_EQ(host.pings, 2);
    EXPECT_EQ(host.pongs, 3) << "at 0, 0.1 and 0.2 s";
    EXPECT_EQ(other.pings, 3);
    // Without a method named, this drops all of this host's calls, but not those of the other
    // host.
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking<&Host::Pong>());
    EXPECT_TRUE(other.IsInvoking<&Host::Ping>());
}

TEST_F(SchedulerTest, TimeScaleZeroStopsGameClockWaitsButNotRealTime) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.5f);
    engine.SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.GameMicros(), 0);
    // 120 frames are 2 s of real time, while the 0.5 s wait has not begun to run down. It
    // therefore takes 30 more frames once the scale is back at 1.
    EXPECT_EQ(engine.RealMicros(), 2000000);
    engine.SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsPeriodWithoutDrift) {
    std::vector<std::int64_t> at;
    host.InvokeRepeating([&] { at.push_back(engine.GameMicros()); }, 0.0f, 0.03f);
    Frames(600);  // 10 s
    // First call at once (frame 1), then one per 30 ms on the frame grid: 10 s / 30 ms calls.
    ASSERT_EQ(at.size(), 334u);
    // Call k is due at k * 30 ms, the last one, k = 333, at 9.99 s. Counting each period from the
    // frame the call ran in would stretch it to two frames, 33.3 ms, and give only 300 calls.
    for (size_t k = 0; k < at.size(); ++k) {
        EXPECT_GE(at[k], static_cast<std::int64_t>(k) * 30000);
        EXPECT_LT(at[k], static_cast<std::int64_t>(k) * 30000 + 16667 + 16667);
    }
    host.CancelInvoke();
    Frames(10);
    EXPECT_EQ(at.size(), 334u);
}

TEST_F(SchedulerTest, RepeatingCallDropsPeriodsALongFrameMissedAndKeepsItsPhase) {
    std::vector<std::int64_t> at;
    host.InvokeRepeating([&] { at.push_back(engine.GameMicros()); }, 0.1f, 0.1f);
    // The calls due at 100000, 200000 and 300000 fall into this one frame. The next is due at
    // 400000, not at 450000, a period after the late call.
    engine.Step(350000);  // one frame over three and a half periods
    EXPECT_EQ(at, (std::vector<std::int64_t>{350000})) << "one call for the missed ones";
    engine.Step(40000);  // 0.39: the next is due at 0.4, on the old phase
    EXPECT_EQ(at.size(), 1u);
    engine.Step(10000);
    EXPECT_EQ(at, (std::vector<std::int64_t>{350000, 400000}));
}

// The suspended coroutine keeps a reference to the caller's counter, so the counter must live as
// long as frames are stepped.
Routine CountFrames(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

Routine WaitThenMark(bool& done, float seconds) {
    co_await WaitSeconds(seconds);
    done = true;
}

TEST_F(SchedulerTest, RoutineRunsItsFirstStepAtOnceThenOncePerFrame) {
    int steps = 0;
    host.StartRoutine(CountFrames(steps));
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_EQ(steps, 4);
}

TEST_F(SchedulerTest, RoutineWaitEndsOnTheBoundaryFrame) {
    bool done = false;
    host.StartRoutine(WaitThenMark(done, 0.5f));
    Frames(29);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done) << "thirty frames are exactly 0.5 s in whole microseconds";
}

TEST_F(SchedulerTest, CallsAndRoutinesEndWithTheirOwner) {
    int steps = 0;
    int calls = 0;
    host.StartRoutine(CountFrames(steps));
    host.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    Frames(12);  // 0.2 s: calls at 0.1 and 0.2
    engine.Destroy(host.Object());
    Frames(30);
    // One step when started plus one in each of the 12 frames; the frame that removes the object
    // adds none.
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(calls, 2);
    // The entries themselves are gone from the scheduler, not merely skipped.
    EXPECT_EQ(engine.GetScheduler().TimerCount(), 0u);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, DeactivatingTheObjectEndsItsRoutines) {
    int steps = 0;
    host.StartRoutine(CountFrames(steps));
    host.Object().SetActive(false);
    // Activating again does not revive the routine: had it survived, five frames would bring the
    // count to 6.
    host.Object().SetActive(true);
    Frames(5);
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace bv
