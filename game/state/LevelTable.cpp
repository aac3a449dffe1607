#include "game/state/LevelTable.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace bv {

LevelTable LevelTable::Read(const AssetDatabase& assets) {
    // The whole file at once, on the main thread: start-up waits for it. Through the asset
    // folder's own path check, like every other file the game reads from there.
    const std::string path = (assets.Root() / File).string();
    std::string text;
    try {
        text = assets.ReadText(File);
    } catch (const LoadError& e) {
        throw LevelTableError(e.what());
    }
    LevelTable table;
    table.data_ = GameDataInfo::Parse(text, path);
    return table;
}

LevelTable LevelTable::Load(const AssetDatabase* assets) {
    LevelTable table;
    if (!assets) {
        // A scene started without an asset folder (one made in code).
        Log::Error(std::string("./") + File + ": not a file in the asset folder");
        return table;
    }
    try {
        table = Read(*assets);
    } catch (const LevelTableError& e) {
        Log::Error(e.what());
    }
    for (const std::string& w : table.data_.Warnings(*assets, File)) Log::Warning(w);
    return table;
}

LevelInfo LevelTable::RowOfFloor(std::int32_t floor) const {
    if (data_.LevelInfos.empty()) return {};
    return data_.LevelInfos[static_cast<size_t>(std::clamp(floor, 1, Rows()) - 1)];
}

}  // namespace bv
