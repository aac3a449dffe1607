/*
 * Allocates, sums and levels sample buffers, with times in seconds turned into indices by
 * SamplesFor. The mixers add to what the target already holds, so overlapping sounds build up and
 * the sum may pass 1. SoftClip and NormalizePeak then bring the level back.
 */
#include "Mixing.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv::synth {

Buffer MakeBuffer(double seconds) {
    return Buffer(static_cast<std::size_t>(SamplesFor(seconds)), 0.0);
}

void MixInto(Buffer& target, const Buffer& source, double startSeconds, double gain) {
    // A negative start is moved to 0: the source is shifted later, not trimmed at its front.
    const auto start = static_cast<std::size_t>(std::max(0, SamplesFor(startSeconds)));
    for (std::size_t i = 0; i < source.size() && start + i < target.size(); ++i) {
        target[start + i] += gain * source[i];
    }
}

void MixIntoLooped(Buffer& target, const Buffer& source, double startSeconds, double gain) {
    if (target.empty()) {
        return;
    }
    const auto start = static_cast<std::size_t>(std::max(0, SamplesFor(startSeconds)));
    for (std::size_t i = 0; i < source.size(); ++i) {
        // With a 10-sample target and start 8, source sample 3 lands on index 1. A source longer
        // than the target wraps repeatedly and overlaps itself.
        target[(start + i) % target.size()] += gain * source[i];
    }
}

void SoftClip(Buffer& buffer, double drive) {
    for (double& sample : buffer) {
        // Dividing by tanh(drive) maps an input of 1 to exactly 1, while louder input comes out
        // above 1. A drive of 0 would give 0/0.
        sample = std::tanh(drive * sample) / std::tanh(drive);
    }
}

double Peak(const Buffer& buffer) {
    double peak = 0.0;
    for (double sample : buffer) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

void NormalizePeak(Buffer& buffer, double peakDbfs) {
    const double peak = Peak(buffer);
    // Silence has no peak to scale from, and the division below would fail.
    if (peak <= 0.0) {
        return;
    }
    const double scale = std::pow(10.0, peakDbfs / 20.0) / peak;
    for (double& sample : buffer) {
        sample *= scale;
    }
}

void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const auto size = buffer.size();
    const auto fadeIn = std::min(size, static_cast<std::size_t>(SamplesFor(fadeInSeconds)));
    const auto fadeOut = std::min(size, static_cast<std::size_t>(SamplesFor(fadeOutSeconds)));
    // The first and last samples land exactly on zero.
    for (std::size_t i = 0; i < fadeIn; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeIn);
        buffer[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // A zero-length fade skips the loop, so this never divides by zero.
        const double x = static_cast<double>(i) / static_cast<double>(fadeOut);
        buffer[size - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }
}

}  // namespace bv::synth
