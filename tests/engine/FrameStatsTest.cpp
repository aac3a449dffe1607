/*
 * Feeds FrameStats with frame times in microseconds and checks the count, percentiles, longest
 * frame, frames over a refresh and the summary line. Percentiles are compared within a tolerance
 * because the times are kept in bins, while the other figures must be exact. Each case fills a
 * fresh object, so no times carry over.
 */
#include "engine/core/FrameStats.h"

#include <gtest/gtest.h>

#include <functional>

namespace bv {
namespace {

TEST(FrameStatsTest, MedianPercentileAndLongestOfRunsOfFrames) {
    struct Case {
        const char* what;
        std::function<void(FrameStats&)> fill;
        std::int64_t count;
        double median, p99;
        std::int64_t longest;
    };
    const Case cases[] = {
        {"no frames", [](FrameStats&) {}, 0, 0, 0, 0},
        {"1 to 1000 microseconds, one each",
         [](FrameStats& s) {
             // Added from longest to shortest, so the result cannot rest on the order of arrival.
             for (int i = 1000; i >= 1; --i) s.Add(i);
         },
         1000, 500, 990, 1000},
        {"one hitch among steady frames is the longest, not the 99th percentile",
         [](FrameStats& s) {
             // The 99th percentile of 1000 frames is the 990th in order: one hitch at place 1000
             // stays out of it, while the 20 of the next case take places 981 to 1000.
             for (int i = 0; i < 999; ++i) s.Add(100);
             s.Add(50000);
         },
         1000, 100, 100, 50000},
        {"two hitches in a hundred reach the 99th percentile",
         [](FrameStats& s) {
             for (int i = 0; i < 980; ++i) s.Add(100);
             for (int i = 0; i < 20; ++i) s.Add(8000);
         },
         1000, 100, 8000, 8000},
        {"a stall of twenty minutes is kept exactly",
         [](FrameStats& s) {
             // Of two frames the median is the shorter, with no averaging.
             s.Add(250);
             s.Add(1'200'000'000);
         },
         2, 250, 1'200'000'000, 1'200'000'000},
        {"instant frames",
         [](FrameStats& s) {
             s.Add(0);
             s.Add(0);
             s.Add(1);
         },
         3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameStats s;
        c.fill(s);
        EXPECT_EQ(s.Count(), c.count);
        EXPECT_EQ(s.Longest(), c.longest);
        // Within one per cent, or the bin of 0 and 1 microseconds.
        EXPECT_NEAR(s.Percentile(0.5), c.median, c.median * 0.01 + 1);
        EXPECT_NEAR(s.Percentile(0.99), c.p99, c.p99 * 0.01 + 1);
        // A value read from a bin could lie above the times in it, yet must not pass the longest
        // frame.
        EXPECT_LE(s.Percentile(0.99), static_cast<double>(s.Longest()));
    }
}

TEST(FrameStatsTest, FramesOverARefreshAreCountedExactly) {
    FrameStats s;
    // Either side of 16,667 microseconds, within the one per cent that the bins are wide.
    for (std::int64_t micros : {16'600, 16'667, 16'668, 16'700, 40'000, 2'000}) s.Add(micros);
    EXPECT_EQ(s.OverRefresh(), 3);
}

TEST(FrameStatsTest, SummaryReadsInMilliseconds) {
    FrameStats s;
    for (int i = 0; i < 99; ++i) s.Add(2000);
    s.Add(12345);
    EXPECT_EQ(s.Summary(), "100 frames: median 2.00 ms, 99th percentile 2.00 ms, longest 12.35 ms");
}

}  // namespace
}  // namespace bv
