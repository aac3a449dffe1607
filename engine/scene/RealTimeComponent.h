#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace bv {

/// A component that the engine ticks once a frame on the real-time clock, after the game
/// clock's calls and routines (tweens are the ones we have). Enabling it joins the pass; the
/// pass drops it once it is no longer live, and enabling it again rejoins.
class RealTimeComponent : public Component {
protected:
    /// Called by the engine's real-time pass with this frame's real step.
    virtual void TickRealTime(std::int64_t realDeltaMicros) = 0;
    /// When a tick next changes anything, on the real clock (Due.h): kDueNow unless the type
    /// says otherwise (kDueNever for one that only holds a value still).
    virtual std::int64_t TickDue() const { return kDueNow; }
    /// Frames went by unticked, nothing being due in them: `realMicros` of real time, for a
    /// component that keeps its own count of it.
    virtual void SkipRealTime(std::int64_t realMicros) { (void)realMicros; }
    /// Joins the pass (once); overrides of OnEnable call this.
    void JoinRealTimePass();
    void OnEnable() override { JoinRealTimePass(); }

private:
    friend class Engine;
    bool inRealTimePass_ = false;
};

}  // namespace bv
