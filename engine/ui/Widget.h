#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace bv {

class Renderer;

/// Something drawn on the UI canvas: a rectangle of width x height canvas units around its
/// object's position, placed by its pivot (0,0 bottom left, 1,1 top right), tinted by colour.
class Widget : public Component {
public:
    static constexpr const char* TypeName = "Widget";

    int width = 100;
    int height = 100;
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    /// Draw order among siblings' subtrees: higher depth draws later (on top).
    int depth = 0;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    template <class D>
    static void DescribeWidget(TypeBuilder<D>& b) {
        b.Field("width", &Widget::width)
            .Field("height", &Widget::height)
            .Field("pivot", &Widget::pivot)
            .Field("color", &Widget::color)
            .Field("depth", &Widget::depth);
    }
};

}  // namespace bv
