#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace bv {

/// Fades the full-screen overlay it sits on (the alpha of the overlay's widget, a texture or a
/// sprite, is all it changes) and then runs the next step of a screen switch. The alpha tween runs on the real clock, the
/// wait before the next step on the game clock.
class FadeController : public Behaviour<FadeController> {
public:
    static constexpr const char* TypeName = "FadeController";

    using Action = std::function<void()>;

    /// Reveals the screen: opaque at once, then transparent over fadeInTime.
    void FadeIn(float fadeInTime, Action nextEvent);
    /// Hides the screen: transparent at once, then opaque over fadeOutTime.
    void FadeOut(float fadeOutTime, Action nextEvent);

    /// The fades as routines not yet started; the caller starts them on this controller.
    Routine CoFadeIn(float fadeInTime, Action nextEvent);
    Routine CoFadeOut(float fadeOutTime, Action nextEvent);

private:
    Routine CoFade(float from, float to, float duration, Action nextEvent);
};

}  // namespace bv
