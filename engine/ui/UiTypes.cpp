/*
 * Adds the UI components to the registry that the caller passes in, one Register call per type.
 * The base class Widget has no entry of its own, so only the types listed here are added.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RoomForText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace bv {

void RegisterUiTypes(ComponentRegistry& registry) {
    registry.Register<UIRoot>();
    registry.Register<Sprite>();
    registry.Register<Label>();
    registry.Register<UITexture>();
    registry.Register<Button>();
    registry.Register<Anchor>();
    registry.Register<PressGuard>();
    registry.Register<Slider>();
    registry.Register<RoomForText>();
}

}  // namespace bv
