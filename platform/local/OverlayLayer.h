#pragma once
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Widget.h"

namespace bv {

class Engine;
class FullScreenOverlay;
class Input;
class SceneObject;

/// The object under the engine's persistent root that holds every overlay of the local
/// stand-ins ("PlatformOverlays"): it survives scene loads and, with its high depth, draws
/// (and takes the pointer) above everything else. It also keeps the pause of the full-screen
/// overlays and hands them the back key before the game sees it.
class OverlayLayer : public Behaviour<OverlayLayer, Widget> {
public:
    static constexpr const char* TypeName = "OverlayLayer";
    static constexpr const char* ObjectName = "PlatformOverlays";
    /// Above anything else kept under the persistent root.
    static constexpr int LayerDepth = 10000;

    /// The layer of this engine, made on first use.
    static OverlayLayer& Of(Engine& engine);

    /// Pauses the game (the first one) and makes `overlay` the one the back key goes to.
    void Open(FullScreenOverlay& overlay);
    /// Resumes the game when no other overlay is open any more.
    void Close(FullScreenOverlay& overlay);
    int OpenCount() const;
    /// The overlay opened last that is still open, or null.
    FullScreenOverlay* Top() const;
    /// The time scale the game gets back when the last overlay closes.
    float ResumeScale() const { return resumeScale_; }

    void Collect(DrawContext&, const Transform2D&) override {}


    static void Describe(TypeBuilder<OverlayLayer>& b) {
        b.DumpOnly("openOverlays", [](const OverlayLayer& l) { return l.OpenCount(); });
    }

private:
    /// Input phase: the back key goes to the top overlay and is taken from the game.
    void RouteBackKey();
    /// End of the frame: someone (a pause callback of the game) changed the time scale under
    /// an open overlay; keep that as the value to resume with and hold the pause.
    void HoldPause();
    void Prune();

    std::vector<Ref<FullScreenOverlay>> open_;
    float resumeScale_ = 1;
};

}  // namespace bv
