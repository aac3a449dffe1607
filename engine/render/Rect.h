#pragma once
#include "engine/math/Vec.h"

namespace bv {

/// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    float Right() const { return x + w; }
    float Top() const { return y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// Edges included, so a point on a shared border belongs to both rectangles.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

/// Whole pixels: a viewport or an output size.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
    int w = 0, h = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace bv
