#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"

namespace bv {

/// Runs the game as the command line says: a window with the wall clock, or headless with
/// fixed steps. Returns the exit status (0 after a normal quit, 3 when the game's data cannot
/// be used; a LoadError from start-up also escapes as such for main to report).
int RunGame(const Options& options, std::vector<ScriptCommand> script);

/// The asset folder of a run (FindAssetFolder with what the command line and the build say).
std::filesystem::path AssetFolderOf(const Options& options);

/// The font file that this build was told to use instead of the asset folder's own (a
/// distribution's package uses the system's shared copy); none for the folder's.
std::optional<std::filesystem::path> BuiltFontFile();

/// The user folder cannot be used at all (not a folder, not readable, or another running
/// copy holds it); main reports it in one line and exits 4. A folder that can be read but
/// not written is no such case: the game plays on from it read-only.
class UserFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bv
