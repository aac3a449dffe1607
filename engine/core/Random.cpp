#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace bv {

namespace {

struct Generator {
    std::mt19937 engine;
    bool seeded = false;
};

Generator& State() {
    static Generator g;
    return g;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    auto& g = State();
    g.engine.seed(seed);
    g.seeded = true;
}

uint32_t Random::NextU32() {
    auto& g = State();
    if (!g.seeded) {
        // Nobody asked for a fixed sequence: every run plays differently.
        std::random_device device;
        g.engine.seed(device());
        g.seeded = true;
    }
    // mt19937 yields 32-bit values even where its result type is wider.
    return static_cast<uint32_t>(g.engine());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) return minInclusive;
    // Up to 2^32 - 1 for the full int span, so it fits in 32 unsigned bits.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Accept only draws below the largest multiple of span, so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t draw = NextU32();
    while (draw >= limit) draw = NextU32();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (minInclusive == maxInclusive) return minInclusive;
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 (not 2^24) lets 1.0 come out too.
    const uint32_t bits = NextU32() >> 8;
    const double unit = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1u);
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(value), lo, hi);
}

}  // namespace bv
