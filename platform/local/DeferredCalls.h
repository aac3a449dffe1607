#pragma once
#include <cstddef>
#include <functional>

#include "engine/scene/Handle.h"

namespace bv {

class DeferredCallHost;

/// Answers of the local stand-ins arrive a little later on the main thread, as the real SDKs'
/// do. Each call is a routine of the engine's scheduler on its real-time clock (a paused game,
/// time scale 0, still gets them), owned by a small component on the engine's persistent root,
/// so it outlives every scene. Calls still queued when this goes are dropped.
class DeferredCalls {
public:
    DeferredCalls() = default;
    ~DeferredCalls();
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    /// Runs fn in the first frame at least `realSeconds` of real time from now. Without a
    /// running engine fn runs at once.
    void Post(float realSeconds, std::function<void()> fn);
    std::size_t Pending() const;

private:
    Ref<DeferredCallHost> host_;
};

}  // namespace bv
