#pragma once
#include <array>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace bv {

/// The cubic Bezier curve through P0..P3 at t (clamped to 0..1).
Vec3 CubicBezier(const std::array<Vec3, 4>& p, float t);

/// A spline of one cubic segment, not looped. Moving an end point drags its neighbouring
/// handle by the same offset, as curve editors do; a handle moves alone.
class BezierSpline : public Behaviour<BezierSpline> {
public:
    static constexpr const char* TypeName = "BezierSpline";

    static void Describe(TypeBuilder<BezierSpline>& b) { b.Field("points", &BezierSpline::points_, kPlaceRange); }

    Vec3 GetControlPoint(int index) const { return points_.at(static_cast<size_t>(index)); }
    void SetControlPoint(int index, Vec3 position);
    /// n points at t = k / (n - 1), both ends included; none for n < 1 (one point: P0).
    std::vector<Vec3> Sample(int n) const;
    /// The same into a caller's buffer, so that steady use allocates nothing.
    void Sample(int n, std::vector<Vec3>& out) const;

private:
    std::vector<Vec3> points_{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}};
};

}  // namespace bv
