#include "game/combat/DieMonster.h"

#include "engine/scene/Expected.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Presentation.h"
#include "game/combat/Monster.h"

namespace bv {

void DieMonster::Describe(TypeBuilder<DieMonster>& b) { b.Field("Target", &DieMonster::Target).Field("frame", &DieMonster::frame); }

void DieMonster::OnEnable() {
    // Through the scheduler, not at once: this also runs while the popup is being built,
    // before the floor's pictures are given to the monster.
    InvokeRepeating<&DieMonster::ChangeTexture>(0.0f, BlinkPeriod);
}

void DieMonster::ChangeTexture() {
    ++frame;
    const Monster* monster = Expected(Target, "DieMonster.Target");
    auto* picture = Object().GetComponent<UITexture>();
    if (!monster || !picture) return;
    // Under reduced motion the beaten monster holds its struck picture instead of blinking; the
    // count goes on, so a change of mind midway picks the blink up in step.
    const bool struck = Presentation::ReducedMotion() || frame % 2 != 0;
    picture->mainTexture = struck ? monster->StruckTexture : monster->IdleTexture;
}

}  // namespace bv
