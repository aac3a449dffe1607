#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PicturePaths.h"

namespace bv {

/// The most hit points a monster may have: a file asking for more is refused, so the
/// arithmetic on them stays far from the 32-bit ends.
inline constexpr std::int32_t kMaxHp = 1'000'000'000;
/// The most rolls a floor may give.
inline constexpr std::int32_t kMaxRollCount = 10'000;

/// One row of the level table. Rows are picked by position; Floor is only a label.
struct LevelInfo {
    std::int32_t Floor = 0;
    /// Resource path of the background texture.
    std::string Map;
    /// Resource folder holding "idle" and "struck".
    std::string Monster;
    std::int32_t HP = 0;
    std::int32_t RollCount = 0;

    /// A monster picture of the row ("idle" or "struck"); empty for a row without a monster.
    std::string MonsterPicture(const char* look) const { return Monster.empty() ? std::string() : Monster + "/" + look; }
    /// What the floor shows: its map, as `mapView` shows it, and its monster's two looks, as
    /// `monsterView` does.
    std::vector<ShownPicture> Pictures(const PictureView& mapView, const PictureView& monsterView) const {
        return {{Map, mapView}, {MonsterPicture("idle"), monsterView}, {MonsterPicture("struck"), monsterView}};
    }
};

}  // namespace bv
