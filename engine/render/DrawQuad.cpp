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

}  // namespace bv
