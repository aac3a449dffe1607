#pragma once
// When the game next has something to do, as a time on the engine's real clock in
// microseconds: what lets a shown game's loop sleep through frames in which nothing happens.
#include <cstdint>
#include <limits>

namespace bv {

/// Something is to be done in the very next frame.
inline constexpr std::int64_t kDueNow = std::numeric_limits<std::int64_t>::min();
/// Nothing will happen until something from outside (input, the window) makes it.
inline constexpr std::int64_t kDueNever = std::numeric_limits<std::int64_t>::max();

}  // namespace bv
