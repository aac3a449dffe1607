#pragma once
#include "engine/assets/Texture.h"
#include "engine/math/Vec.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/Rect.h"

namespace bv {

/// One textured rectangle of a frame, in canvas units. The rectangle is given relative to
/// `origin` (its object's position, which is also the point it turns about) and is turned
/// `rotation` degrees counter-clockwise. `source` is the part of the texture shown, in texture
/// pixels from its top-left corner.
struct DrawQuad {
    TexturePtr texture;
    Vec2 origin;
    RectF rect;
    float rotation = 0;
    RectF source;
    Color color;
    bool flipX = false;
    bool flipY = false;

    friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

/// The output pixels a quad may touch (its turned corners, widened by a pixel for rounding
/// and filtering).
PixelRect OutputBounds(const DrawQuad& quad, const CanvasLayout& layout);

}  // namespace bv
