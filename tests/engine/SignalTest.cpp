#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Signal.h"

namespace bv {
namespace {

std::vector<std::string> g_heard;

struct Listener : Behaviour<Listener> {
    static constexpr const char* TypeName = "Listener";
    void Hear(int value) { g_heard.push_back(Object().name + ":" + std::to_string(value)); }
};

TEST(SignalTest, ListenersHearInConnectOrderAndNoneThatIsGoingOrGone) {
    g_heard.clear();
    Engine engine;
    Signal<int> signal;
    auto& a = engine.CreateObject("a").AddComponent<Listener>();
    auto& b = engine.CreateObject("b").AddComponent<Listener>();
    auto& c = engine.CreateObject("c").AddComponent<Listener>();
    signal.Connect<&Listener::Hear>(b);
    signal.Connect<&Listener::Hear>(a);
    signal.Connect<&Listener::Hear>(c);
    signal.Emit(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b:1", "a:1", "c:1"}));

    // Destroyed in this frame: not called, as no other engine call reaches it; gone after the
    // frame: dropped without harm.
    engine.Destroy(a);
    signal.Emit(2);
    engine.StepFixed();
    signal.Emit(3);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b:1", "a:1", "c:1", "b:2", "c:2", "b:3", "c:3"}));
}

}  // namespace
}  // namespace bv
