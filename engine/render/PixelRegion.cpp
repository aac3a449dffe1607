#include "engine/render/PixelRegion.h"

namespace bv {

namespace {

// Drawing a rectangle costs its pixels and a walk of the frame's quads: two rectangles are one
// when that one holds at most a quarter more pixels than the two, or a small square more.
bool WorthMerging(const PixelRect& a, const PixelRect& b) {
    constexpr long long kSlack = 64 * 64;
    const long long apart = a.Area() + b.Area();
    return a.Union(b).Area() <= apart + apart / 4 + kSlack;
}

}  // namespace

void PixelRegion::Add(PixelRect r) {
    if (r.Empty()) return;
    for (std::size_t i = 0; i < count_;) {
        if (WorthMerging(rects_[i], r)) {
            // The merged one may now be worth merging with one looked at before.
            r = r.Union(rects_[i]);
            Remove(i);
            i = 0;
        } else {
            ++i;
        }
    }
    if (count_ == kMaxRects) {
        std::size_t best = 0;
        long long growth = -1;
        for (std::size_t i = 0; i < count_; ++i) {
            const long long g = rects_[i].Union(r).Area() - rects_[i].Area();
            if (growth < 0 || g < growth) best = i, growth = g;
        }
        r = r.Union(rects_[best]);
        Remove(best);
        Add(r);
        return;
    }
    rects_[count_++] = r;
}

long long PixelRegion::Area() const {
    long long area = 0;
    for (const PixelRect& r : *this) area += r.Area();
    return area;
}

PixelRect PixelRegion::Bounds() const {
    PixelRect bounds;
    for (const PixelRect& r : *this) bounds = bounds.Union(r);
    return bounds;
}

PixelRegion PixelRegion::Intersect(const PixelRect& clip) const {
    PixelRegion cut;
    for (const PixelRect& r : *this) cut.Add(r.Intersect(clip));
    return cut;
}

}  // namespace bv
