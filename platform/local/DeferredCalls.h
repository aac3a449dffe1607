#pragma once
#include <functional>
#include <memory>

namespace bv {

/// Answers of the local stand-ins arrive a little later on the main thread, as the real SDKs'
/// do. Calls are run from a frame hook of the current engine on its real-time clock, so a
/// paused game (time scale 0) still gets them. Calls still queued when this goes are dropped.
class DeferredCalls {
public:
    DeferredCalls();
    ~DeferredCalls();
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    /// Runs fn in the first frame at least `realSeconds` of real time from now. Without a
    /// running engine fn runs at once.
    void Post(float realSeconds, std::function<void()> fn);
    std::size_t Pending() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace bv
