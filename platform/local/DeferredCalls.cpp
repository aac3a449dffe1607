#include "platform/local/DeferredCalls.h"

#include <vector>

#include "engine/scene/Engine.h"

namespace bv {

struct DeferredCalls::State {
    struct Call {
        std::int64_t due;
        std::function<void()> fn;
    };
    std::vector<Call> calls;
    Engine* hooked = nullptr;

    void Run(Engine& engine) {
        // Calls may post more; those wait for a later frame.
        std::vector<Call> due;
        for (auto it = calls.begin(); it != calls.end();) {
            if (it->due <= engine.RealMicros()) {
                due.push_back(std::move(*it));
                it = calls.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& c : due) Engine::Guard(nullptr, "platform callback", c.fn);
    }
};

DeferredCalls::DeferredCalls() : state_(std::make_shared<State>()) {}

DeferredCalls::~DeferredCalls() { state_->calls.clear(); }

void DeferredCalls::Post(float realSeconds, std::function<void()> fn) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        fn();
        return;
    }
    if (state_->hooked != engine) {
        state_->hooked = engine;
        // The hook outlives this object when the engine does; it then finds no state.
        std::weak_ptr<State> weak = state_;
        engine->AddHook(FramePhase::LateUpdate, [weak, engine] {
            if (auto s = weak.lock(); s && s->hooked == engine) s->Run(*engine);
        });
    }
    state_->calls.push_back({engine->RealMicros() + ToMicros(realSeconds), std::move(fn)});
}

std::size_t DeferredCalls::Pending() const { return state_->calls.size(); }

}  // namespace bv
