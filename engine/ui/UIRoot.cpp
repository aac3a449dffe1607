#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <optional>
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
    const int height = root ? root->manualHeight : CanvasLayout::kDefaultHeight;
    // Asked many times a step (labels, rooms for text, the map's view), and the answer changes
    // only with the output's size. Per thread: the balance tool steps a world on each.
    struct Last {
        PixelSize output;
        int height = 0;
        CanvasLayout layout;
    };
    thread_local std::optional<Last> last;
    if (!last || !(last->output == output) || last->height != height)
        last = Last{output, height, CanvasLayout::Compute(output, height)};
    return last->layout;
}

Vec2 UIRoot::WindowToCanvas(Vec2 windowPoint) {
    // Without a renderer the window point is taken as an output pixel unchanged.
    Vec2 pixel = windowPoint;
    if (Engine* e = Engine::TryCurrent(); e && e->services.renderer) pixel = e->services.renderer->WindowToOutput(windowPoint);
    return Layout().OutputToCanvas(pixel);
}

}  // namespace bv
