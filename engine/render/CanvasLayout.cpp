/*
 * Fits the canvas into the output and converts points between the two. Both conversions use the
 * viewport's centre and one scale for both axes, so each undoes the other apart from float
 * rounding.
 */
#include "engine/render/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace bv {

CanvasLayout CanvasLayout::Compute(PixelSize output, int canvasHeight) {
    CanvasLayout l;
    // At least one pixel each way keeps the divisions below away from zero.
    l.output = {std::max(output.w, 1), std::max(output.h, 1)};
    if (canvasHeight <= 0) canvasHeight = kDefaultHeight;

    const float aspect = static_cast<float>(l.output.w) / static_cast<float>(l.output.h);
    int vw = l.output.w, vh = l.output.h;
    // A 1920x1080 output is too wide: the viewport becomes 1080 * 0.75 = 810 pixels wide, starting
    // at x = 555. At the default height the canvas is then 1440 by 1920 units.
    if (aspect > kWidestAspect) {
        vw = std::max(1, static_cast<int>(std::lround(static_cast<float>(l.output.h) * kWidestAspect)));
    } else if (aspect < kNarrowestAspect) {
        vh = std::max(1, static_cast<int>(std::lround(static_cast<float>(l.output.w) / kNarrowestAspect)));
    }
    l.viewport = {(l.output.w - vw) / 2, (l.output.h - vh) / 2, vw, vh};
    l.canvasHeight = static_cast<float>(canvasHeight);
    l.canvasWidth = l.canvasHeight * static_cast<float>(vw) / static_cast<float>(vh);
    l.pixelsPerUnit = static_cast<float>(vh) / l.canvasHeight;
    return l;
}

Vec2 CanvasLayout::OutputToCanvas(Vec2 pixel) const {
    const float cx = static_cast<float>(viewport.x) + static_cast<float>(viewport.w) * 0.5f;
    const float cy = static_cast<float>(viewport.y) + static_cast<float>(viewport.h) * 0.5f;
    // The y difference is reversed because pixels count down and canvas units up.
    return {(pixel.x - cx) / pixelsPerUnit, (cy - pixel.y) / pixelsPerUnit};
}

Vec2 CanvasLayout::CanvasToOutput(Vec2 point) const {
    const float cx = static_cast<float>(viewport.x) + static_cast<float>(viewport.w) * 0.5f;
    const float cy = static_cast<float>(viewport.y) + static_cast<float>(viewport.h) * 0.5f;
    return {cx + point.x * pixelsPerUnit, cy - point.y * pixelsPerUnit};
}

}  // namespace bv
