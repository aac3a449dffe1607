/*
 * Advances one 64-bit state per draw, shared by all the draw methods, so an added or reordered
 * call changes the values that follow.
 */
#include "Noise.h"

namespace bv::synth {

// A zero state would stay zero through every shift and xor.
Noise::Noise(std::uint64_t seed) : state(seed == 0 ? 0x9E3779B97F4A7C15ull : seed) {}

std::uint64_t Noise::NextBits() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

double Noise::Next() {
    return Range(-1.0, 1.0);
}

double Noise::Range(double lo, double hi) {
    // Top 53 bits give an exact double in [0, 1).
    const double unit = static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int Noise::IntRange(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    // Needs lo <= hi: for 1 to 6 the remainder is 0 to 5.
    return lo + static_cast<int>(NextBits() % span);
}

}  // namespace bv::synth
