#include "game/combat/HpBar.h"

namespace bv {

void HpBar::UpdateValue(float value) {
    if (Sprite* fill = Fill.Get()) fill->SetFillAmount(value);
}

}  // namespace bv
