#pragma once
#include <cstdint>

namespace bv {

/// The process-wide pseudo-random generator. A standard Mersenne Twister with our own
/// range reduction, so one seed gives one sequence with any standard library.
/// Main thread only: there is no lock.
class Random {
public:
    Random() = delete;

    /// Replaces the seed; every later draw depends only on it.
    static void Seed(uint32_t seed);

    /// Uniform over minInclusive <= r < maxExclusive; returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);

    /// Uniform over the closed range: both ends can come out. Returns minInclusive when they are equal.
    static float Range(float minInclusive, float maxInclusive);

    /// The next raw 32 bits.
    static uint32_t NextU32();
};

}  // namespace bv
