#pragma once
#include <cstdint>

namespace bv {

/// Which screen the game manager shows.
enum class GameStateType : std::int32_t { NONE = 0, HOME = 1, GAMEPLAY = 2 };

}  // namespace bv
