/*
 * Turns a held press on the track into a value from 0 to 1. Update follows the pointer only while
 * this object's own Button is the pressed one, and passes each change through Show, which moves
 * fill and knob together.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/Widget.h"

namespace bv {

void Slider::Start() { Show(value_); }

void Slider::Show(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (Sprite* fill = Fill.Get()) fill->SetFillAmount(value_);
    const Widget* track = Object().GetComponent<Widget>();
    if (SceneObject* knob = Knob.Get(); knob && track) {
        const RectF r = track->LocalRect();
        // A track starting at x = -100 and 200 wide puts the knob at -50 for 0.25.
        knob->localPosition.x = r.x + r.w * value_;
    }
}

bool Slider::Dragging() const {
    const Input* input = GetEngine().services.input;
    const Button* button = Object().GetComponent<Button>();
    return input && button && input->PressedButton() == button;
}

void Slider::Update(float) {
    const Widget* track = Object().GetComponent<Widget>();
    if (!track || !Dragging()) return;
    const Input* input = GetEngine().services.input;
    const RectF r = track->LocalRect();
    // A track without width has no range, and the division below needs one.
    if (r.w <= 0) return;
    const Vec2 local = Transform2D::Of(Object()).Inverse(input->PointerPosition());
    const float value = std::clamp((local.x - r.x) / r.w, 0.0f, 1.0f);
    // A finger held still does not call onDragged again.
    if (value == value_) return;
    Show(value);
    if (onDragged) onDragged(value_);
}

}  // namespace bv
