#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace bv {

/// A value from 0 to 1 that the player drags along a track. The object carries the track's
/// widget (its rectangle is the range, left to right) and a Button, so that a press on the
/// track goes through the pointer's usual path and its guards; while that press is held the
/// value follows the pointer, and a tap sets it where it lands. `Fill` shows the value as its
/// fill from the left, and `Knob` (a child) sits at the value along the track.
class Slider : public Behaviour<Slider> {
public:
    static constexpr const char* TypeName = "Slider";
    static void Describe(TypeBuilder<Slider>& b) {
        b.Field("Fill", &Slider::Fill).Field("Knob", &Slider::Knob).DumpOnly("value", [](const Slider& s) { return s.Value(); });
    }

    Ref<Sprite> Fill;
    Ref<SceneObject> Knob;

    float Value() const { return value_; }
    /// The player's finger is on the track (a drag goes on).
    bool Dragging() const;
    /// Shows `value` (clamped to 0..1) without telling onDragged: for code that shows a value
    /// chosen elsewhere.
    void Show(float value);
    /// Called with each new value the player drags or taps to.
    std::function<void(float)> onDragged;

protected:
    void Start() override;
    void Update(float) override;

private:
    float value_ = 0;
};

}  // namespace bv
