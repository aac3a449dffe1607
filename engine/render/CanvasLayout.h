#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Rect.h"

namespace bv {

/// Where the UI canvas sits on the output. The canvas has a fixed height in canvas units and
/// the output's aspect, kept between 9:21 and 3:4 (portrait); outside that range the canvas is
/// letterboxed or pillarboxed, centred, in black bars. Canvas origin at its centre, y up.
struct CanvasLayout {
    static constexpr float kNarrowestAspect = 9.0f / 21.0f;  // width / height
    static constexpr float kWidestAspect = 3.0f / 4.0f;
    static constexpr int kDefaultHeight = 1920;

    PixelSize output;      // the whole drawing surface in pixels
    PixelRect viewport;    // the part of it that shows the canvas
    float canvasWidth = 0;
    float canvasHeight = 0;
    float pixelsPerUnit = 1;

    static CanvasLayout Compute(PixelSize output, int canvasHeight = kDefaultHeight);

    /// An output pixel position (y down, from the top left) as a canvas point; points in the
    /// bars map outside the canvas.
    Vec2 OutputToCanvas(Vec2 pixel) const;
    Vec2 CanvasToOutput(Vec2 point) const;
    bool InsideCanvas(Vec2 point) const {
        return point.x >= -canvasWidth / 2 && point.x <= canvasWidth / 2 && point.y >= -canvasHeight / 2 &&
               point.y <= canvasHeight / 2;
    }

    friend bool operator==(const CanvasLayout&, const CanvasLayout&) = default;
};

}  // namespace bv
