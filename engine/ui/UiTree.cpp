#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace bv {

namespace {

template <class F>
void Walk(SceneObject& o, const Transform2D& parent, F& fn);

template <class F>
void WalkChildren(SceneObject& o, const Transform2D& world, F& fn) {
    const auto& children = o.Children();
    bool anyDepth = false;
    for (auto& c : children)
        if (DrawDepth(*c) != 0) {
            anyDepth = true;
            break;
        }
    if (!anyDepth) {
        for (std::size_t i = 0; i < children.size(); ++i) Walk(*children[i], world, fn);
        return;
    }
    std::vector<std::pair<int, SceneObject*>> order;
    order.reserve(children.size());
    for (auto& c : children) order.emplace_back(DrawDepth(*c), c.get());
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, c] : order) Walk(*c, world, fn);
}

template <class F>
void Walk(SceneObject& o, const Transform2D& parent, F& fn) {
    if (o.PendingDestroy() || !o.ActiveInHierarchy()) return;
    const Transform2D world = parent.Child(o);
    fn(o, world);
    WalkChildren(o, world, fn);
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
    auto visit = [&](SceneObject& o, const Transform2D& world) {
        for (auto& c : o.Components()) {
            if (!c->IsLive()) continue;
            if (auto* w = dynamic_cast<Widget*>(c.get())) w->Collect(ctx, world);
        }
    };
    WalkAll(engine, visit);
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
