#include "app/FrameLoop.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>

#include "app/DesktopDisplay.h"
#include "app/GameSession.h"
#include "engine/render/FramePacer.h"

namespace bv {

namespace {

// Whether this run's failures are also shown in a message box (ShowsFailuresInABox).
bool& FailuresInABox() {
    static bool box = false;
    return box;
}

}  // namespace

void PrepareShown(Options&) {
    const DisplayEnvironment display = DisplayEnvironment::Current();
    // Before SDL starts: a desktop that names no display at all has none to open a window on.
    if (const auto missing = MissingDisplay(display)) throw std::runtime_error(*missing);
    FailuresInABox() = ShowsFailuresInABox(display);
}

int RunShown(std::unique_ptr<GameSession> session) {
    FramePacer pacer(60);
    bool background = false;
    bool first = true;
    while (!session->Done()) {
        // Waiting first, so that what arrives meanwhile is answered in the frame that follows;
        // but not before the first frame, which shows as soon as the game is ready.
        const std::int64_t elapsed = background || first ? 0 : pacer.Wait();
        first = false;
        switch (session->StepShown(elapsed)) {
            case GameSession::Frame::Ran: background = false; break;
            case GameSession::Frame::Resumed:
                background = false;
                // Timing afresh, so the time away never reaches the clocks.
                pacer = FramePacer(60);
                continue;
            case GameSession::Frame::Background:
                background = true;
                SDL_WaitEventTimeout(nullptr, 250);
                continue;
        }
        pacer.SetStill(session->Still());
        // Nothing to do for a while: asleep until then, or until input or the window wakes it.
        pacer.SetRest(session->RestMicros());
    }
    return session->Finish();
}

void ReportFailure(int, const std::string& line) {
    std::fprintf(stderr, "brimvault: %s\n", line.c_str());
    // SDL needs no video for a box; it tries the desktop's own dialog tool (zenity on Wayland),
    // then X. Where neither answers, the line above is all there is.
    if (FailuresInABox()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvault", line.c_str(), nullptr);
}

}  // namespace bv
