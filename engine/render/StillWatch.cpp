/*
 * Calls the picture still by weighing recent present times, kept in a ring, against inputAt_.
 */
#include "engine/render/StillWatch.h"

namespace bv {

void StillWatch::Frame(std::int64_t now, bool presented) {
    if (!presented) {
        inARow_ = 0;
        return;
    }
    shownAt_ = now;
    recent_[next_] = now;
    next_ = (next_ + 1) % recent_.size();
    ++inARow_;
}

bool StillWatch::Still(std::int64_t now) const {
    if (now - shownAt_ > kQuietMicros) return true;
    // Frame leaves next_ on the slot it overwrites next, the oldest time kept.
    return now - inputAt_ > kQuietMicros && inARow_ < kBusyInARow && now - recent_[next_] > kQuietMicros;
}

}  // namespace bv
