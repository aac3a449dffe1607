#include "engine/ui/UiDrawer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiTree.h"

namespace bv {

UiDrawer::UiDrawer(Engine& engine, Renderer& renderer)
    : engine_(engine), renderer_(renderer), self_(std::make_shared<UiDrawer*>(this)) {
    if (!engine.services.renderer) engine.services.renderer = &renderer;
    std::weak_ptr<UiDrawer*> self = self_;
    engine.AddHook(FramePhase::Draw, [self] {
        if (auto s = self.lock(); s && *s && (!(*s)->onDemand_ || (*s)->presented_ == 0)) (*s)->DrawFrame();
    });
}

UiDrawer::~UiDrawer() { *self_ = nullptr; }

bool UiDrawer::DrawFrame() {
    UIRoot* root = UIRoot::Main();
    const CanvasLayout layout =
        CanvasLayout::Compute(renderer_.OutputSize(), root ? root->manualHeight : CanvasLayout::kDefaultHeight);
    CollectDrawList(engine_, layout, engine_.services.assets, current_);

    const bool invalid = renderer_.TakeInvalidation();
    if (!force_ && !invalid && layout == lastLayout_ && current_ == last_) {
        ++skipped_;
        return false;
    }
    force_ = false;
    last_.clear();  // lets the renderer drop uploads of pictures that are gone by this frame's end
    renderer_.BeginFrame(layout);
    for (const DrawQuad& q : current_) renderer_.Draw(q);
    renderer_.EndFrame();
    last_.swap(current_);
    lastLayout_ = layout;
    ++presented_;
    return true;
}

}  // namespace bv
