#pragma once
#include <string>
#include <vector>

#include "engine/core/LoadError.h"
#include "game/state/LevelInfo.h"

namespace bv {

class AssetDatabase;

/// The level table can't be used; the game stops at start-up (a data error, exit status 3).
class LevelTableError : public LoadError {
public:
    using LoadError::LoadError;
};

/// The whole level table, floor 1 first.
struct GameDataInfo {
    /// The floor counter never passes this, so the table must hold at least this many rows.
    static constexpr int FloorCount = 70;

    std::vector<LevelInfo> LevelInfos;

    /// Reads the table's JSON text. Keys match field names in any letter case, unknown keys are
    /// ignored and absent ones stay 0 or empty; one key given twice (in any case), HP outside 0
    /// to kMaxHp and RollCount outside 0 to kMaxRollCount are refused. Rows past FloorCount are never played and are
    /// not read. Throws LevelTableError naming `fileName`, the row, the key and what was found.
    static GameDataInfo Parse(const std::string& text, const std::string& fileName);

    /// Rows whose map or monster pictures are not in the asset folder, or whose numbers make the
    /// floor unplayable, one warning line each. The game still runs with them.
    std::vector<std::string> Warnings(const AssetDatabase& assets, const std::string& fileName) const;
};

}  // namespace bv
