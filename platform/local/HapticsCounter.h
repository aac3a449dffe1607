#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace bv {

class LocalHaptics;

/// Shows the local haptics stand-in's request counts in the state dump. It holds no state of
/// its own; with another haptics service installed every count reads 0.
class HapticsCounter : public Behaviour<HapticsCounter> {
public:
    static constexpr const char* TypeName = "HapticsCounter";
    static void Describe(TypeBuilder<HapticsCounter>& b) {
        b.SingleInstance()
            .DumpOnly("Selection", [](const HapticsCounter&) { return Read().selection; })
            .DumpOnly("HeavyImpact", [](const HapticsCounter&) { return Read().heavyImpact; })
            .DumpOnly("Vibrate", [](const HapticsCounter&) { return Read().vibrate; })
            .DumpOnly("Rumbled", [](const HapticsCounter&) { return Read().rumbled; });
    }

    struct Snapshot {
        std::int32_t selection = 0, heavyImpact = 0, vibrate = 0, rumbled = 0;
    };
    static Snapshot Read();
};

}  // namespace bv
