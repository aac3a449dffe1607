/*
 * Turns what the pointer is doing into a button's picture and look, and runs its handlers on a
 * click. CurrentState works the state out afresh from the Input service at each call, and the
 * sprite name, scale and shade follow from it. Start finds the sprite and fills in a missing
 * normal name; each Update then applies the name for the current state.
 */
#include "engine/ui/Button.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Input.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/Sprite.h"

namespace bv {

// The order of the tests decides: disabled wins over the pointer, and a press wins over hovering.
// A button held with the pointer dragged off it shows Normal, and Pressed again once the pointer
// returns.
Button::State Button::CurrentState() const {
    if (!isEnabled) return State::Disabled;
    const Input* input = GetEngine().services.input;
    if (!input) return State::Normal;
    if (input->PressedButton() == this) return input->UnderPointer() == this ? State::Pressed : State::Normal;
    if (input->HoveredButton() == this) return State::Hover;
    return State::Normal;
}

Button::Look Button::CurrentLook() const {
    switch (CurrentState()) {
        case State::Pressed: return kPressedLook;
        case State::Hover: return kHoverLook;
        case State::Normal:
        case State::Disabled: break;
    }
    return {};
}

void Button::Click() {
    if (!isEnabled || !PressGuard::Allows(*this)) return;
    Engine::Guard(this, "onClick", [&] { FireAll(onClick); });
    // Copied after onClick has run, so a callback added by those handlers still runs in this
    // click, while one added by a callback waits for the next.
    auto callbacks = clickCallbacks;  // a callback may add or remove callbacks
    for (auto& cb : callbacks)
        if (cb) Engine::Guard(this, "click callback", cb);
}

void Button::SetSprites(const std::string& name) {
    normalSprite = hoverSprite = pressedSprite = disabledSprite = name;
}

// The fallback, normalSprite, may itself be empty, so the caller has to test the result.
const SpriteName& Button::SpriteFor(State s) const {
    const SpriteName* name = &normalSprite;
    switch (s) {
        case State::Hover: name = &hoverSprite; break;
        case State::Pressed: name = &pressedSprite; break;
        case State::Disabled: name = &disabledSprite; break;
        case State::Normal: break;
    }
    return name->empty() ? normalSprite : *name;
}

void Button::ApplySprite() {
    Sprite* sprite = sprite_.Get();
    if (!sprite) return;
    const SpriteName& name = SpriteFor(CurrentState());
    // Only on a change, so that code may set the sprite's name directly between state changes.
    if (name.empty() || name == applied_) return;
    sprite->spriteName = name.Str();
    applied_ = name;
}

void Button::Start() {
    sprite_ = Object().GetComponent<Sprite>();
    // Has to come before ApplySprite: with no normal name, leaving a hover picture would find an
    // empty name and keep that picture.
    if (normalSprite.empty())
        if (Sprite* sprite = sprite_.Get()) normalSprite = sprite->spriteName;
    ApplySprite();
}

void Button::Update(float) { ApplySprite(); }

void Button::CheckSpriteNames(const Button& button, const Sprite& sprite, AssetDatabase& assets) {
    for (const SpriteName* name :
         {&button.normalSprite, &button.hoverSprite, &button.pressedSprite, &button.disabledSprite}) {
        // An empty name is legal, as SpriteFor replaces it.
        if (name->empty()) continue;
        if (sprite.atlas.empty()) throw LoadError("button sprite '" + name->Str() + "' but the Sprite names no atlas");
        if (!assets.HasSprite(sprite.atlas, name->Str()))
            throw LoadError("unknown sprite '" + name->Str() + "' in atlas '" + sprite.atlas + "'");
    }
}

void Button::CheckLoaded(LoadContext& ctx) const {
    const Sprite* sprite = Object().GetComponent<Sprite>();
    if (!sprite) {
        for (const SpriteName* name : {&normalSprite, &hoverSprite, &pressedSprite, &disabledSprite})
            if (!name->empty()) throw LoadError("button sprite '" + name->Str() + "' but the object has no Sprite");
        return;
    }
    // A Sprite listed after the button is not filled yet; its own check covers the names then.
    if (!sprite->atlas.empty()) CheckSpriteNames(*this, *sprite, ctx.Assets());
}

}  // namespace bv
