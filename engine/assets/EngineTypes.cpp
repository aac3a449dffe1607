#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/BezierSpline.h"
#include "engine/tween/Tweener.h"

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
