#pragma once

namespace bv::synth {

// Every clip, music included, is rendered at this rate.
inline constexpr double kSampleRate = 44100.0;
inline constexpr int kSampleRateHz = 44100;

// Number of samples in a span of seconds, rounded to the nearest sample.
inline int SamplesFor(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}

}  // namespace bv::synth
