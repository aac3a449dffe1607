#pragma once
#include "engine/types/EngineTypes.h"
#include "game/GameTypes.h"

namespace bv::test {

/// Every engine and game component type, registered once for all the scene tests.
inline const ComponentRegistry& GameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterEngineTypes(r);
        RegisterGameTypes(r);
        return r;
    }();
    return registry;
}

}  // namespace bv::test
