/*
 * Converts points between an object's local units and the canvas, and builds an object's frame by
 * applying Child from its topmost ancestor down to the object itself.
 */
#include "engine/ui/Transform2D.h"

#include <cmath>
#include <numbers>

#include "engine/scene/SceneObject.h"

namespace bv {

namespace {
void SinCos(float degrees, float& s, float& c) {
    if (degrees == 0.0f) {
        s = 0;
        c = 1;
        return;
    }
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    s = static_cast<float>(std::sin(r));
    c = static_cast<float>(std::cos(r));
}
}  // namespace

Vec2 Transform2D::Apply(Vec2 local) const {
    float s, c;
    SinCos(rotation, s, c);
    // Scale first, then rotation, then position: with scale 2, rotation 90 and position (10, 0),
    // local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    const float x = local.x * scale.x, y = local.y * scale.y;
    return {position.x + x * c - y * s, position.y + x * s + y * c};
}

Vec2 Transform2D::Inverse(Vec2 world) const {
    float s, c;
    SinCos(rotation, s, c);
    // Undoes Apply in reverse order: position, then rotation by the negative angle, then scale.
    const float dx = world.x - position.x, dy = world.y - position.y;
    const float x = dx * c + dy * s, y = -dx * s + dy * c;
    return {scale.x != 0.0f ? x / scale.x : 0.0f, scale.y != 0.0f ? y / scale.y : 0.0f};
}

Transform2D Transform2D::Child(const SceneObject& child) const {
    Transform2D t;
    t.position = Apply({child.localPosition.x, child.localPosition.y});
    t.rotation = rotation + child.localRotation.z;
    t.scale = {scale.x * child.localScale.x, scale.y * child.localScale.y};
    return t;
}

Transform2D Transform2D::Of(const SceneObject& o) {
    if (!o.Parent()) return Transform2D{}.Child(o);
    return Of(*o.Parent()).Child(o);
}

}  // namespace bv
