#pragma once

namespace bv::synth {

// First-order (6 dB per octave) filters. Gentle on purpose: they tame and
// colour rather than carve. The cutoff may change every sample for sweeps.
class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoffHz);

    void SetCutoff(double cutoffHz);
    double Process(double input);

private:
    double coefficient = 0.0;
    double state = 0.0;
};

class OnePoleHighPass {
public:
    explicit OnePoleHighPass(double cutoffHz);

    void SetCutoff(double cutoffHz);
    double Process(double input);

private:
    double coefficient = 0.0;
    double previousInput = 0.0;
    double previousOutput = 0.0;
};

}  // namespace bv::synth
