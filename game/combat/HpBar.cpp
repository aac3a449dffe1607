#include "game/combat/HpBar.h"

#include "engine/scene/Expected.h"

namespace bv {

void HpBar::UpdateValue(float value) {
    if (Sprite* fill = Expected(Fill, "HpBar.Fill")) fill->SetFillAmount(value);
}

}  // namespace bv
