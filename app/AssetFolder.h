#pragma once
// Where a run finds its assets. Kept in a header so that tests can check the lookup without
// starting the game.
#include <SDL.h>

#include <filesystem>
#include <optional>

#include "engine/core/LoadError.h"

namespace bv {

/// The asset folder of a run: the one given with --assets, else the one installed beside the
/// executable (`installedRelative` from its folder, fixed at build time as a relative path so
/// that an installed tree still works after it is moved), else the build tree's (the build
/// puts a link named "assets" next to the executable). Throws LoadError naming where it looked.
inline std::filesystem::path FindAssetFolder(const std::optional<std::filesystem::path>& given,
                                             const std::filesystem::path& executableFolder,
                                             const std::filesystem::path& installedRelative) {
    namespace fs = std::filesystem;
    if (given) {
        if (!fs::is_directory(*given)) throw LoadError(given->string() + ": there is no asset folder there");
        return *given;
    }
    const fs::path installed = (executableFolder / installedRelative).lexically_normal();
    const fs::path buildTree = executableFolder / "assets";
    for (const fs::path& candidate : {installed, buildTree})
        if (fs::is_directory(candidate)) return candidate;
    throw LoadError("no asset folder found: neither " + installed.string() + " nor " + buildTree.string() +
                    " is one (give one with --assets)");
}

/// The folder of the running executable (empty when the system cannot say).
inline std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace bv
