#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UITexture.h"

namespace bv {

class Monster;

/// The beaten monster in the floor-cleared popup: it blinks between the play screen
/// monster's struck and idle pictures, struck first, every 0.3 seconds; under reduced motion it
/// shows the struck one throughout.
class DieMonster : public Behaviour<DieMonster> {
public:
    static constexpr const char* TypeName = "DieMonster";
    static void Describe(TypeBuilder<DieMonster>& b);

    static constexpr float BlinkPeriod = 0.3f;

    /// The monster whose pictures are shown.
    Ref<Monster> Target;
    /// Picture changes so far; kept when the object is hidden and shown again.
    std::int32_t frame = 0;

    void ChangeTexture();

protected:
    void OnEnable() override;
    void OnDisable() override { CancelInvoke<&DieMonster::ChangeTexture>(); }
};

}  // namespace bv
