/*
 * Turns a side of the canvas and an offset into a canvas point, converts it into the parent's
 * space and writes it to the object's local x and y.
 */
#include "engine/ui/Anchor.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UIRoot.h"

namespace bv {

Vec2 Anchor::Target(float canvasWidth, float canvasHeight) const {
    // Relies on the enum listing the sides row by row: TopRight is 2, so column 1 and row 1;
    // BottomLeft is 6, so -1 and -1.
    const int i = static_cast<int>(side);
    const float column = static_cast<float>(i % 3) - 1.0f;  // -1 left, 0 centre, 1 right
    const float row = 1.0f - static_cast<float>(i / 3);      // 1 top, 0 middle, -1 bottom
    return {column * canvasWidth * 0.5f + offset.x, row * canvasHeight * 0.5f + offset.y};
}

void Anchor::Reposition() {
    const CanvasLayout layout = UIRoot::Layout();
    const Vec2 target = Target(layout.canvasWidth, layout.canvasHeight);
    SceneObject& o = Object();
    const Vec2 local = o.Parent() ? Transform2D::Of(*o.Parent()).Inverse(target) : target;
    o.localPosition.x = local.x;
    o.localPosition.y = local.y;
}

void Anchor::Update(float) {
    Reposition();
    if (runOnlyOnce) SetEnabled(false);
}

}  // namespace bv
