#pragma once
// Where a widget lies on the canvas, for the tests that check a layout by its rectangles.
#include <algorithm>
#include <cmath>

#include "engine/render/Rect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/Widget.h"

namespace bv::test {

/// The canvas rectangle of the object's widget, through its parents' positions and scales.
inline RectF WorldRect(SceneObject& o) {
    const Widget* w = o.GetComponent<Widget>();
    const RectF local = w->LocalRect();
    const Transform2D world = Transform2D::Of(o);
    const Vec2 a = world.Apply({local.x, local.y}), b = world.Apply({local.Right(), local.Top()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

/// Whether the two rectangles share more than a border.
inline bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

/// Whether `inner` lies wholly inside `outer`, borders included.
inline bool Inside(const RectF& inner, const RectF& outer) {
    return inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y && inner.Top() <= outer.Top();
}

}  // namespace bv::test
