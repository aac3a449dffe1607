#pragma once
#include "engine/assets/ComponentRegistry.h"

namespace bv {

/// The UI toolkit's widgets and helpers.
void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace bv
