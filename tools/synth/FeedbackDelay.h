#pragma once

#include "OnePoleFilter.h"
#include "Mixing.h"

#include <vector>

namespace bv::synth {

// A single-tap echo whose repeats feed back into the line. Each repeat goes
// through a low-pass, so echoes grow darker as they fade, like a room.
class FeedbackDelay {
public:
    FeedbackDelay(double delaySeconds, double feedback, double wetLevel, double dampingHz = 5000.0);

    double Process(double input);

    // Echoes the whole buffer as if it repeats forever: one pass primes the
    // line with the buffer's own tail, the second is kept, so the echoes of
    // the last bar sound over the first and a loop joins without a seam.
    void ProcessLooped(Buffer& buffer);

    // Echoes the buffer in place, starting from silence.
    void ProcessOnce(Buffer& buffer);

private:
    std::vector<double> line;
    std::size_t position = 0;
    double feedback;
    double wetLevel;
    OnePoleLowPass damping;
};

}  // namespace bv::synth
