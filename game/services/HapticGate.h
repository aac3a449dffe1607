#pragma once
#include <memory>

#include "platform/Haptics.h"

namespace bv {

class Progress;

/// The game's one way to the haptics library. Selection and heavy-impact haptics follow the
/// vibration switch of the progress it is given; the plain vibration when the dice stop does not.
class HapticGate {
public:
    HapticGate() = delete;

    /// The progress whose vibration switch gates the haptics. Without one, or once it is gone,
    /// there is no switch that could have turned them off.
    static void FollowSwitch(std::weak_ptr<const Progress> progress);
    /// Dropped while the vibration switch is off (or no haptics service is installed).
    static void Haptic(HapticKind kind);
    /// Always passed on.
    static void Vibrate();
};

}  // namespace bv
