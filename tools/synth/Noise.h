#pragma once

#include <cstdint>

namespace bv::synth {

// White noise and random choices from a fixed seed. The generator is our own
// (xorshift64*), so every platform and standard library gives the same stream
// and the rendered files stay byte-identical.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    // Uniform in [-1, 1).
    double Next();
    // Uniform in [lo, hi).
    double Range(double lo, double hi);
    // Uniform integer in [lo, hi] (inclusive).
    int IntRange(int lo, int hi);

private:
    std::uint64_t NextBits();

    std::uint64_t state;
};

}  // namespace bv::synth
