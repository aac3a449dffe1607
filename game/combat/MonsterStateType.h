#pragma once
#include <cstdint>

#include "engine/scene/EnumNames.h"

namespace bv {

/// What the monster is showing: NONE until it first starts.
enum class MonsterStateType : std::int32_t { NONE = 0, IDLE = 1, STRUCK = 2, DIE = 3 };

template <>
struct EnumNames<MonsterStateType> {
    static constexpr std::array<const char*, 4> names{"NONE", "IDLE", "STRUCK", "DIE"};
};

}  // namespace bv
