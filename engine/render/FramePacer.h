#pragma once
#include <chrono>
#include <cstdint>

namespace bv {

/// Keeps a real-time loop at a steady rate (60 frames per second by default) by sleeping
/// between frames. Vsync may already have waited; then there is nothing left to sleep. A loop
/// that falls behind by more than a frame starts counting afresh instead of racing to catch up.
///
/// A still screen (the front end says when: nothing new shown for a while) is stepped at a
/// low rate instead, and input wakes the loop at once, so that a screen nobody touches costs
/// next to nothing and a touch is answered as fast as ever. A game with nothing to do for a
/// while (the front end says how long) is not stepped at all until then or until input.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 60, int stillFramesPerSecond = 20);

    /// Sleeps until the next frame is due (still: until it is due or input arrives); returns
    /// the real time since the previous call in microseconds (what the frame should advance the
    /// clocks by).
    std::int64_t Wait();
    void SetStill(bool still) { still_ = still; }
    bool Still() const { return still_; }
    /// The next Wait sleeps this long (kDueNever: for as long as it takes), unless input
    /// comes first; 0 paces as above.
    void SetRest(std::int64_t micros) { restMicros_ = micros; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::duration stillPeriod_;
    Clock::time_point next_;
    Clock::time_point last_;
    bool still_ = false;
    std::int64_t restMicros_ = 0;
};

}  // namespace bv
