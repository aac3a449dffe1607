#pragma once
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/LoadError.h"

namespace bv {

/// Deeper than any of our files needs (the deepest template is about a dozen levels), and
/// shallow enough that every walk over a parsed file stays far from the stack's end.
inline constexpr int kMaxJsonDepth = 64;

/// Parses the JSON text of a data file, refusing what a plain parse would let through: nesting
/// past kMaxJsonDepth, a key given twice in one object (which one would win is nobody's
/// intent). A number too large for a double ("1e400") is named as such, not as bad syntax.
/// Throws LoadError "<file>: <what is wrong>".
Json ParseJsonData(std::string_view text, const std::string& file);

}  // namespace bv
