/*
 * Works out where a quad lands on the output, in two ways: a loose box that also holds turned
 * quads, and the rounded rectangle for upright ones. DrawsSame relies on the second, comparing
 * quads after rounding where that applies.
 */
#include "engine/render/DrawQuad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv {

PixelRect OutputBounds(const DrawQuad& q, const CanvasLayout& layout) {
    const RectF& r = q.rect;
    const Vec2 corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.x, r.Top()}, {r.Right(), r.Top()}};
    float s = 0, c = 1;
    if (q.rotation != 0.0f) {
        const double a = static_cast<double>(q.rotation) * std::numbers::pi / 180.0;
        s = static_cast<float>(std::sin(a));
        c = static_cast<float>(std::cos(a));
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& k : corners) {
        // The turn is made about the origin while y still points up; the conversion flips y, so
        // the extremes can only be taken from converted corners.
        const Vec2 p = layout.CanvasToOutput({q.origin.x + k.x * c - k.y * s, q.origin.y + k.x * s + k.y * c});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

bool DrawnOnWholePixels(const DrawQuad& q) { return q.rotation == 0.0f && !q.flipX && !q.flipY; }

PixelRect WholePixelRect(const DrawQuad& q, const CanvasLayout& layout) {
    const float ppu = layout.pixelsPerUnit;
    const Vec2 o = layout.CanvasToOutput(q.origin);
    const float left = o.x + q.rect.x * ppu, top = o.y - q.rect.Top() * ppu;
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    // The far edge is rounded, not the width. A left of 10.4 and a width of 5.3 give pixels 10 to
    // 16, so a neighbour starting at 15.7 meets it; a rounded width would end at 15 and leave a
    // gap.
    const int x1 = static_cast<int>(std::lround(left + q.rect.w * ppu));
    const int y1 = static_cast<int>(std::lround(top + q.rect.h * ppu));
    return {x0, y0, x1 - x0, y1 - y0};
}

std::uint8_t ColorByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool DrawsSame(const DrawQuad& a, const DrawQuad& b, const CanvasLayout& layout) {
    // Turned or mirrored quads are not rounded to pixels, so here any difference in a field counts
    // as a change.
    if (!DrawnOnWholePixels(a) || !DrawnOnWholePixels(b)) return a == b;
    // SdlRenderer rounds the source the same way, so differences it would drop are ignored.
    auto whole = [](const RectF& r) {
        return PixelRect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                         static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
    };
    auto bytes = [](const Color& c) {
        return std::uint32_t{ColorByte(c.r)} << 24 | std::uint32_t{ColorByte(c.g)} << 16 |
               std::uint32_t{ColorByte(c.b)} << 8 | ColorByte(c.a);
    };
    return a.texture == b.texture && whole(a.source) == whole(b.source) && bytes(a.color) == bytes(b.color) &&
           WholePixelRect(a, layout) == WholePixelRect(b, layout);
}

}  // namespace bv
