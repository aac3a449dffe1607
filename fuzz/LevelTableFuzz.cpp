// The level table's reader on any text: a refusal names the file, nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/state/GameDataInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const bv::GameDataInfo table = bv::GameDataInfo::Parse(text, "Brimvault.json");
        if (table.LevelInfos.size() != bv::GameDataInfo::FloorCount) __builtin_trap();
    } catch (const bv::LevelTableError&) {
    }
    return 0;
}
