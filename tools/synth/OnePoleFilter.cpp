#include "OnePoleFilter.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv::synth {
namespace {

// exp(-2 pi fc / fs): the RC decay per sample for a cutoff, kept below Nyquist.
double Pole(double cutoffHz) {
    const double clamped = std::clamp(cutoffHz, 1.0, kSampleRate * 0.49);
    return std::exp(-2.0 * std::numbers::pi * clamped / kSampleRate);
}

}  // namespace

OnePoleLowPass::OnePoleLowPass(double cutoffHz) {
    SetCutoff(cutoffHz);
}

void OnePoleLowPass::SetCutoff(double cutoffHz) {
    coefficient = 1.0 - Pole(cutoffHz);
}

double OnePoleLowPass::Process(double input) {
    state += coefficient * (input - state);
    return state;
}

OnePoleHighPass::OnePoleHighPass(double cutoffHz) {
    SetCutoff(cutoffHz);
}

void OnePoleHighPass::SetCutoff(double cutoffHz) {
    coefficient = Pole(cutoffHz);
}

double OnePoleHighPass::Process(double input) {
    // Scaled so the top of the band passes at unity, not a fraction of a dB under.
    const double gain = 0.5 * (1.0 + coefficient);
    previousOutput = gain * (input - previousInput) + coefficient * previousOutput;
    previousInput = input;
    return previousOutput;
}

}  // namespace bv::synth
