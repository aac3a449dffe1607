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
    // A software target keeps the last frame: when the same quads are only changed in place
    // (a breathing title, a moving hand), redraw the region they cover, before and after.
    PixelRect damage;
    bool partial = !force_ && !invalid && renderer_.RetainsFrame() && layout == lastLayout_ &&
                   current_.size() == last_.size();
    if (partial) {
        for (std::size_t i = 0; i < current_.size(); ++i)
            if (!(current_[i] == last_[i]))
                damage = damage.Union(OutputBounds(current_[i], layout)).Union(OutputBounds(last_[i], layout));
        partial = damage.Area() * 10 < layout.viewport.Area() * 6;  // most of the screen: just redraw it
    }
    force_ = false;
    last_.clear();  // lets the renderer drop uploads of pictures that are gone by this frame's end
    if (partial) {
        renderer_.BeginPartialFrame(layout, damage);
        ++partialFrames_;
    } else {
        renderer_.BeginFrame(layout);
    }
    for (const DrawQuad& q : current_) renderer_.Draw(q);
    renderer_.EndFrame();
    last_.swap(current_);
    lastLayout_ = layout;
    ++presented_;
    return true;
}

}  // namespace bv
