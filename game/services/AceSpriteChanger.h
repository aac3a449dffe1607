#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace bv {

/// Shows a picture of its object's sprite by a short name after a fixed prefix, so one piece
/// of code can drive dice of every look ("n_", "s_", "g_" + "frontdice6"). A repeat of the
/// name already shown changes nothing; no name at all hides the object.
class AceSpriteChanger : public Behaviour<AceSpriteChanger> {
public:
    static constexpr const char* TypeName = "AceSpriteChanger";
    static void Describe(TypeBuilder<AceSpriteChanger>& b) {
        b.Field("Prefix", &AceSpriteChanger::Prefix)
            .DumpOnly("oldSpriteName", [](const AceSpriteChanger& c) { return c.oldSpriteName; })
            .DumpOnly("m_sprite", [](const AceSpriteChanger& c) { return c.m_sprite; });
    }

    std::string Prefix;
    /// The last full name applied through SetSprite.
    std::string oldSpriteName;
    Ref<Sprite> m_sprite;

    /// Shows Prefix + variable; std::nullopt hides the object instead.
    void SetSprite(std::optional<std::string_view> variable);
    /// Shows Prefix + variable when the sprite's atlas has it, else SetSprite(defaultVariable).
    void SetDefaultSprite(std::optional<std::string_view> variable, std::string_view defaultVariable);

protected:
    void Awake() override { m_sprite = Object().GetComponent<Sprite>(); }

private:
    // Reused for every name, so the dice's tumbling frames build their names without allocating.
    std::string fullName_;
};

}  // namespace bv
