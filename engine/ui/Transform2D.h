#pragma once
#include "engine/math/Vec.h"

namespace bv {

class SceneObject;

/// An object's placement on the canvas: its parents' positions, scales and z rotations
/// combined with its own (as a scene graph without skew does it: rotation angles add, scales
/// multiply per axis).
struct Transform2D {
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};

    /// A point in this frame's local units to canvas units.
    Vec2 Apply(Vec2 local) const;
    /// A canvas point to this frame's local units (empty scale axes map to 0).
    Vec2 Inverse(Vec2 world) const;
    /// The frame of a child placed by its local position, rotation and scale.
    Transform2D Child(const SceneObject& child) const;

    /// The canvas frame of an object, from the scene's roots down.
    static Transform2D Of(const SceneObject& o);
};

}  // namespace bv
