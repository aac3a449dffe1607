#include "game/services/ScreenManager.h"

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
    return {layout.canvasHeight * CanvasLayout::kWidestAspect, layout.canvasWidth, layout.canvasHeight,
            layout.pixelsPerUnit};
}

void ScreenManager::ResetAnchor() {
    for (Anchor* anchor : GetEngine().FindComponents<Anchor>()) anchor->runOnlyOnce = true;
}

}  // namespace bv
