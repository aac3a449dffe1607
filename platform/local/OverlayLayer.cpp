#include "platform/local/OverlayLayer.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Input.h"
#include "platform/local/FullScreenOverlay.h"

namespace bv {

OverlayLayer& OverlayLayer::Of(Engine& engine) {
    SceneObject& persistent = engine.PersistentRoot();
    if (SceneObject* o = persistent.FindChild(ObjectName); o && !o->PendingDestroy())
        if (auto* layer = o->GetComponent<OverlayLayer>()) return *layer;

    SceneObject& o = engine.CreateObject(ObjectName, &persistent);
    auto& layer = o.AddComponent<OverlayLayer>();
    layer.width = 0;  // holds the overlays; draws nothing and is never hit itself
    layer.height = 0;
    layer.depth = LayerDepth;
    // The hooks die with the layer: a later engine gets a layer (and hooks) of its own.
    Ref<OverlayLayer> ref(layer);
    engine.AddHook(FramePhase::Input, [ref] {
        if (ref) ref->RouteBackKey();
    });
    engine.AddHook(FramePhase::Draw, [ref] {
        if (ref) ref->HoldPause();
    });
    return layer;
}

void OverlayLayer::Prune() {
    std::erase_if(open_, [](const Ref<FullScreenOverlay>& r) { return !r; });
}

void OverlayLayer::Open(FullScreenOverlay& overlay) {
    Prune();
    Engine& engine = GetEngine();
    if (open_.empty()) resumeScale_ = engine.TimeScale();
    open_.emplace_back(overlay);
    engine.SetTimeScale(0);
}

void OverlayLayer::Close(FullScreenOverlay& overlay) {
    const bool wasOpen = std::erase_if(open_, [&](const Ref<FullScreenOverlay>& r) { return r.Get() == &overlay; }) > 0;
    Prune();
    if (wasOpen && open_.empty()) GetEngine().SetTimeScale(resumeScale_);
}

int OverlayLayer::OpenCount() const {
    int n = 0;
    for (auto& r : open_)
        if (r) ++n;
    return n;
}

FullScreenOverlay* OverlayLayer::Top() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

void OverlayLayer::RouteBackKey() {
    FullScreenOverlay* top = Top();
    Input* input = GetEngine().services.input;
    if (!top || !input || !input->BackPressed()) return;
    // The press is the overlay's alone: the screen underneath must not also act on it.
    input->ConsumeBack();
    top->Back();
}

void OverlayLayer::HoldPause() {
    Prune();
    if (open_.empty()) return;
    Engine& engine = GetEngine();
    if (engine.TimeScale() != 0) {
        resumeScale_ = engine.TimeScale();
        engine.SetTimeScale(0);
    }
}

}  // namespace bv
