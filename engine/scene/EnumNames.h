#pragma once
#include <array>
#include <cstddef>

namespace bv {

/// The names that data files write an enum's values by, in the enum's order from 0:
///     template <> struct EnumNames<Side> { static constexpr std::array<const char*, 2> names{"left", "right"}; };
/// Every enum field is read by name only: a number would say nothing to the reader of the
/// file, and nothing would check that it is one of the values.
template <class E>
struct EnumNames;

}  // namespace bv
