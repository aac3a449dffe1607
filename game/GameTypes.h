#pragma once

namespace bv {

class ComponentRegistry;

/// Every game component type that scenes and templates may name.
void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace bv
