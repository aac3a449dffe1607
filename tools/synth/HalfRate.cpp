/*
 * Turns a loop into one with half the samples. It builds a symmetric low-pass kernel, then centres
 * it on every second input sample and stores the weighted sum.
 */
#include "HalfRate.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace bv::synth {
namespace {

// 10 kHz at 44.1 kHz in, well below the 11.025 kHz Nyquist frequency out.
constexpr double kCutoff = 10000.0 / 44100.0;  // cycles per input sample
constexpr int kHalfTaps = 48;

// Dividing by the sum makes the 97 weights add up to 1, so the filter leaves the level of low
// sounds as it was.
std::vector<double> LowPassTaps() {
    std::vector<double> taps(2 * kHalfTaps + 1);
    double sum = 0.0;
    for (int k = -kHalfTaps; k <= kHalfTaps; ++k) {
        const double x = 2.0 * kCutoff * k;
        const double sinc = k == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        // Blackman window.
        const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * k / kHalfTaps) + 0.08 * std::cos(2.0 * std::numbers::pi * k / kHalfTaps);
        taps[static_cast<std::size_t>(k + kHalfTaps)] = sinc * w;
        sum += sinc * w;
    }
    for (double& tap : taps) {
        tap /= sum;  // unity gain at 0 Hz
    }
    return taps;
}

}  // namespace

Buffer HalveRateLooped(const Buffer& loop) {
    const std::vector<double> taps = LowPassTaps();
    const auto n = static_cast<long>(loop.size());
    // An odd length rounds down: 101 samples give 50.
    Buffer out(loop.size() / 2, 0.0);
    for (std::size_t o = 0; o < out.size(); ++o) {
        const long centre = 2 * static_cast<long>(o);
        double acc = 0.0;
        for (int k = -kHalfTaps; k <= kHalfTaps; ++k) {
            // % keeps the sign of a negative number, hence the added n and second %. With n =
            // 1000, centre 0 and k = -48 give -48, then 952, near the loop's end.
            const long at = ((centre + k) % n + n) % n;
            acc += taps[static_cast<std::size_t>(k + kHalfTaps)] * loop[static_cast<std::size_t>(at)];
        }
        out[o] = acc;
    }
    return out;
}

}  // namespace bv::synth
