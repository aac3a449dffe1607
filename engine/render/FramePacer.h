#pragma once
#include <chrono>
#include <cstdint>

namespace bv {

/// Keeps a real-time loop at a steady rate (60 frames per second by default) by sleeping
/// between frames. Vsync may already have waited; then there is nothing left to sleep. A loop
/// that falls behind by more than a frame starts counting afresh instead of racing to catch up.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 60);

    /// Sleeps until the next frame is due; returns the real time since the previous call in
    /// microseconds (what the frame should advance the clocks by).
    std::int64_t Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point next_;
    Clock::time_point last_;
};

}  // namespace bv
