#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/Transform2D.h"

namespace bv {

class Renderer;

/// Something drawn on the UI canvas: a rectangle of width x height canvas units around its
/// object's position, placed by its pivot (0,0 bottom left, 1,1 top right), tinted by colour.
/// Alpha is the widget's own; it does not pass to child objects. Only live widgets (enabled,
/// on an active object not waiting for destruction) are drawn or hit.
class Widget : public Component {
public:
    static constexpr const char* TypeName = "Widget";

    /// What a file may give as a size: the largest picture we ship is 4400 units high, and a
    /// stretched copy of a widget costs its size in pixels.
    static constexpr Range kSizeRange{0, 8192};

    int width = 100;
    int height = 100;
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    /// Draw order among siblings' subtrees: higher depth draws later (on top).
    int depth = 0;
    /// Catches pointer presses like a button that does nothing, so that a popup's panel keeps
    /// touches from the buttons underneath.
    bool blocksPointer = false;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    /// The rectangle in the object's own units (before its scale): the size placed by the pivot.
    RectF LocalRect() const {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        return {-pivot.x * w, -pivot.y * h, w, h};
    }
    /// Whether a canvas point falls inside the rectangle, for an object placed by `world`.
    bool Contains(const Transform2D& world, Vec2 canvasPoint) const {
        // A widget scaled to nothing covers no point (a popup hidden at scale 0 takes no taps).
        if (world.scale.x == 0.0f || world.scale.y == 0.0f) return false;
        return LocalRect().Contains(world.Inverse(canvasPoint));
    }

    /// Appends this frame's quads for the widget. The base draws nothing: a plain widget is an
    /// invisible rectangle (a hit area, a depth for its subtree).
    virtual void Collect(DrawContext& /*ctx*/, const Transform2D& /*world*/) {}

    template <class D>
    static void DescribeWidget(TypeBuilder<D>& b) {
        b.Field("width", &Widget::width, kSizeRange)
            .Field("height", &Widget::height, kSizeRange)
            .Field("pivot", &Widget::pivot, Range{-100, 100})
            .Field("color", &Widget::color)
            .Field("depth", &Widget::depth)
            .Field("blocksPointer", &Widget::blocksPointer);
    }
};

}  // namespace bv
