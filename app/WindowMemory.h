#pragma once
// The window size remembered between runs in the user folder's window.json. Kept in a header
// so that tests can check the reading without a display.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/JsonData.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/Rect.h"
#include "engine/store/FileReplace.h"

namespace bv {

/// Two numbers and some braces: anything much larger is not ours.
inline constexpr std::uintmax_t kMaxWindowFileBytes = 64u << 10;

/// The size the window had when the game last closed. The file is the player's, not the
/// game's data: one that cannot be used (a folder, a pipe, a device, too large, not the two
/// numbers) is named in the log and the default size is taken; a missing one says nothing.
inline std::optional<PixelSize> RememberedWindowSize(const std::filesystem::path& file) {
    const std::string fallback = "; the window opens at its default size";
    Json j;
    try {
        j = ParseJsonData(ReadWholeFile(file, kMaxWindowFileBytes), file.string());
    } catch (const FileReadError& e) {
        if (e.Fault() != ReadFault::Missing) Log::Warning(e.what() + fallback);
        return std::nullopt;
    } catch (const LoadError& e) {
        Log::Warning(e.what() + fallback);
        return std::nullopt;
    }
    auto whole = [&](const char* key) { return j.is_object() && j.contains(key) && j[key].is_number_integer(); };
    if (!whole("width") || !whole("height")) {
        Log::Warning(file.string() + ": expected {\"width\": W, \"height\": H}" + fallback);
        return std::nullopt;
    }
    const auto w = j["width"].get<std::int64_t>(), h = j["height"].get<std::int64_t>();
    if (w < 100 || h < 100 || w > 16384 || h > 16384) {
        Log::Warning(file.string() + ": a window of " + std::to_string(w) + " x " + std::to_string(h) +
                     " is outside 100 to 16384 a side" + fallback);
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

/// Keeps the size for the next run. What stands there and is no file (a pipe would hold the
/// exit until someone read it) is left alone, with a line in the log.
inline void RememberWindowSize(const std::filesystem::path& file, PixelSize size) {
    if (size.w <= 0 || size.h <= 0) return;
    if (std::string problem = ReplaceFileContents(file, Json{{"width", size.w}, {"height", size.h}}.dump() + "\n");
        !problem.empty())
        Log::Warning("cannot remember the window size: " + problem);
}

}  // namespace bv
