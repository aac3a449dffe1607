/*
 * Keeps a list of enabled roots and derives the canvas layout from the current engine's renderer
 * and first root. The layout is computed anew on each call, so a changed output size or
 * manualHeight shows at once.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace bv {

namespace {
// Roots register while enabled, so that anchors and input can ask every frame without a
// walk of the scene.
std::vector<UIRoot*>& LiveRoots() {
    static std::vector<UIRoot*> roots;
    return roots;
}
}  // namespace

void UIRoot::OnEnable() { LiveRoots().push_back(this); }

void UIRoot::OnDisable() { std::erase(LiveRoots(), this); }

UIRoot* UIRoot::Main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    // The list is shared by every engine in the process, so other engines' roots are passed over.
    // Disabling and enabling a root moves it to the end.
    for (UIRoot* r : LiveRoots())
        if (&r->GetEngine() == e) return r;
    return nullptr;
}

CanvasLayout UIRoot::Layout() {
    PixelSize output{1080, 1920};
    if (Engine* e = Engine::TryCurrent(); e && e->services.renderer) output = e->services.renderer->OutputSize();
    UIRoot* root = Main();
    return CanvasLayout::Compute(output, root ? root->manualHeight : CanvasLayout::kDefaultHeight);
}

Vec2 UIRoot::WindowToCanvas(Vec2 windowPoint) {
    // Without a renderer the window point is taken as an output pixel unchanged.
    Vec2 pixel = windowPoint;
    if (Engine* e = Engine::TryCurrent(); e && e->services.renderer) pixel = e->services.renderer->WindowToOutput(windowPoint);
    return Layout().OutputToCanvas(pixel);
}

}  // namespace bv
