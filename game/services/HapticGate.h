#pragma once
#include "platform/Haptics.h"

namespace bv {

/// The game's one way to the haptics library. Selection and heavy-impact haptics follow the
/// vibration switch (GameManager.VibrationOn); the plain vibration when the dice stop does not.
class HapticGate {
public:
    HapticGate() = delete;

    /// Dropped while the vibration switch is off (or no haptics service is installed).
    static void Haptic(HapticKind kind);
    /// Always passed on.
    static void Vibrate();
};

}  // namespace bv
