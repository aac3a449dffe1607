#pragma once
#include "app/Options.h"

namespace bv {

/// The level designer's tool: every floor of the range played `attempts` times through the
/// real game by a bot, spread over every core in worker processes, then the CSV and the plot.
/// Prints a progress line while it runs and ends with "simulated G game seconds in W s".
/// Returns the exit status (0, or 1 when a worker failed); a level table that cannot be used
/// escapes as a LoadError.
int RunBalance(const Options& options);

}  // namespace bv
