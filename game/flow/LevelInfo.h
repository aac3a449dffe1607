#pragma once
#include <cstdint>
#include <string>

namespace bv {

/// One row of the level table. Rows are picked by position; Floor is only a label.
struct LevelInfo {
    std::int32_t Floor = 0;
    /// Resource path of the background texture.
    std::string Map;
    /// Resource folder holding "idle" and "struck".
    std::string Monster;
    std::int32_t HP = 0;
    std::int32_t RollCount = 0;
};

}  // namespace bv
