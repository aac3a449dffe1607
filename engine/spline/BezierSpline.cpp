/*
 * Evaluates a cubic curve from four points: Sample copies them into a fixed array and calls
 * CubicBezier for each t, while SetControlPoint edits them.
 */
#include "engine/spline/BezierSpline.h"

#include <algorithm>

namespace bv {

Vec3 CubicBezier(const std::array<Vec3, 4>& p, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t == 0.0f) return p[0];
    if (t == 1.0f) return p[3];
    const float u = 1.0f - t;
    // The weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

void BezierSpline::SetControlPoint(int index, Vec3 position) {
    auto i = static_cast<size_t>(index);
    if (points_.size() != 4) points_.resize(4);
    if (i == 0 || i == 3) {
        // Needs the old position, so it comes before the write below.
        const Vec3 offset = position - points_[i];
        points_[i == 0 ? 1 : 2] = points_[i == 0 ? 1 : 2] + offset;
    }
    // Throws for an index outside 0..3; a negative one has become huge.
    points_.at(i) = position;
}

void BezierSpline::Sample(int n, std::vector<Vec3>& out) const {
    out.clear();
    if (n < 1 || points_.size() != 4) return;
    const std::array<Vec3, 4> p{points_[0], points_[1], points_[2], points_[3]};
    if (n == 1) {
        out.push_back(p[0]);
        return;
    }
    out.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) out.push_back(CubicBezier(p, static_cast<float>(k) / static_cast<float>(n - 1)));
}

std::vector<Vec3> BezierSpline::Sample(int n) const {
    std::vector<Vec3> out;
    Sample(n, out);
    return out;
}

}  // namespace bv
