#pragma once
#include <array>
#include <cstddef>

#include "engine/render/Rect.h"

namespace bv {

/// What a frame redraws: a few rectangles of output pixels. Rectangles that lie close are one,
/// so that a monster wobbling at the top and dice tumbling at the bottom redraw themselves and
/// not the whole screen between them, while many small changes side by side stay a handful of
/// rectangles. They may overlap: whatever lies in two is drawn twice, alike.
class PixelRegion {
public:
    static constexpr std::size_t kMaxRects = 6;

    /// Adds `r`, merged with any rectangle that holding both in one costs little more than the
    /// two apart (and, with all places taken, with the one it grows least).
    void Add(PixelRect r);
    void Clear() { count_ = 0; }

    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
    const PixelRect* begin() const { return rects_.data(); }
    const PixelRect* end() const { return rects_.data() + count_; }
    /// The pixels of all the rectangles, those in two counted twice.
    long long Area() const;
    /// The smallest rectangle holding them all.
    PixelRect Bounds() const;
    /// Each rectangle cut to `clip`; those left empty go.
    PixelRegion Intersect(const PixelRect& clip) const;

private:
    void Remove(std::size_t i) { rects_[i] = rects_[--count_]; }
    std::array<PixelRect, kMaxRects> rects_{};
    std::size_t count_ = 0;
};

}  // namespace bv
