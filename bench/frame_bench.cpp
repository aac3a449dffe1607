// Cost of one frame step of the engine core: 1,000 objects with a component each and
// 200 live timers and routines, stepped with the fixed 1/60 s step.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"

namespace {

using namespace bv;

class Spinner : public Behaviour<Spinner> {
public:
    static constexpr const char* TypeName = "Spinner";
    float angle = 0;

protected:
    void Update(float dt) override { Object().localRotation.z = angle += 90.0f * dt; }
};

Routine Pulse(SceneObject& o) {
    for (;;) {
        o.localScale.x = o.localScale.x > 1.0f ? 1.0f : 1.1f;
        co_await WaitSeconds(0.25f);
    }
}

void BM_FrameStep(benchmark::State& state) {
    Engine engine;
    auto& root = engine.CreateObject("Root");
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i) {
        // A shallow tree, as screens are: 50 panels of 20 children.
        SceneObject& parent = i % 20 == 0 ? root.CreateChild("Panel" + std::to_string(i)) : *root.Children().back();
        spinners.push_back(&parent.CreateChild("Item" + std::to_string(i)).AddComponent<Spinner>());
    }
    for (int i = 0; i < 100; ++i) {
        spinners[static_cast<size_t>(i) * 10]->InvokeRepeating([] {}, 0.0f, 0.03f);
        spinners[static_cast<size_t>(i) * 10 + 5]->StartRoutine(Pulse(spinners[static_cast<size_t>(i) * 10 + 5]->Object()));
    }
    engine.StepFixed();
    for (auto _ : state) engine.StepFixed();
    state.counters["timers"] = static_cast<double>(engine.GetScheduler().TimerCount());
    state.counters["routines"] = static_cast<double>(engine.GetScheduler().RoutineCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
