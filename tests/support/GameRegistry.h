#pragma once
#include "engine/types/EngineTypes.h"
#include "game/GameTypes.h"
#include "platform/local/HapticsCounter.h"

namespace bv::test {

/// Every engine and game component type, registered once for all the scene tests.
inline const ComponentRegistry& GameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterEngineTypes(r);
        RegisterGameTypes(r);
        r.Register<HapticsCounter>();
        return r;
    }();
    return registry;
}

}  // namespace bv::test
