#pragma once
#include <cstdint>

#include "engine/scene/EnumNames.h"

namespace bv {

/// Where one floor's fight stands: NONE until the screen starts, IDLE until the fade-in ends,
/// then ROLL (dice tumbling), FINALROLL (dice stopped, flying), ROLLEND (only inside the call
/// that reports it) and END (a popup is due or shown).
enum class PlayStateType : std::int32_t { NONE = 0, IDLE = 1, ROLL = 2, FINALROLL = 3, ROLLEND = 4, END = 5 };

template <>
struct EnumNames<PlayStateType> {
    static constexpr std::array<const char*, 6> names{"NONE", "IDLE", "ROLL", "FINALROLL", "ROLLEND", "END"};
};

}  // namespace bv
