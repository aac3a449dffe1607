/*
 * Runs callbacks after a real-time delay through a helper component on the engine's persistent
 * root. Post makes that component on first use, or anew when the current engine is a different
 * one, and starts one routine on it per callback; the destructor stops the routines still waiting
 * and removes the component.
 */
#include "platform/local/DeferredCalls.h"

#include "engine/scene/Engine.h"

namespace bv {

/// Owns one DeferredCalls' routines on one engine; it lives on the persistent root, which no
/// scene load replaces.
class DeferredCallHost : public Behaviour<DeferredCallHost> {
public:
    static constexpr const char* TypeName = "DeferredCalls";
    static void Describe(TypeBuilder<DeferredCallHost>&) {}

    std::size_t pending = 0;

    static Routine Later(Ref<DeferredCallHost> host, float realSeconds, std::function<void()> fn) {
        co_await WaitRealSeconds(realSeconds);
        // The count drops before fn runs, so fn no longer finds itself in Pending. The handle is
        // looked up only now, after the wait.
        if (DeferredCallHost* h = host.Get()) --h->pending;
        fn();
    }
};

DeferredCalls::~DeferredCalls() {
    if (DeferredCallHost* host = host_.Get()) {
        host->StopAllRoutines();
        host->GetEngine().Destroy(*host);
    }
}

void DeferredCalls::Post(float realSeconds, std::function<void()> fn) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        fn();
        return;
    }
    DeferredCallHost* host = host_.Get();
    if (!host || &host->GetEngine() != engine) {
        host = &engine->PersistentRoot().AddComponent<DeferredCallHost>();
        host_ = *host;
    }
    ++host->pending;
    host->StartRoutine(DeferredCallHost::Later(*host, realSeconds, std::move(fn)));
}

std::size_t DeferredCalls::Pending() const {
    const DeferredCallHost* host = host_.Get();
    return host ? host->pending : 0;
}

}  // namespace bv
