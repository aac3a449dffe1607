#pragma once
#include <cstdint>

namespace bv {

/// Where one floor's fight stands: NONE until the screen starts, IDLE until the fade-in ends,
/// then ROLL (dice tumbling), FINALROLL (dice stopped, flying), ROLLEND (only inside the call
/// that reports it) and END (a popup is due or shown).
enum class PlayStateType : std::int32_t { NONE = 0, IDLE = 1, ROLL = 2, FINALROLL = 3, ROLLEND = 4, END = 5 };

}  // namespace bv
