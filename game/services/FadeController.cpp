#include "game/services/FadeController.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/Widget.h"

namespace bv {

void FadeController::FadeIn(float fadeInTime, Action nextEvent) { StartRoutine(CoFadeIn(fadeInTime, std::move(nextEvent))); }

void FadeController::FadeOut(float fadeOutTime, Action nextEvent) {
    StartRoutine(CoFadeOut(fadeOutTime, std::move(nextEvent)));
}

Routine FadeController::CoFadeIn(float fadeInTime, Action nextEvent) { return CoFade(1.0f, 0.0f, fadeInTime, std::move(nextEvent)); }

Routine FadeController::CoFadeOut(float fadeOutTime, Action nextEvent) {
    return CoFade(0.0f, 1.0f, fadeOutTime, std::move(nextEvent));
}

Routine FadeController::CoFade(float from, float to, float duration, Action nextEvent) {
    // A later fade snaps the alpha and restarts the one tween from there; this routine
    // still keeps its own wait and its own next event.
    if (auto* overlay = Object().GetComponent<Widget>()) {
        overlay->SetAlpha(from);
        TweenAlpha::Begin(Object(), duration, to);
    }
    // No button of the screens takes a press until the switch is through.
    Ref<PressGuard> guard = Object().GetComponent<PressGuard>();
    if (PressGuard* g = guard.Get()) g->Hold();
    auto wait = WaitSeconds(duration);
    co_await wait;
    if (PressGuard* g = guard.Get()) g->Release();
    if (nextEvent) nextEvent();
}

}  // namespace bv
