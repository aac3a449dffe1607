#pragma once
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"

namespace bv {

/// Runs the game as the command line says: a window with the wall clock, or headless with
/// fixed steps. Returns the exit status (0 after a normal quit, 3 when the game's data cannot
/// be used; a LoadError from start-up also escapes as such for main to report).
int RunGame(const Options& options, std::vector<ScriptCommand> script);

}  // namespace bv
