/*
 * Passes a fill share straight on to the bar's sprite; with no sprite found, the bar stays
 * unchanged.
 */
#include "game/combat/HpBar.h"

#include "engine/scene/Expected.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace bv {

void HpBar::Describe(TypeBuilder<HpBar>& b) { b.Field("Fill", &HpBar::Fill); }

void HpBar::UpdateValue(float value) {
    if (Sprite* fill = Expected(Fill, "HpBar.Fill")) fill->SetFillAmount(value);
}

}  // namespace bv
