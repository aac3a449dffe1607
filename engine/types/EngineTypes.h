#pragma once
#include "engine/assets/ComponentRegistry.h"

namespace bv {

/// Tweens, the Bezier spline, audio sources and every UI type. It sits above every other
/// engine folder, so that the registry itself knows none of the types it holds.
void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace bv
