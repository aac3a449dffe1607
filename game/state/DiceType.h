#pragma once
#include <cstdint>

#include "engine/scene/EnumNames.h"

namespace bv {

/// The kind of roll: it picks the dice's look (the template) and, through the caller, how
/// many dice are thrown (kind + 1). A die's worth is its face alone, whatever its kind.
enum class DiceType : std::int32_t { NORMAL = 0, SILVER = 1, GOLD = 2 };

/// How data files name the kinds (the shop's offers name the stock they pay into).
template <>
struct EnumNames<DiceType> {
    static constexpr std::array<const char*, 3> names{"normal", "silver", "gold"};
};

}  // namespace bv
