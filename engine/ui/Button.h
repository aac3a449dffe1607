#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/EventDelegate.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteName.h"

namespace bv {

class AssetDatabase;

/// A key that presses a button: the screen's main control (Space or Enter) or one of three
/// choices (1, 2, 3).
enum class ButtonKey { None, Confirm, Choice1, Choice2, Choice3 };

template <>
struct EnumNames<ButtonKey> {
    static constexpr std::array<const char*, 5> names{"none", "confirm", "1", "2", "3"};
};

template <>
struct FieldTraits<ButtonKey> {
    static void Load(ButtonKey& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<ButtonKey>::names); }
    static void Dump(ButtonKey v, Json& out) { DumpNamedEnum(v, EnumNames<ButtonKey>::names, out); }
};

/// Makes its object pressable. The hit area is the rectangle of the object's widget; the
/// topmost live button under the pointer takes a press, and the click handlers run when the
/// pointer is released over the same button. The sprite names per state are applied to the
/// Sprite on the same object; an empty name falls back to `normalSprite`, and an empty
/// `normalSprite` is taken from the sprite when the button starts.
///
/// Every button also answers in the same way whatever its pictures: held down it draws its
/// whole subtree a little smaller and darker, and under a mouse pointer a little larger
/// (see CurrentLook), so a switch that shows one picture in every state still answers.
class Button : public Behaviour<Button> {
public:
    static constexpr const char* TypeName = "Button";

    enum class State { Normal, Hover, Pressed, Disabled };

    /// How the button's subtree is drawn in its state: scaled about the button's position and
    /// its colours multiplied by `shade`.
    struct Look {
        float scale = 1.0f;
        float shade = 1.0f;
    };
    static constexpr Look kPressedLook{0.94f, 0.78f};
    static constexpr Look kHoverLook{1.03f, 1.0f};

    SpriteName normalSprite;
    SpriteName hoverSprite;
    SpriteName pressedSprite;
    SpriteName disabledSprite;
    /// A disabled button still takes presses (nothing under it gets them) but runs nothing.
    bool isEnabled = true;
    /// The key that presses this button when it is the topmost one with that key and nothing
    /// covers it.
    ButtonKey key = ButtonKey::None;
    /// Handlers wired in data files, run in order on a click.
    std::vector<EventDelegate> onClick;
    /// Callbacks added by code; they run after onClick.
    std::vector<std::function<void()>> clickCallbacks;

    /// The state as the pointer leaves it this frame.
    State CurrentState() const;
    Look CurrentLook() const;
    /// Runs the click handlers now (the pointer's release does this; a disabled button does
    /// nothing). Exceptions are logged, and the remaining handlers still run.
    void Click();
    /// Sets all four sprite names at once.
    void SetSprites(const std::string& name);

    /// Load-time check: the state sprites must exist in the atlas of the object's sprite.
    void CheckLoaded(LoadContext& ctx) const;
    /// The same check for a given sprite (the Sprite's own check calls it too, so that the
    /// order of the two components in a file does not matter).
    static void CheckSpriteNames(const Button& button, const Sprite& sprite, AssetDatabase& assets);

    static void Describe(TypeBuilder<Button>& b) {
        b.Field("normalSprite", &Button::normalSprite)
            .Field("hoverSprite", &Button::hoverSprite)
            .Field("pressedSprite", &Button::pressedSprite)
            .Field("disabledSprite", &Button::disabledSprite)
            .Field("isEnabled", &Button::isEnabled)
            .Field("key", &Button::key)
            .Field("onClick", &Button::onClick);
    }

protected:
    void Start() override;
    void Update(float) override;
    /// Shows the state the pointer and its sprite names put it in.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    const SpriteName& SpriteFor(State s) const;
    void ApplySprite();

    SpriteName applied_;
    // Found when the button starts: the state is applied every frame.
    Ref<Sprite> sprite_;
};

}  // namespace bv
