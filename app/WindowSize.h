#pragma once
// The window's first size on the display it opens on. Kept in a header so that tests can
// check it without a display.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Rect.h"

namespace bv {

namespace window_size_detail {
// The default window is upright, as the game is laid out, and leaves the rest of the screen
// (and room for a title bar) free.
constexpr double kDefaultHeightShare = 0.85;
constexpr double kDefaultWidthShare = 0.9;
// A remembered window keeps room for its title bar on a smaller display.
constexpr double kMaxHeightShare = 0.9;
constexpr PixelSize kFallback{540, 960};
constexpr PixelSize kMinimum{135, 240};
}  // namespace window_size_detail

/// The window size for a display whose usable area (without panels and docks) is `usable`:
/// the remembered size if it fits there, else that size shrunk, keeping its shape, until it
/// does; without one, 9:16 at 85 % of the usable height (narrower if the area is). An
/// unknown usable area (zero) leaves the remembered size, or 540 x 960.
inline PixelSize FitWindowSize(std::optional<PixelSize> remembered, PixelSize usable) {
    using namespace window_size_detail;
    if (usable.w <= 0 || usable.h <= 0) return remembered.value_or(kFallback);
    auto atLeastMinimum = [](double w, double h) {
        return PixelSize{std::max(kMinimum.w, static_cast<int>(std::lround(w))),
                         std::max(kMinimum.h, static_cast<int>(std::lround(h)))};
    };
    if (remembered) {
        const double maxW = usable.w, maxH = usable.h * kMaxHeightShare;
        const double shrink = std::min({1.0, maxW / remembered->w, maxH / remembered->h});
        return atLeastMinimum(remembered->w * shrink, remembered->h * shrink);
    }
    double h = usable.h * kDefaultHeightShare;
    double w = h * 9.0 / 16.0;
    if (w > usable.w * kDefaultWidthShare) {
        w = usable.w * kDefaultWidthShare;
        h = w * 16.0 / 9.0;
    }
    return atLeastMinimum(w, h);
}

}  // namespace bv
