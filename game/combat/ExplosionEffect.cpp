#include "game/combat/ExplosionEffect.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Presentation.h"

namespace bv {

void ExplosionEffect::Start() {
    // Whoever placed the burst set its size after creating it; the swell is relative to that.
    baseScale_ = Object().localScale;
    widget_ = Object().GetComponent<Widget>();
    Show(0);
}

void ExplosionEffect::Update(float deltaTime) {
    elapsed_ += deltaTime;
    const float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    Show(t);
    if (t >= 1.0f) GetEngine().Destroy(Object());
}

void ExplosionEffect::Show(float t) {
    // Fast swell that eases out, and a fade that holds for a moment before it goes. Under
    // reduced motion only the fade: the burst marks the strike without growing.
    const float swell = Presentation::ReducedMotion() ? 1.0f : 1.0f + growth * (1.0f - (1.0f - t) * (1.0f - t));
    Object().localScale = baseScale_ * swell;
    if (Widget* w = widget_.Get()) w->SetAlpha(1.0f - t * t);
}

}  // namespace bv
