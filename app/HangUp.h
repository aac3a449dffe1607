#pragma once
// The terminal or session that started the game going away (SIGHUP) ends the run as SIGTERM
// does: SDL turns SIGTERM and SIGINT into a quit, but leaves SIGHUP to kill the process,
// and with it the window size to remember and the state dump.

namespace bv {

/// From here on SIGHUP only marks the run as over; a SIGHUP ignored from the start (nohup)
/// stays ignored.
void CatchHangUp();
/// A SIGHUP has arrived since CatchHangUp.
bool HungUp();

}  // namespace bv
