#pragma once

namespace bv::synth {

enum class Waveform { Sine, Square, Triangle, Saw };

// A phase-accumulating oscillator. The frequency is given per sample, so
// sweeps and vibrato are just a changing argument. Square and saw are
// smoothed at their jumps (polyBLEP) so high notes do not fizz with aliasing.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform, double startPhase = 0.0);

    // Returns the current sample in [-1, 1] and advances by one sample.
    double Next(double frequencyHz);

private:
    Waveform waveform;
    double phase;  // in cycles, [0, 1)
};

}  // namespace bv::synth
