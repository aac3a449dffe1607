#include "engine/render/FramePacer.h"

#include <thread>

namespace bv {

FramePacer::FramePacer(int framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(1000000 / (framesPerSecond > 0 ? framesPerSecond : 60)))),
      next_(Clock::now() + period_),
      last_(Clock::now()) {}

std::int64_t FramePacer::Wait() {
    Clock::time_point now = Clock::now();
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
    }
    next_ += period_;
    if (now - next_ > period_) next_ = now + period_;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
    return static_cast<std::int64_t>(elapsed);
}

}  // namespace bv
