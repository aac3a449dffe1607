#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/Vec.h"

namespace bv::test {

/// WCAG's relative luminance of one sRGB channel, 0 to 1.
inline double LinearChannel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

/// WCAG's relative luminance of a colour given in channels 0 to 1 (alpha aside).
inline double Luminance(double r, double g, double b) {
    return 0.2126 * LinearChannel(r) + 0.7152 * LinearChannel(g) + 0.0722 * LinearChannel(b);
}
inline double Luminance(Color c) { return Luminance(c.r, c.g, c.b); }

/// WCAG's contrast ratio of two luminances, 1 to 21; text wants 4.5 or more.
inline double ContrastOfLuminances(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline double Contrast(Color a, Color b) { return ContrastOfLuminances(Luminance(a), Luminance(b)); }

}  // namespace bv::test
