/*
 * Builds sprite names from a prefix and a short name, showing the object for a name and hiding it
 * for none; the defaulting path falls back on the plain one.
 */
#include "game/services/AceSpriteChanger.h"

#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Engine.h"

namespace bv {

void AceSpriteChanger::SetSprite(std::optional<std::string_view> variable) {
    if (!variable) {
        Object().SetActive(false);
        return;
    }
    Object().SetActive(true);
    if (!m_sprite) {
        m_sprite = Object().GetComponent<Sprite>();
        // A newly found sprite has not been given the remembered name, so forgetting it makes the
        // comparison below apply the name again.
        oldSpriteName.clear();
    }
    fullName_.assign(Prefix).append(*variable);
    Sprite* sprite = m_sprite.Get();
    if (sprite && fullName_ != oldSpriteName) {
        sprite->spriteName = fullName_;
        oldSpriteName = fullName_;
    }
}

void AceSpriteChanger::SetDefaultSprite(std::optional<std::string_view> variable, std::string_view defaultVariable) {
    if (!variable) {
        Object().SetActive(false);
        return;
    }
    Object().SetActive(true);
    if (!m_sprite) m_sprite = Object().GetComponent<Sprite>();
    if (!m_sprite) throw std::logic_error("AceSpriteChanger on " + Object().Path() + " has no Sprite");
    Sprite& sprite = *m_sprite;
    sprite.spriteName.assign(Prefix).append(*variable);
    AssetDatabase* assets = GetEngine().services.assets;
    // With no asset database the name counts as missing, so the default is used then too.
    if (!assets || !assets->HasSprite(sprite.atlas, sprite.spriteName)) SetSprite(defaultVariable);
}

}  // namespace bv
