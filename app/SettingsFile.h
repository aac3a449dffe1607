#pragma once
// The player's settings between runs, in the user folder's settings.json beside window.json.
// Kept in a header so that tests can check the reading without a display.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/JsonData.h"
#include "engine/core/FileRead.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/FileReplace.h"
#include "game/state/Settings.h"

namespace bv {

/// A handful of values: anything much larger is not ours.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 64u << 10;

inline std::filesystem::path SettingsFile(const std::filesystem::path& dataFolder) { return dataFolder / "settings.json"; }

/// The settings the file holds. The file is the player's: one that cannot be read (a folder,
/// a pipe, too large, not JSON) gives every default, one with some values wrong gives the
/// defaults for those; either way one line in the log names the file and what is wrong. A
/// missing file (a first run) says nothing.
inline Settings ReadSettings(const std::filesystem::path& file) {
    Json j;
    try {
        j = ParseJsonData(ReadWholeFile(file, kMaxSettingsFileBytes), file.string());
    } catch (const FileReadError& e) {
        if (e.Fault() != ReadFault::Missing) Log::Warning(std::string(e.what()) + "; every setting is at its default");
        return {};
    } catch (const LoadError& e) {
        Log::Warning(std::string(e.what()) + "; every setting is at its default");
        return {};
    }
    std::string problem;
    Settings settings = Settings::FromJson(j, problem);
    if (!problem.empty()) Log::Warning(file.string() + ": " + problem);
    return settings;
}

/// Writes the settings, whole or not at all (a crash while writing leaves the last ones).
/// A failure is logged and the game plays on with the settings it has.
inline void WriteSettings(const std::filesystem::path& file, const Settings& settings) {
    if (std::string problem = ReplaceFileContents(file, settings.ToJson().dump(2) + "\n"); !problem.empty())
        Log::Warning("cannot keep the settings: " + problem);
}

}  // namespace bv
