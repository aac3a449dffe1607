#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UITexture.h"

namespace bv {

/// The beaten monster in the floor-cleared popup: it blinks between the play screen
/// monster's struck and idle pictures, struck first, every 0.3 seconds.
class DieMonster : public Behaviour<DieMonster> {
public:
    static constexpr const char* TypeName = "DieMonster";
    static void Describe(TypeBuilder<DieMonster>& b) {
        b.Field("frame", &DieMonster::frame).Handler("ChangeTexture", &DieMonster::ChangeTexture);
    }

    static constexpr float BlinkPeriod = 0.3f;

    /// Picture changes so far; kept when the object is hidden and shown again.
    std::int32_t frame = 0;

    void ChangeTexture();

protected:
    void OnEnable() override;
    void OnDisable() override { CancelInvoke("ChangeTexture"); }
};

}  // namespace bv
