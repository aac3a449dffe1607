#include "engine/ui/FocusOrder.h"

#include <algorithm>
#include <cmath>

namespace bv {

namespace {

bool MiddleWithinHeight(const RectF& r, const RectF& row) {
    const float middle = r.Center().y;
    return middle >= row.y && middle <= row.Top();
}

// The rectangle as seen looking in the move's direction: `lead` is the edge that faces that
// way, `trail` the one behind, both growing the way the move goes; `from`/`to` is the span
// across it.
struct Facing {
    float lead, trail, from, to;
};

Facing Face(const RectF& r, FocusMove move) {
    switch (move) {
        case FocusMove::Up: return {r.Top(), r.y, r.x, r.Right()};
        case FocusMove::Down: return {-r.y, -r.Top(), r.x, r.Right()};
        case FocusMove::Right: return {r.Right(), r.x, r.y, r.Top()};
        case FocusMove::Left: return {-r.x, -r.Right(), r.y, r.Top()};
        case FocusMove::Next:
        case FocusMove::Previous: break;
    }
    return {};
}

}  // namespace

void SortReadingOrder(std::vector<FocusTarget>& targets) {
    std::sort(targets.begin(), targets.end(), [](const FocusTarget& a, const FocusTarget& b) {
        if (a.rect.Top() != b.rect.Top()) return a.rect.Top() > b.rect.Top();
        return a.rect.x < b.rect.x;
    });
    for (std::size_t row = 0; row < targets.size();) {
        std::size_t end = row + 1;
        while (end < targets.size() && MiddleWithinHeight(targets[end].rect, targets[row].rect)) ++end;
        std::stable_sort(targets.begin() + static_cast<std::ptrdiff_t>(row), targets.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const FocusTarget& a, const FocusTarget& b) { return a.rect.x < b.rect.x; });
        row = end;
    }
}

std::optional<std::size_t> FocusStep(const std::vector<FocusTarget>& targets, std::size_t from, FocusMove move) {
    const std::size_t n = targets.size();
    if (from >= n) return std::nullopt;
    if (move == FocusMove::Next) return (from + 1) % n;
    if (move == FocusMove::Previous) return (from + n - 1) % n;

    // A target lies that way when both its edges along the move are past the source's own
    // (so one that overlaps it from behind does not count). Those in the source's beam (their
    // span across the move overlaps the source's) come before the rest; within each, the
    // nearest, the gap ahead counting more than the offset of the middles across.
    const Facing src = Face(targets[from].rect, move);
    std::optional<std::size_t> best;
    bool bestInBeam = false;
    float bestScore = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == from) continue;
        const Facing dst = Face(targets[i].rect, move);
        if (!(dst.lead > src.lead && dst.trail > src.trail)) continue;
        const bool inBeam = dst.to > src.from && dst.from < src.to;
        const float ahead = std::max(0.0f, dst.trail - src.lead);
        const float across = (dst.from + dst.to - src.from - src.to) * 0.5f;
        const float score = 13.0f * ahead * ahead + across * across;
        if (!best || (inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
            best = i;
            bestInBeam = inBeam;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace bv
