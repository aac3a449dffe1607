/*
 * Lists a component for the engine's real-time pass, once until the pass drops it.
 */
#include "engine/scene/RealTimeComponent.h"

#include "engine/scene/Engine.h"

namespace bv {

void RealTimeComponent::JoinRealTimePass() {
    if (inRealTimePass_) return;
    inRealTimePass_ = true;
    GetEngine().realTimePass_.emplace_back(this);
}

}  // namespace bv
