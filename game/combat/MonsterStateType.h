#pragma once
#include <cstdint>

namespace bv {

/// What the monster is showing: NONE until it first starts.
enum class MonsterStateType : std::int32_t { NONE = 0, IDLE = 1, STRUCK = 2, DIE = 3 };

}  // namespace bv
