#include "game/services/HapticGate.h"

#include "game/flow/GameManager.h"
#include "platform/Platform.h"

namespace bv {

void HapticGate::Haptic(HapticKind kind) {
    Haptics* haptics = Platform::Get().haptics;
    if (!haptics) return;
    // Without a game manager there is no switch that could have turned it off.
    if (GameManager* gm = GameManager::Instance(); gm && !gm->VibrationOn) return;
    haptics->Haptic(kind);
}

void HapticGate::Vibrate() {
    if (Haptics* haptics = Platform::Get().haptics) haptics->Vibrate();
}

}  // namespace bv
