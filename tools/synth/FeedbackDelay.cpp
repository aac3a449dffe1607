/*
 * Adds echoes by passing samples one at a time through Process, which uses the line as a ring. The
 * ring, its position and the filter carry over between calls, which is what lets a first pass
 * prime a second.
 */
#include "FeedbackDelay.h"

#include "SampleRate.h"

#include <algorithm>

namespace bv::synth {

// At least one slot is kept, so the wrap in Process never divides by zero.
FeedbackDelay::FeedbackDelay(double delaySeconds, double feedback_, double wetLevel_, double dampingHz)
    : line(static_cast<std::size_t>(std::max(1, SamplesFor(delaySeconds))), 0.0),
      feedback(feedback_),
      wetLevel(wetLevel_),
      damping(dampingHz) {}

double FeedbackDelay::Process(double input) {
    // Must be read before the slot is overwritten: it holds what was stored line.size() samples
    // ago.
    const double delayed = line[position];
    line[position] = input + feedback * damping.Process(delayed);
    position = (position + 1) % line.size();
    return input + wetLevel * delayed;
}

void FeedbackDelay::ProcessLooped(Buffer& buffer) {
    for (double sample : buffer) {
        Process(sample);
    }
    for (double& sample : buffer) {
        sample = Process(sample);
    }
}

void FeedbackDelay::ProcessOnce(Buffer& buffer) {
    for (double& sample : buffer) {
        sample = Process(sample);
    }
}

}  // namespace bv::synth
