#include "game/combat/DieMonster.h"

#include "engine/scene/SceneObject.h"
#include "game/combat/CombatLinks.h"
#include "game/combat/Monster.h"

namespace bv {

void DieMonster::OnEnable() {
    // Through the scheduler, not at once: this also runs while the popup is being built,
    // before the play screen it reads from is awake.
    InvokeRepeating("ChangeTexture", 0.0f, BlinkPeriod);
}

void DieMonster::ChangeTexture() {
    ++frame;
    SceneObject* o = CombatLinks::MonsterObject();
    Monster* monster = o ? o->GetComponent<Monster>() : nullptr;
    auto* picture = Object().GetComponent<UITexture>();
    if (!monster || !picture) return;
    picture->mainTexture = (frame % 2 != 0) ? monster->StruckTexture : monster->IdleTexture;
}

}  // namespace bv
