#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/CanvasLayout.h"
#include "engine/render/DrawQuad.h"
#include "engine/render/PixelRegion.h"
#include "engine/render/Renderer.h"

namespace bv {

class Engine;

/// The engine's draw pass: walks the scene in draw order, builds the frame's quads and hands
/// them to the renderer, but only when they would put other pixels on the screen than the
/// last presented frame (or the output changed), so that an idle screen costs a walk of the
/// tree and nothing more; a target that keeps its pixels redraws only the region that changed.
///
/// Create it inside the engine's lifetime; it registers itself on the Draw phase and, when the
/// engine has none yet, makes `renderer` the engine's renderer service.
class UiDrawer {
public:
    UiDrawer(Engine& engine, Renderer& renderer);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    /// Builds this frame's list and presents it if anything changed; true when presented.
    bool DrawFrame();
    /// The next frame is presented even if nothing changed.
    void ForceRedraw() { force_ = true; }
    /// On demand, the frame loop draws only the first frame; the owner calls DrawFrame when it
    /// needs a picture (a headless run that only takes screenshots need not draw every frame).
    void SetOnDemand(bool onDemand) { onDemand_ = onDemand; }

    /// Lets go of the last presented frame's pictures, and has the renderer let go of what it
    /// holds for pictures that are gone and of its scratch: for a run drawn now and then (headless, for its
    /// screenshots), whose last frame would otherwise hold its screen's pictures to the end.
    /// The next frame is drawn whole.
    void ReleaseLastFrame();

    /// The quads of the last presented frame.
    const std::vector<DrawQuad>& LastFrame() const { return last_; }
    std::int64_t FramesPresented() const { return presented_; }
    std::int64_t FramesSkipped() const { return skipped_; }
    /// Presented frames that redrew only the region that changed (software targets).
    std::int64_t PartialFrames() const { return partialFrames_; }

private:
    /// The output pixels that the quads changed in place since the last presented frame can
    /// show differently; empty when none.
    PixelRegion Damage(const CanvasLayout& layout);
    /// For each rectangle of `damage`, the quads drawn there as in the last presented frame
    /// before the first that changed (after Damage).
    std::span<const UnchangedBeneath> Beneath(const PixelRegion& damage, const CanvasLayout& layout);
    /// The last quad that paints the whole viewport opaquely, whose predecessors cannot show;
    /// 0 when none does.
    std::size_t FirstUncovered(const CanvasLayout& layout);
    /// Adds to `damage` what of `r` no unchanged quad from `from` on covers opaquely.
    void AddUncovered(PixelRect r, std::size_t from, int depth, PixelRegion& damage);
    /// What the unchanged quad `j` paints opaquely, asked of the renderer when first needed.
    const PixelRect& Cover(std::size_t j);
    static constexpr int kCoverDepth = 6;
    enum : char { kChanged, kSame, kSameCoverKnown };

    Engine& engine_;
    Renderer& renderer_;
    std::shared_ptr<UiDrawer*> self_;
    std::vector<DrawQuad> current_;
    std::vector<DrawQuad> last_;
    std::vector<char> same_;         // per quad: changed, or drawing as in the last presented frame
    std::vector<PixelRect> covers_;  // per unchanged quad: what it paints opaquely, once known
    std::array<UnchangedBeneath, PixelRegion::kMaxRects> beneath_{};
    CanvasLayout lastLayout_;
    CanvasLayout layout_;  // of the frame being compared
    bool force_ = true;
    bool onDemand_ = false;
    std::int64_t presented_ = 0;
    std::int64_t skipped_ = 0;
    std::int64_t partialFrames_ = 0;
};

}  // namespace bv
