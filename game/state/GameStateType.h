#pragma once
#include <cstdint>

#include "engine/scene/EnumNames.h"

namespace bv {

/// Which screen is up: none yet, home or play.
enum class GameStateType : std::int32_t { NONE = 0, HOME = 1, GAMEPLAY = 2 };

template <>
struct EnumNames<GameStateType> {
    static constexpr std::array<const char*, 3> names{"NONE", "HOME", "GAMEPLAY"};
};

}  // namespace bv
