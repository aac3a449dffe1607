#include "platform/local/OverlayLayer.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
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
    engine.AddHook(FramePhase::LateUpdate, [ref] {
        if (ref) ref->RestoreInput();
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
    Engine& engine = GetEngine();
    Input* input = engine.services.input;
    if (!top || !input || !input->BackPressed()) return;
    // The press must not also reach the screen under the overlay: the game reads the back
    // key in its updates, and the input has no way to hand a key to one reader only, so
    // the updates of this frame run without an input service. It is back before the
    // LateUpdate pass (and so before the next frame's input).
    hiddenInput_ = input;
    engine.services.input = nullptr;
    top->Back();
}

void OverlayLayer::RestoreInput() {
    if (!hiddenInput_) return;
    Engine& engine = GetEngine();
    if (!engine.services.input) engine.services.input = hiddenInput_;
    hiddenInput_ = nullptr;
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
