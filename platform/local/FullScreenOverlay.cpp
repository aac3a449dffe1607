/*
 * Registers an overlay with its engine's OverlayLayer when it wakes and takes it off once, whether
 * it is closed first or destroyed directly.
 */
#include "platform/local/FullScreenOverlay.h"

#include "engine/scene/Engine.h"
#include "platform/local/OverlayLayer.h"

namespace bv {

void FullScreenOverlay::Awake() {
    Engine& engine = GetEngine();
    openedAt_ = engine.RealMicros();
    OverlayLayer& layer = OverlayLayer::Of(engine);
    layer_ = layer;
    layer.Open(*this);
    pausing_ = true;
}

void FullScreenOverlay::EndPause() {
    // The destroy after a normal close ends here.
    if (!pausing_) return;
    pausing_ = false;
    if (layer_) layer_->Close(*this);
}

void FullScreenOverlay::OnDestroy() { EndPause(); }

std::int64_t FullScreenOverlay::ElapsedMicros() const { return GetEngine().RealMicros() - openedAt_; }

}  // namespace bv
