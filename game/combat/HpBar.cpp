/*
 * Hands the share to the sprite of the child "Foreground"; without that child or sprite the call
 * does nothing.
 */
#include "game/combat/HpBar.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace bv {

void HpBar::UpdateValue(float value) {
    if (SceneObject* fg = Object().FindChild("Foreground"))
        if (auto* sprite = fg->GetComponent<Sprite>()) sprite->SetFillAmount(value);
}

}  // namespace bv
