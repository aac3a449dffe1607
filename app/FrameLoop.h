#pragma once
// How a shown game is driven and how a run's end is told, the one place where the desktop
// and the browser differ in this: a desktop window runs a paced loop until the game quits; a
// page hands each animation frame to the game and keeps running after main returns.
#include <memory>
#include <string>

namespace bv {

class GameSession;
struct Options;

/// Settles what the host decides about a shown game before it starts: in the browser, the
/// page's size and safe area; on the desktop, whether a failure is also shown in a box. Throws
/// a runtime_error when the desktop has no display to show the game on.
void PrepareShown(Options& options);

/// Drives a shown game. On the desktop it returns the exit status once the game has ended;
/// in the browser it returns at once and the page's frames carry the game from then on.
int RunShown(std::unique_ptr<GameSession> session);

/// A run that stops before or outside the loop: its one line for the player (stderr on the
/// desktop, with a message box where stderr goes unseen, and the page in the browser).
void ReportFailure(int status, const std::string& line);

}  // namespace bv
