#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace bv {

/// Tells a shown game's loop when it may step the game slowly (a few steps a wake, input still
/// waking it at once): when nothing new was presented for half a second, or when, with no input
/// for as long, only a few new frames were (a title die bobbing a pixel now and then, which
/// moves the same stepped slowly). New frames in a few wakes in a row mean something moves on
/// its own, and the full rate is back at once. Times are the caller's, in microseconds.
class StillWatch {
public:
    static constexpr std::int64_t kQuietMicros = 500000;
    /// Fewer new frames than this within kQuietMicros is calm.
    static constexpr std::size_t kCalmPresents = 8;
    /// New frames in this many wakes in a row is busy.
    static constexpr int kBusyInARow = 3;

    /// A wake that saw input.
    void Input(std::int64_t now) { inputAt_ = now; }
    /// A wake's frame: whether it presented anything new.
    void Frame(std::int64_t now, bool presented);
    bool Still(std::int64_t now) const;

private:
    std::int64_t shownAt_ = 0;
    std::int64_t inputAt_ = 0;
    // When the last kCalmPresents new frames were presented; the oldest is the next written over.
    std::array<std::int64_t, kCalmPresents> recent_{};
    std::size_t next_ = 0;
    int inARow_ = 0;
};

}  // namespace bv
