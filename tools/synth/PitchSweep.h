#pragma once

#include <initializer_list>
#include <vector>

namespace bv::synth {

// A frequency that glides through breakpoints (seconds, Hz), moving on an
// exponential curve between them so equal times give equal musical intervals.
// Used for pitch drops and for filter cutoff sweeps alike. Before the first
// point and after the last the value holds.
class PitchSweep {
public:
    struct Point {
        double time;
        double frequencyHz;
    };

    PitchSweep(std::initializer_list<Point> points);

    double At(double t) const;

private:
    std::vector<Point> points;
};

// MIDI note number to Hz (69 = A4 = 440 Hz); fractional notes bend.
double NoteToHz(double midiNote);

}  // namespace bv::synth
