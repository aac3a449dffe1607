#pragma once
#include <vector>

#include "engine/render/CanvasLayout.h"
#include "engine/render/DrawQuad.h"
#include "engine/ui/Transform2D.h"

namespace bv {

class AssetDatabase;

/// What widgets get while the frame's draw list is built.
struct DrawContext {
    const CanvasLayout& layout;
    AssetDatabase* assets;  // null in tests without an asset folder
    std::vector<DrawQuad>& out;
    /// Multiplies the colour of every quad added (a pressed button darkens its whole subtree).
    float shade = 1.0f;

    /// Appends the quad showing `source` of `texture` in `local` (the object's own units)
    /// placed by `world`. A negative scale mirrors the picture.
    void Add(const Transform2D& world, RectF local, const TexturePtr& texture, RectF source, Color color);
};

}  // namespace bv
