/*
 * Turns a running phase into waveform samples, reading the wave first and then advancing by
 * frequency over sample rate. The phase carries over between calls, so a changed frequency bends
 * the pitch without a jump.
 */
#include "Oscillator.h"

#include "SampleRate.h"

#include <cmath>
#include <numbers>

namespace bv::synth {
namespace {

// Residual that rounds off a unit step at phase 0 over one sample either side.
double PolyBlep(double t, double dt) {
    // Just after the step t is near 0 and this returns about -1, pulling the square's 1 to the
    // midpoint 0.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform_, double startPhase) : waveform(waveform_), phase(startPhase) {}

double Oscillator::Next(double frequencyHz) {
    const double dt = frequencyHz / kSampleRate;
    double value = 0.0;
    switch (waveform) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase);
            break;
        case Waveform::Square: {
            value = phase < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(phase, dt);
            double shifted = phase + 0.5;
            if (shifted >= 1.0) {
                // Moves the square's fall at phase 0.5 to 0, where PolyBlep expects its step; it
                // is subtracted because this edge goes down.
                shifted -= 1.0;
            }
            value -= PolyBlep(shifted, dt);
            break;
        }
        case Waveform::Triangle:
            value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Waveform::Saw:
            value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
    }
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

}  // namespace bv::synth
