#include "engine/mixer/Limiter.h"

#include <algorithm>
#include <cmath>

namespace bv {

namespace {
constexpr float kFullScale = 32767.0f;
// Gains are held in whole steps of 1/65536, so their running sum stays exact for ever and
// unity gain is exactly unity.
constexpr std::int64_t kUnity = 65536;
}  // namespace

Limiter::Limiter(int sampleRate, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : ceiling_(std::clamp(ceiling, 0.0f, 1.0f) * kFullScale),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(sampleRate)))),
      delay_(static_cast<std::size_t>(std::max(1.0f, std::round(lookaheadSeconds * static_cast<float>(sampleRate)))), 0),
      needed_(delay_.size() + 1, 1.0f),
      held_(needed_.size(), kUnity),
      heldSum_(kUnity * static_cast<std::int64_t>(needed_.size())) {}

void Limiter::Process(std::span<std::int16_t> samples) {
    // A sample leaves the delay as the last gain that was held for it enters the average:
    // the window is one longer than the delay.
    const std::size_t n = needed_.size();
    for (std::int16_t& sample : samples) {
        const float magnitude = std::abs(static_cast<float>(sample));
        needed_[at_] = magnitude > ceiling_ ? ceiling_ / magnitude : 1.0f;
        // The lowest gain any sample in the look-ahead needs, held for as long as that
        // sample is in it, and let back up slowly afterwards.
        const float lowest = *std::min_element(needed_.begin(), needed_.end());
        released_ += (1.0f - released_) * release_;
        // Back within a hundredth of a decibel is back: from there the samples pass as they came.
        if (released_ > 0.999f) released_ = 1.0f;
        released_ = std::min(lowest, released_);
        // Averaged over the look-ahead: a ramp instead of a step, which has come all the
        // way down by the time the peak that asked for it leaves the delay.
        const auto held = static_cast<std::int64_t>(released_ * static_cast<float>(kUnity));
        heldSum_ += held - held_[at_];
        held_[at_] = held;

        at_ = at_ + 1 == n ? 0 : at_ + 1;
        const std::int16_t delayed = delay_[delayAt_];
        delay_[delayAt_] = sample;
        delayAt_ = delayAt_ + 1 == delay_.size() ? 0 : delayAt_ + 1;
        // Truncated toward zero, so rounding never lifts a sample past the ceiling.
        sample = static_cast<std::int16_t>(delayed * heldSum_ / (kUnity * static_cast<std::int64_t>(n)));
    }
}

}  // namespace bv
