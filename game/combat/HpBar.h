#pragma once
#include "engine/scene/Component.h"

namespace bv {

/// The monster's hit-point bar: the sprite of its child "Foreground" fills from the left by
/// the share of hit points left.
class HpBar : public Behaviour<HpBar> {
public:
    static constexpr const char* TypeName = "HpBar";
    static void Describe(TypeBuilder<HpBar>& b) { b.Handler("UpdateValue", &HpBar::UpdateValue); }

    /// `value` is HP / HpMax; the sprite clamps it, so an overkill shows an empty bar.
    void UpdateValue(float value);
};

}  // namespace bv
