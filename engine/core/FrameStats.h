#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace bv {

/// The frame times of a run, for anyone to read without a profiler: how many frames, the
/// median, the 99th percentile and the longest. Kept in a fixed table of bins one per cent
/// wide (a count and a sum each), so that a run of any length costs no memory per frame.
class FrameStats {
public:
    void Add(std::int64_t micros);

    std::int64_t Count() const { return count_; }
    /// The longest frame, exactly, in microseconds.
    std::int64_t Longest() const { return longest_; }
    /// A refresh of a 60 Hz screen, in microseconds: a frame that takes longer misses one.
    static constexpr std::int64_t kRefreshMicros = 16'667;
    /// The frames that took longer than a refresh, exactly.
    std::int64_t OverRefresh() const { return overRefresh_; }
    /// The time that this fraction of the frames took at most (0.5 for the median, 0.99 for
    /// the 99th percentile), in microseconds, to within one per cent; 0 before any frame.
    double Percentile(double fraction) const;

    /// "1234 frames: median 0.21 ms, 99th percentile 1.30 ms, longest 9.84 ms"
    std::string Summary() const;

private:
    static constexpr int kBins = 1900;  // 1 % steps from 1 microsecond to over 100 seconds
    static int Bin(std::int64_t micros);

    std::array<std::uint32_t, kBins> counts_{};
    std::array<std::uint64_t, kBins> sums_{};
    std::int64_t count_ = 0;
    std::int64_t longest_ = 0;
    std::int64_t overRefresh_ = 0;
};

}  // namespace bv
