#include "engine/ui/UiTree.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace bv {

namespace {

template <class F>
void Walk(SceneObject& o, const Transform2D& parent, F& fn);

template <class F>
void WalkChildren(SceneObject& o, const Transform2D& world, F& fn) {
    // Depth by depth, lowest first, tree order within one depth. Siblings use a depth or two,
    // so a few passes over them cost less than sorting a copy of the list every frame. Each
    // child's depth is looked up once (a search of its components), and a hidden child's not
    // at all: it draws nothing, however deep.
    const auto& children = o.Children();
    const std::size_t count = children.size();  // children added by a visit join next frame
    constexpr int kHidden = std::numeric_limits<int>::min();
    // The depths of the children of every object being walked, deepest object last: one list
    // that keeps its room from frame to frame, read by index as a visit below may grow it.
    thread_local std::vector<int> depths;
    const std::size_t base = depths.size();
    depths.resize(base + count);
    int depth = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject& child = *children[i];
        const int d = child.PendingDestroy() || !child.ActiveInHierarchy() ? kHidden : DrawDepth(child);
        depths[base + i] = d;
        if (d != kHidden) depth = std::min(depth, d);
    }
    bool more = depth != std::numeric_limits<int>::max();
    while (more) {
        more = false;
        int next = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < count; ++i) {
            const int d = depths[base + i];
            if (d == depth) {
                Walk(*children[i], world, fn);
            } else if (d > depth && d <= next) {
                next = d;
                more = true;
            }
        }
        depth = next;
    }
    depths.resize(base);
}

// The visitor sees each object with its frame. The draw pass may change that frame for the
// subtree (a pressed button shrinks with its label) and return a value that lives while the
// children are walked (to restore what it changed).
template <class F>
void Walk(SceneObject& o, const Transform2D& parent, F& fn) {
    if (o.PendingDestroy() || !o.ActiveInHierarchy()) return;
    Transform2D world = parent.Child(o);
    if constexpr (std::is_void_v<decltype(fn(o, world))>) {
        fn(o, world);
        WalkChildren(o, world, fn);
    } else {
        [[maybe_unused]] auto scope = fn(o, world);
        WalkChildren(o, world, fn);
    }
}

template <class F>
void WalkAll(Engine& engine, F& fn) {
    for (SceneObject* root : {&engine.SceneRoot(), &engine.PersistentRoot()}) {
        if (root->PendingDestroy()) continue;
        WalkChildren(*root, Transform2D{}.Child(*root), fn);
    }
}

}  // namespace

int DrawDepth(const SceneObject& o) {
    const Widget* w = o.GetComponent<Widget>();
    return w ? w->depth : 0;
}

void VisitInDrawOrder(Engine& engine, const std::function<void(SceneObject&, const Transform2D&)>& fn) {
    WalkAll(engine, fn);
}

void CollectDrawList(Engine& engine, const CanvasLayout& layout, AssetDatabase* assets, std::vector<DrawQuad>& out) {
    out.clear();
    DrawContext ctx{layout, assets, out};
    // Restores the shade of the subtree's parent once the subtree is drawn.
    struct ShadeScope {
        DrawContext* ctx;
        float before;
        ~ShadeScope() { ctx->shade = before; }
    };
    auto visit = [&](SceneObject& o, Transform2D& world) -> ShadeScope {
        const float before = ctx.shade;
        if (const Button* b = o.GetComponent<Button>(); b && b->IsLive()) {
            const Button::Look look = b->CurrentLook();
            if (look.scale != 1.0f) {
                // About the middle of the button's own picture, which need not be at its
                // object's position (a panel hung below its object).
                const Widget* w = o.GetComponent<Widget>();
                const Vec2 middle = world.Apply(w ? w->LocalRect().Center() : Vec2{});
                world.position = world.position + (middle - world.position) * (1.0f - look.scale);
                world.scale = world.scale * look.scale;
            }
            ctx.shade *= look.shade;
        }
        for (auto& c : o.Components()) {
            if (!c->IsLive()) continue;
            if (auto* w = dynamic_cast<Widget*>(c.get())) w->Collect(ctx, world);
        }
        return ShadeScope{&ctx, before};  // a prvalue: no copy restores early
    };
    WalkAll(engine, visit);
    // Over everything, as the control it rings is the one a press would reach.
    if (Input* input = engine.services.input) input->GetFocus().AppendRing(layout, out);
}

void DecodeShownSprites(Engine& engine, AssetDatabase& assets) {
    std::vector<Sprite*> shown;
    auto visit = [&](SceneObject& o, const Transform2D&) {
        for (auto& c : o.Components())
            if (auto* sprite = dynamic_cast<Sprite*>(c.get()); sprite && sprite->IsLive()) shown.push_back(sprite);
    };
    WalkAll(engine, visit);
    // All queued first, then each waited for: the workers decode them side by side.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) assets.HurrySprite((*it)->atlas, (*it)->spriteName);
    for (Sprite* sprite : shown) sprite->Picture();
}

std::vector<SpritePath> SpritesUnder(const SceneObject& root) {
    std::vector<SpritePath> sprites;
    std::vector<const SceneObject*> objects{&root};
    while (!objects.empty()) {
        const SceneObject& o = *objects.back();
        objects.pop_back();
        for (const auto& c : o.Components())
            if (const auto* sprite = dynamic_cast<const Sprite*>(c.get()); sprite && !sprite->spriteName.empty())
                sprites.push_back({sprite->atlas, sprite->spriteName});
        for (const auto& child : o.Children()) objects.push_back(child.get());
    }
    return sprites;
}

PointerHit HitTest(Engine& engine, Vec2 canvasPoint) {
    PointerHit hit;
    auto visit = [&](SceneObject& o, const Transform2D& world) {
        bool inside = false, blocks = false;
        for (auto& c : o.Components()) {
            if (!c->IsLive()) continue;
            if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->Contains(world, canvasPoint)) {
                inside = true;
                blocks = blocks || w->blocksPointer;
            }
        }
        if (!inside) return;
        Button* b = o.GetComponent<Button>();
        if (b && !b->IsLive()) b = nullptr;
        if (b || blocks) hit = {&o, b};
    };
    WalkAll(engine, visit);
    return hit;
}

}  // namespace bv
