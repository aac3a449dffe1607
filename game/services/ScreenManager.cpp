#include "game/services/ScreenManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/UIRoot.h"

namespace bv {

Ref<ScreenManager> ScreenManager::_instance;

ScreenManager* ScreenManager::Instance() { return SceneInstance(_instance); }

void ScreenManager::Awake() {
    ScreenManager* registered = _instance.Get();
    if (!registered) {
        _instance = *this;
        return;
    }
    // The first one stays; a second object with one goes away unused.
    if (&registered->Object() != &Object()) GetEngine().Destroy(Object());
}

bool ScreenManager::IsNotchAspect(int widthPixels, int heightPixels) {
    if (widthPixels <= 0) return false;
    const float aspect = static_cast<float>(heightPixels) / static_cast<float>(widthPixels);
    // 1080 x 2400 gives about 2.22, above 2.16, so true; 1080 x 1920 gives about 1.78, so false.
    return aspect > NotchAspect;
}

void ScreenManager::SetScreen() {
    const PixelSize screen = UIRoot::Layout().output;
    // A screen that says it has a cut-out at the top is one, whatever its aspect.
    if (IsNotchAspect(screen.w, screen.h) || Application::SafeAreaTop() > 0) _isNotchScreen = true;
    ResetAnchor();
}

PictureView ScreenManager::MapView() {
    const CanvasLayout layout = UIRoot::Layout();
    // The canvas seen in the background's own units, held at `height` and zoomed by `zoom`.
    const float half = layout.canvasHeight / 2;
    float low = half, high = -half;
    for (float height : {BackgroundHeightHome, BackgroundHeightPlay, BackgroundHeightPlayWithoutAds})
        for (float zoom : {1.0f, BackgroundZoom}) {
            low = std::min(low, (-half - height) / zoom);
            high = std::max(high, (half - height) / zoom);
        }
    PictureView view;
    view.laidWidth = layout.canvasHeight * CanvasLayout::kWidestAspect;
    view.partWidth = layout.canvasWidth;
    view.partHeight = high - low;
    view.partY = (high + low) / 2;
    view.pixelsPerUnit = layout.pixelsPerUnit;
    return view;
}

PictureView ScreenManager::MonsterView() {
    PictureView view;
    view.pixelsPerUnit = std::min(UIRoot::Layout().pixelsPerUnit, 1.0f);
    return view;
}

void ScreenManager::ResetAnchor() {
    for (Anchor* anchor : GetEngine().FindComponents<Anchor>()) anchor->runOnlyOnce = true;
}

}  // namespace bv
