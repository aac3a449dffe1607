#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace bv {

/// The last guard on the final mix: a look-ahead peak limiter on 16-bit samples. Each
/// sample leaves `lookahead` samples late; the gain starts to fall that far ahead of a peak
/// and reaches, at the peak, exactly what keeps it at the ceiling, so no sample ever passes
/// the ceiling, however loud the input. Below the ceiling the samples pass untouched (only
/// delayed). The mix is balanced so that this rarely acts: it is a net, not the level.
class Limiter {
public:
    /// `ceiling` as a fraction of full scale (0.79 is -2 dBFS); `releaseSeconds` is how
    /// long the gain takes to come most of the way back after a peak.
    Limiter(int sampleRate, float ceiling, float lookaheadSeconds = 0.0015f, float releaseSeconds = 0.06f);

    /// Limits the samples in place (interleaved channels share one gain).
    void Process(std::span<std::int16_t> samples);

    /// The ceiling in sample units.
    int CeilingSample() const { return static_cast<int>(ceiling_); }
    /// How many samples late the output is.
    int Lookahead() const { return static_cast<int>(delay_.size()); }

private:
    float ceiling_;
    float release_;
    // Ring buffers: the delayed input, one slot per look-ahead sample; the gain each recent
    // input needs and the held gains being averaged into a smooth ramp, one slot more.
    std::vector<std::int16_t> delay_;
    std::size_t delayAt_ = 0;
    std::vector<float> needed_;
    std::vector<std::int64_t> held_;
    std::size_t at_ = 0;
    std::int64_t heldSum_;
    float released_ = 1.0f;
};

}  // namespace bv
