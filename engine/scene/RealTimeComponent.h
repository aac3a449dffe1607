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
    /// Joins the pass (once); overrides of OnEnable call this.
    void JoinRealTimePass();
    void OnEnable() override { JoinRealTimePass(); }

private:
    friend class Engine;
    bool inRealTimePass_ = false;
};

}  // namespace bv
