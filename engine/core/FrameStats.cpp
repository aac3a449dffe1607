/*
 * Sorts frame times into logarithmic bins and reads percentiles back by walking the bins from
 * shortest to longest. Add updates the bins and the exact totals together; Summary turns
 * microseconds into milliseconds.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bv {

namespace {
const double kStep = std::log(1.01);
}

int FrameStats::Bin(std::int64_t micros) {
    if (micros <= 1) return 0;
    // Bin n starts near 1.01^n microseconds: 100 gives 4.605 / 0.00995 = 462.8, so bin 462. Times
    // past the table share the last bin.
    const int bin = static_cast<int>(std::log(static_cast<double>(micros)) / kStep);
    return std::min(bin, kBins - 1);
}

void FrameStats::Add(std::int64_t micros) {
    micros = std::max<std::int64_t>(micros, 0);
    const auto bin = static_cast<std::size_t>(Bin(micros));
    ++counts_[bin];
    sums_[bin] += static_cast<std::uint64_t>(micros);
    ++count_;
    longest_ = std::max(longest_, micros);
    if (micros > kRefreshMicros) ++overRefresh_;
}

double FrameStats::Percentile(double fraction) const {
    if (count_ == 0) return 0;
    // The rank is rounded up: of 10 frames, 0.99 gives 9.9, so the 10th. Fraction 0 gives rank 0,
    // raised to 1 below so that an empty bin is never divided by.
    const auto rank = static_cast<std::int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        seen += counts_[i];
        // The mean of the frames in the bin: exact when they are all alike.
        if (seen >= std::max<std::int64_t>(rank, 1)) return static_cast<double>(sums_[i]) / counts_[i];
    }
    return static_cast<double>(longest_);
}

std::string FrameStats::Summary() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%lld frames: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
                  static_cast<long long>(count_), Percentile(0.5) / 1000.0, Percentile(0.99) / 1000.0,
                  static_cast<double>(longest_) / 1000.0);
    return buf;
}

}  // namespace bv
