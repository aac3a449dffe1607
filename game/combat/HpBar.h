#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Sprite;

/// The monster's hit-point bar: its fill sprite (the child "Foreground" in the play screen)
/// fills from the left by the share of hit points left.
class HpBar : public Behaviour<HpBar> {
public:
    static constexpr const char* TypeName = "HpBar";
    static void Describe(TypeBuilder<HpBar>& b);

    Ref<Sprite> Fill;

    /// `value` is HP / HpMax; the sprite clamps it, so an overkill shows an empty bar.
    void UpdateValue(float value);
};

}  // namespace bv
