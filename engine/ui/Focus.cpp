#include "engine/ui/Focus.h"

#include <SDL.h>

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

namespace bv {

namespace {

// Controls the focus left and may go back to; older ones are forgotten.
constexpr std::size_t kLeftRemembered = 8;
// With nothing to focus, the screen is looked over again this often (0.1 s).
constexpr int kLandingFrames = 6;

// The ring, in canvas units, each at least a few pixels so that it shows on a small screen:
// the gap between the control and the ring, the bright band and the dark edges around it.
constexpr float kGapUnits = 6, kBandUnits = 16, kEdgeUnits = 6;
constexpr float kBandPixels = 6, kEdgePixels = 3;
// White, which no control of the game wears as its own border (the chosen dice kind is ringed
// in gold), so the focus never reads as a choice.
constexpr Color kBand{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kEdge{0.08f, 0.04f, 0.12f, 1.0f};

RectF Grow(const RectF& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

RectF ClampTo(const RectF& r, const RectF& bounds) {
    const float x0 = std::max(r.x, bounds.x), y0 = std::max(r.y, bounds.y);
    const float x1 = std::min(r.Right(), bounds.Right()), y1 = std::min(r.Top(), bounds.Top());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// The four sides of the frame between `outer` and `inner` (inner lies within outer).
void AddFrame(const RectF& outer, const RectF& inner, const TexturePtr& texture, Color color, std::vector<DrawQuad>& out) {
    const RectF sides[4] = {
        {outer.x, inner.Top(), outer.w, outer.Top() - inner.Top()},  // top
        {outer.x, outer.y, outer.w, inner.y - outer.y},              // bottom
        {outer.x, inner.y, inner.x - outer.x, inner.h},              // left
        {inner.Right(), inner.y, outer.Right() - inner.Right(), inner.h},
    };
    for (const RectF& side : sides) {
        if (side.w <= 0 || side.h <= 0) continue;
        DrawQuad q;
        q.texture = texture;
        q.rect = side;
        q.source = {0, 0, 1, 1};
        q.color = color;
        out.push_back(std::move(q));
    }
}

TexturePtr WhitePixel() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return std::make_shared<const Texture>("focus ring", s);
}

}  // namespace

Focus::Focus(Engine& engine) : engine_(engine) {
    left_.reserve(kLeftRemembered);
    targets_.reserve(32);
}

std::optional<RectF> Focus::Bounds(const Button& button) {
    const Widget* w = button.Object().GetComponent<Widget>();
    if (!w || !w->IsLive()) return std::nullopt;
    const Transform2D world = Transform2D::Of(button.Object());
    const RectF local = w->LocalRect();
    const Vec2 a = world.Apply({local.x, local.y}), b = world.Apply({local.Right(), local.y});
    const Vec2 c = world.Apply({local.x, local.Top()}), d = world.Apply({local.Right(), local.Top()});
    const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return RectF{x0, y0, x1 - x0, y1 - y0};
}

std::optional<RectF> Focus::Reachable(Engine& engine, Button& button) {
    if (!button.IsLive() || !button.isEnabled) return std::nullopt;
    const Widget* w = button.Object().GetComponent<Widget>();
    if (!w || w->Alpha() <= 0.0f) return std::nullopt;
    const std::optional<RectF> rect = Bounds(button);
    if (!rect) return std::nullopt;
    const Vec2 middle = Transform2D::Of(button.Object()).Apply(w->LocalRect().Center());
    if (!UIRoot::Layout().InsideCanvas(middle)) return std::nullopt;
    if (HitTest(engine, middle).button != &button || !PressGuard::Allows(button)) return std::nullopt;
    return rect;
}

void Focus::Collect(Engine& engine, std::vector<FocusTarget>& out) {
    out.clear();
    VisitInDrawOrder(engine, [&](SceneObject& o, const Transform2D&) {
        if (Button* b = o.GetComponent<Button>())
            if (const std::optional<RectF> rect = Reachable(engine, *b)) out.push_back({b, *rect});
    });
    SortReadingOrder(out);
}

void Focus::Remember(Button& left) {
    std::erase_if(left_, [&](const Ref<Button>& r) { return !r || r.Get() == &left; });
    if (left_.size() == kLeftRemembered) left_.erase(left_.begin());
    left_.push_back(Ref<Button>(&left));
}

Button* Focus::Landing() {
    Collect(engine_, targets_);
    auto reachable = [&](const Button* b) {
        return std::any_of(targets_.begin(), targets_.end(), [&](const FocusTarget& t) { return t.button == b; });
    };
    for (std::size_t i = left_.size(); i-- > 0;) {
        Button* b = left_[i].Get();
        if (b && reachable(b)) {
            left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(i), left_.end());
            return b;
        }
    }
    for (const FocusTarget& t : targets_)
        if (t.button->key == ButtonKey::Confirm) return t.button;
    return targets_.empty() ? nullptr : targets_.front().button;
}

void Focus::Follow() {
    if (!shown_) return;
    Button* now = current_.Get();
    if (now && Reachable(engine_, *now)) return;
    // With nothing to press (a fade, an ad playing) the screen is looked over again only every
    // few frames, not walked control by control in each.
    if (!now && ++sinceLanding_ < kLandingFrames) return;
    sinceLanding_ = 0;
    if (now) Remember(*now);
    current_ = Landing();
}

void Focus::Move(FocusMove move) {
    // A key looks at once.
    sinceLanding_ = kLandingFrames;
    if (!shown_) {
        shown_ = true;
        Follow();
        return;
    }
    Follow();
    Button* now = current_.Get();
    if (!now) return;
    Collect(engine_, targets_);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].button != now) continue;
        if (const std::optional<std::size_t> to = FocusStep(targets_, i, move)) current_ = targets_[*to].button;
        return;
    }
}

void Focus::AppendRing(const CanvasLayout& layout, std::vector<DrawQuad>& out) {
    // Where the control is drawn now; that it can be pressed was settled after this frame's
    // input (Follow), and what moved it since does not change that.
    const Button* b = Current();
    const std::optional<RectF> rect = b ? Bounds(*b) : std::nullopt;
    if (!rect) return;
    if (!white_) white_ = WhitePixel();
    if (!white_) return;
    const float perPixel = layout.pixelsPerUnit > 0 ? 1.0f / layout.pixelsPerUnit : 1.0f;
    const float band = std::max(kBandUnits, kBandPixels * perPixel), edge = std::max(kEdgeUnits, kEdgePixels * perPixel);
    const RectF screen{-layout.canvasWidth / 2, -layout.canvasHeight / 2, layout.canvasWidth, layout.canvasHeight};
    const RectF outer = ClampTo(Grow(*rect, kGapUnits + band + 2 * edge), screen);
    const RectF bandOuter = Grow(outer, -edge), bandInner = Grow(bandOuter, -band), inner = Grow(bandInner, -edge);
    if (inner.w <= 0 || inner.h <= 0) return;
    AddFrame(outer, bandOuter, white_, kEdge, out);
    AddFrame(bandOuter, bandInner, white_, kBand, out);
    AddFrame(bandInner, inner, white_, kEdge, out);
}

}  // namespace bv
