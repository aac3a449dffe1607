/*
 * Steps an Engine by hand, a sixtieth of a second per frame, to see when DeferredCalls runs what
 * Post was given. The delay counts real time, so neither a zero time scale nor a new scene holds
 * it back. Destroying the queue drops what still waits, and with no engine alive Post runs the
 * call before it returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"
#include "platform/local/DeferredCalls.h"

namespace bv {
namespace {

TEST(DeferredCallsTest, RunsOnTheRealClockThroughAPauseAndASceneLoad) {
    Engine engine;
    DeferredCalls calls;
    std::int64_t ranAt = -1;
    engine.StepFixed();
    calls.Post(0.5f, [&] { ranAt = engine.FrameCount(); });
    EXPECT_EQ(calls.Pending(), 1u);
    engine.SetTimeScale(0);
    engine.ReplaceScene([](SceneObject&) {});
    // One frame ran before Post, so these end at frame 30, one short of the delay.
    for (int i = 0; i < 29; ++i) engine.StepFixed();
    EXPECT_EQ(ranAt, -1);
    engine.StepFixed();
    EXPECT_EQ(ranAt, 31) << "thirty frames are exactly 0.5 s of real time";
    EXPECT_EQ(calls.Pending(), 0u);
}

TEST(DeferredCallsTest, CallsStillQueuedWhenTheOwnerGoesAreDroppedWithTheirHost) {
    Engine engine;
    auto calls = std::make_unique<DeferredCalls>();
    int ran = 0;
    calls->Post(0.1f, [&] { ++ran; });
    calls->Post(0.0f, [&] { ++ran; });
    calls.reset();
    for (int i = 0; i < 30; ++i) engine.StepFixed();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
    EXPECT_TRUE(engine.PersistentRoot().Components().empty()) << "nothing is left behind on the engine";
}

TEST(DeferredCallsTest, WithoutAnEngineACallRunsAtOnceAndANewEngineGetsItsOwnHost) {
    DeferredCalls calls;
    int ran = 0;
    calls.Post(1.0f, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // Each round's engine dies with its scope, so the second round needs a new host.
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        calls.Post(0.0f, [&] { ++ran; });
        engine.StepFixed();
    }
    EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace bv
