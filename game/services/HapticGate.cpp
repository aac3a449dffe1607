/*
 * Forwards haptics to the platform's service; Haptic first asks the progress, held weakly in one
 * static, about its switch, while Vibrate does not.
 */
#include "game/services/HapticGate.h"

#include "game/state/Progress.h"
#include "platform/Platform.h"

namespace bv {

namespace {
std::weak_ptr<const Progress>& Switches() {
    static std::weak_ptr<const Progress> switches;
    return switches;
}
}  // namespace

void HapticGate::FollowSwitch(std::weak_ptr<const Progress> progress) { Switches() = std::move(progress); }

void HapticGate::Haptic(HapticKind kind) {
    Haptics* haptics = Platform::Get().haptics;
    if (!haptics) return;
    // The lock keeps the progress alive while its switch is read; an expired pointer locks to
    // null.
    if (const std::shared_ptr<const Progress> progress = Switches().lock(); progress && !progress->VibrationOn()) return;
    haptics->Haptic(kind);
}

void HapticGate::Vibrate() {
    if (Haptics* haptics = Platform::Get().haptics) haptics->Vibrate();
}

}  // namespace bv
