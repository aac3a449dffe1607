#include "game/combat/CombatLinks.h"

#include "game/flow/HapticGate.h"
#include "game/services/SoundManager.h"

namespace bv {

namespace {
CombatLinks::PlayScreenHooks g_hooks;
}

void CombatLinks::PlaySfx(const std::string& name) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(name);
}

void CombatLinks::StopSfx(const std::string& name) {
    if (SoundManager* s = SoundManager::Instance()) s->StopSFX(name);
}

void CombatLinks::GatedHaptic(HapticKind kind) { HapticGate::Haptic(kind); }

void CombatLinks::Vibrate() { HapticGate::Vibrate(); }

SceneObject* CombatLinks::MonsterObject() { return g_hooks.monster ? g_hooks.monster() : nullptr; }
SceneObject* CombatLinks::DicePanObject() { return g_hooks.dicePan ? g_hooks.dicePan() : nullptr; }

void CombatLinks::ReportRollEnd() {
    if (g_hooks.rollEnd) g_hooks.rollEnd();
}

void CombatLinks::SetPlayScreenHooks(PlayScreenHooks hooks) { g_hooks = std::move(hooks); }

}  // namespace bv
