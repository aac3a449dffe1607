#pragma once

#include "game/state/PlayStateType.h"
#include "platform/Haptics.h"

namespace bv {

class SceneObject;

/// The few things the dice and the monster ask of the rest of the game, in one place: the
/// haptics (through the vibration switch's gate) and the play screen that
/// hosts them. Every call is quiet when what it needs is missing, so the combat pieces also
/// run in a bare scene.
class CombatLinks {
public:
    CombatLinks() = delete;

    /// A haptic of a gated kind: dropped while the vibration switch is off.
    static void GatedHaptic(HapticKind kind);
    /// The plain vibration, which the switch does not gate.
    static void Vibrate();

    /// The play screen's monster object (texture widget and Monster), or null.
    static SceneObject* MonsterObject();
    /// The play screen's dice pan, or null.
    static SceneObject* DicePanObject();
    /// Tells the play screen that the strikes of this roll are over (ROLLEND).
    static void ReportRollEnd();
    /// The play screen's state (NONE without a play screen).
    static PlayStateType PlayState();
    /// Flying dice of the stopped roll are still to come (false without a dice set).
    static bool VolleyInFlight();
};

}  // namespace bv
