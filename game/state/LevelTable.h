#pragma once
#include <cstdint>

#include "game/state/GameDataInfo.h"
#include "game/state/LevelInfo.h"

namespace bv {

class AssetDatabase;

/// The one loader of the level table: where it lies in the asset folder, how it is read and
/// checked, and which row a floor plays. Boot, the main scene and the balance tool all read
/// it through here.
class LevelTable {
public:
    /// The table's file name inside the asset folder.
    static constexpr const char* File = "Brimvault.json";

    /// The table of the asset folder, read and parsed; throws LevelTableError naming the
    /// file's path and what is wrong with it.
    static LevelTable Read(const AssetDatabase& assets);
    /// The same for a start that must go on: a table that cannot be used is logged as an
    /// error and leaves the table empty (without an asset folder too). Rows with missing
    /// pictures or nothing to play are logged as warnings.
    static LevelTable Load(const AssetDatabase* assets);

    const GameDataInfo& Data() const { return data_; }
    std::int32_t Rows() const { return static_cast<std::int32_t>(data_.LevelInfos.size()); }
    /// The row of a floor (1-based); floors past either end take the nearest row, and an
    /// empty table gives an empty row.
    LevelInfo RowOfFloor(std::int32_t floor) const;

private:
    GameDataInfo data_;
};

}  // namespace bv
