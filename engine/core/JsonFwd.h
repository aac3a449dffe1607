#pragma once
// The JSON value type by name only, for headers that pass it along. Code that reads or builds
// a value includes engine/core/Json.h: the library itself is large, and most files that
// include a component header never touch JSON.
#include <nlohmann/json_fwd.hpp>

namespace bv {

using Json = nlohmann::json;

}  // namespace bv
