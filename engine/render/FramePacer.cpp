/*
 * Paces the loop in one of three ways, picked afresh on each Wait: a rest if one is set, else the
 * still rate, else the steady rate. The first two can be cut short by input and then restart the
 * steady schedule from now. All three end by measuring the time since the last Wait.
 */
#include "engine/render/FramePacer.h"

#include <SDL.h>

#include <thread>

#include "engine/scene/Due.h"

namespace bv {

namespace {

std::chrono::steady_clock::duration Period(int framesPerSecond) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::microseconds(1000000 / (framesPerSecond > 0 ? framesPerSecond : 60)));
}

// Sleeps for up to `d`; true when input arrived before that (it stays queued for the reader).
bool InputArrives(std::chrono::steady_clock::duration d) {
    // Rounded up to at least 1 ms, as SDL counts whole milliseconds: 0.4 ms cut to 0 would make
    // the callers' loops spin.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        std::this_thread::sleep_for(d);
        return false;
    }
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms > 0 ? ms : 1)) == 1;
}

}  // namespace

FramePacer::FramePacer(int framesPerSecond, int stillFramesPerSecond)
    : period_(Period(framesPerSecond)),
      stillPeriod_(Period(stillFramesPerSecond)),
      next_(Clock::now() + period_),
      last_(Clock::now()) {}

std::int64_t FramePacer::Wait() {
    Clock::time_point now = Clock::now();
    if (restMicros_ > 0) {
        if (restMicros_ == kDueNever) {
            // Only input can end it; without SDL's events there is none to wait for.
            if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_WaitEvent(nullptr);
        } else {
            const Clock::time_point due = now + std::chrono::microseconds(restMicros_);
            while (now < due && !InputArrives(due - now)) now = Clock::now();
        }
        now = Clock::now();
        next_ = now + period_;
    } else if (still_) {
        const Clock::time_point due = last_ + stillPeriod_;
        while (now < due && !InputArrives(due - now)) now = Clock::now();
        now = Clock::now();
        next_ = now + period_;
    } else {
        if (now < next_) {
            std::this_thread::sleep_until(next_);
            now = Clock::now();
        }
        // Stepping from the due time, not from now, keeps small delays from adding up. With a
        // period of 16666 us and a frame due at 0, waking at 30000 keeps the schedule (13334
        // behind), while 40000 is 23334 behind and restarts it at 56666.
        next_ += period_;
        if (now - next_ > period_) next_ = now + period_;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
    return static_cast<std::int64_t>(elapsed);
}

}  // namespace bv
