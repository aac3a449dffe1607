/*
 * Interpolates frequency between breakpoints by equal ratios, and converts note numbers to Hz.
 */
#include "PitchSweep.h"

#include <cmath>

namespace bv::synth {

PitchSweep::PitchSweep(std::initializer_list<Point> points_) : points(points_) {}

double PitchSweep::At(double t) const {
    if (points.empty()) {
        return 0.0;
    }
    if (t <= points.front().time) {
        return points.front().frequencyHz;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& from = points[i - 1];
        const Point& to = points[i];
        // Points must be in ascending time order; two at the same time make an instant jump.
        if (t < to.time) {
            const double x = (t - from.time) / (to.time - from.time);
            // From 125 Hz to 50 Hz, halfway gives about 79 Hz, not 87.5.
            return from.frequencyHz * std::pow(to.frequencyHz / from.frequencyHz, x);
        }
    }
    return points.back().frequencyHz;
}

double NoteToHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

}  // namespace bv::synth
