#include "engine/ui/UiDrawer.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiTree.h"

namespace bv {


UiDrawer::UiDrawer(Engine& engine, Renderer& renderer)
    : engine_(engine), renderer_(renderer), self_(std::make_shared<UiDrawer*>(this)) {
    if (!engine.services.renderer) engine.services.renderer = &renderer;
    // Sprites decoded before the first frame come at the scale they will be shown at.
    if (engine.services.assets)
        engine.services.assets->SetSpriteScale(
            CanvasLayout::Compute(renderer.OutputSize(), CanvasLayout::kDefaultHeight).pixelsPerUnit);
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
    if (engine_.services.assets) engine_.services.assets->SetSpriteScale(layout.pixelsPerUnit);
    CollectDrawList(engine_, layout, engine_.services.assets, current_);

    const bool invalid = renderer_.TakeInvalidation();
    // The same quads, changed in place (a breathing title, a moving hand): only the region
    // they cover, before and after, can look different.
    const bool inPlace = !force_ && !invalid && layout == lastLayout_ && current_.size() == last_.size();
    PixelRegion damage;
    if (inPlace) {
        damage = Damage(layout);
        if (damage.Empty()) {
            ++skipped_;
            return false;
        }
    }
    // A target that keeps the last frame redraws that region only, unless it is most of the
    // screen anyway.
    const bool partial = inPlace && renderer_.RetainsFrame() && damage.Area() * 10 < layout.viewport.Area() * 6;
    force_ = false;
    last_.clear();  // lets the renderer drop uploads of pictures that are gone by this frame's end
    std::size_t first = 0;
    if (partial) {
        renderer_.BeginPartialFrame(layout, damage, Beneath(damage, layout));
        ++partialFrames_;
    } else {
        renderer_.BeginFrame(layout);
        first = FirstUncovered(layout);
    }
    // What a screen-wide opaque quad hides (the next floor under a fader at its darkest) is
    // not drawn, only readied: it shows in the frames that follow.
    for (std::size_t i = 0; i < first; ++i) renderer_.Prepare(current_[i].texture);
    for (std::size_t i = first; i < current_.size(); ++i) renderer_.Draw(current_[i]);
    renderer_.EndFrame();
    last_.swap(current_);
    lastLayout_ = layout;
    ++presented_;
    return true;
}

void UiDrawer::ReleaseLastFrame() {
    if (!last_.empty()) {
        last_.clear();
        force_ = true;
    }
    renderer_.ReleaseBetweenFrames();
}

std::span<const UnchangedBeneath> UiDrawer::Beneath(const PixelRegion& damage, const CanvasLayout& layout) {
    // Up to the first quad that changed there, where it was or where it is now.
    std::size_t n = 0;
    for (const PixelRect& r : damage) {
        std::size_t i = 0;
        for (; i < current_.size(); ++i)
            if (same_[i] == kChanged && (!OutputBounds(last_[i], layout).Intersect(r).Empty() ||
                                         !OutputBounds(current_[i], layout).Intersect(r).Empty()))
                break;
        beneath_[n++] = {r, i};
    }
    return {beneath_.data(), n};
}

std::size_t UiDrawer::FirstUncovered(const CanvasLayout& layout) {
    for (std::size_t i = current_.size(); i-- > 0;) {
        // Asked of the renderer only for quads as big as the screen: few, and cheap to answer.
        if (!(OutputBounds(current_[i], layout).Intersect(layout.viewport) == layout.viewport)) continue;
        const PixelRect cover = renderer_.OpaqueArea(current_[i], layout);
        if (!cover.Empty() && cover.Intersect(layout.viewport) == layout.viewport) return i;
    }
    return 0;
}

PixelRegion UiDrawer::Damage(const CanvasLayout& layout) {
    layout_ = layout;
    const std::size_t n = current_.size();
    same_.resize(n);
    covers_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        same_[i] = DrawsSame(current_[i], last_[i], layout) ? kSame : kChanged;
        covers_[i] = {};
    }
    PixelRegion damage;
    for (std::size_t i = 0; i < n; ++i) {
        if (same_[i] == kChanged) {
            AddUncovered(OutputBounds(last_[i], layout).Intersect(layout.viewport), i + 1, 0, damage);
            AddUncovered(OutputBounds(current_[i], layout).Intersect(layout.viewport), i + 1, 0, damage);
        }
    }
    return damage;
}

const PixelRect& UiDrawer::Cover(std::size_t j) {
    if (same_[j] == kSame) {
        covers_[j] = renderer_.OpaqueArea(current_[j], layout_);
        same_[j] = kSameCoverKnown;
    }
    return covers_[j];
}

void UiDrawer::AddUncovered(PixelRect r, std::size_t from, int depth, PixelRegion& damage) {
    // What an unchanged quad drawn later paints opaquely looks the same whatever changed under
    // it (a screen that keeps moving under a popup). `r` is cut into at most four pieces
    // around such a quad's opaque area; each piece is looked at against the quad's other
    // pixels and the quads above it.
    if (r.Empty()) return;
    for (std::size_t j = from; j < same_.size(); ++j) {
        if (same_[j] == kChanged) continue;
        const PixelRect c = Cover(j).Intersect(r);
        if (c.Empty()) {
            if (renderer_.Covers(current_[j], layout_, r)) return;
            continue;
        }
        if (c == r) return;
        if (depth >= kCoverDepth) break;  // enough cutting; call the rest changed
        const int right = r.x + r.w, bottom = r.y + r.h, cRight = c.x + c.w, cBottom = c.y + c.h;
        AddUncovered({r.x, r.y, r.w, c.y - r.y}, j, depth + 1, damage);
        AddUncovered({r.x, cBottom, r.w, bottom - cBottom}, j, depth + 1, damage);
        AddUncovered({r.x, c.y, c.x - r.x, c.h}, j, depth + 1, damage);
        AddUncovered({cRight, c.y, right - cRight, c.h}, j, depth + 1, damage);
        return;
    }
    damage.Add(r);
}

}  // namespace bv
