/*
 * Forwards haptics to HapticGate and answers questions about the play screen.
 * GameLayer::Instance() is asked again on every such question and nothing is cached, so a missing
 * screen yields null, false or NONE, and a ROLLEND report is dropped.
 */
#include "game/combat/CombatLinks.h"

#include "game/combat/DiceManager.h"
#include "game/play/GameLayer.h"
#include "game/services/HapticGate.h"

namespace bv {

void CombatLinks::GatedHaptic(HapticKind kind) { HapticGate::Haptic(kind); }

void CombatLinks::Vibrate() { HapticGate::Vibrate(); }

SceneObject* CombatLinks::MonsterObject() {
    GameLayer* screen = GameLayer::Instance();
    return screen ? screen->Monster.Get() : nullptr;
}

SceneObject* CombatLinks::DicePanObject() {
    GameLayer* screen = GameLayer::Instance();
    return screen ? screen->DicePan.Get() : nullptr;
}

bool CombatLinks::VolleyInFlight() {
    GameLayer* screen = GameLayer::Instance();
    // Either the object or its DiceManager component may be missing; both cases answer false, the
    // same as no dice in flight.
    SceneObject* o = screen ? screen->DiceManager.Get() : nullptr;
    DiceManager* dice = o ? o->GetComponent<DiceManager>() : nullptr;
    return dice && dice->VolleyInFlight();
}

PlayStateType CombatLinks::PlayState() {
    GameLayer* screen = GameLayer::Instance();
    return screen ? screen->PlayState : PlayStateType::NONE;
}

void CombatLinks::ReportRollEnd() {
    if (GameLayer* screen = GameLayer::Instance()) screen->SetPlayState(PlayStateType::ROLLEND);
}

}  // namespace bv
