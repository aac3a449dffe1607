#include "engine/types/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/spline/BezierSpline.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiTypes.h"

namespace bv {

// Kept apart from the registry itself so that tests using only the registry do not pull in
// the whole UI toolkit.
void RegisterEngineTypes(ComponentRegistry& registry) {
    registry.Register<TweenPosition>();
    registry.Register<TweenScale>();
    registry.Register<TweenRotation>();
    registry.Register<TweenColor>();
    registry.Register<TweenAlpha>();
    registry.Register<BezierSpline>();
    registry.Register<AudioSource>();
    RegisterUiTypes(registry);
}

}  // namespace bv
