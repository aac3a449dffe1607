#pragma once
// Frame-by-frame timing for the benchmarks: each benchmark iteration is one frame, timed by
// hand, so that the frames' median, 99th percentile and worst can be reported beside the mean
// that Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/FrameStats.h"

namespace bv::bench {

class FrameTimes {
public:
    /// Runs `frame` as this iteration's frame and records how long it took.
    template <class F>
    void Time(benchmark::State& state, F&& frame) {
        const auto begin = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        stats_.Add(static_cast<std::int64_t>(took.count() * 1e6 + 0.5));
    }

    /// The median, 99th percentile and worst frame, in microseconds.
    void Report(benchmark::State& state) const {
        state.counters["median_us"] = stats_.Percentile(0.5);
        state.counters["p99_us"] = stats_.Percentile(0.99);
        state.counters["worst_us"] = static_cast<double>(stats_.Longest());
    }

private:
    FrameStats stats_;
};

}  // namespace bv::bench
