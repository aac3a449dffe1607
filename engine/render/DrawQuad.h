#pragma once
#include <cstdint>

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

/// Upright, unmirrored quads are drawn on whole pixels (text drawn at its own size stays
/// sharp), at this rectangle of the output.
bool DrawnOnWholePixels(const DrawQuad& quad);
PixelRect WholePixelRect(const DrawQuad& quad, const CanvasLayout& layout);
/// A colour channel or the alpha as the renderers apply it: one byte.
std::uint8_t ColorByte(float channel);

/// True when both quads put the same pixels on the output: the same picture, part and colour
/// bytes, and for quads on whole pixels the same pixel rectangle. A gentle drift of a fraction
/// of a pixel is no change that needs presenting.
bool DrawsSame(const DrawQuad& a, const DrawQuad& b, const CanvasLayout& layout);

}  // namespace bv
