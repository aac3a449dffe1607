#include "app/FrameLoop.h"

#include <SDL.h>

#include <cstdio>

#include "app/GameSession.h"
#include "engine/render/FramePacer.h"

namespace bv {

void PrepareShown(Options&) {}

int RunShown(std::unique_ptr<GameSession> session) {
    FramePacer pacer(60);
    bool background = false;
    while (!session->Done()) {
        // Waiting first, so that what arrives meanwhile is answered in the frame that follows.
        const std::int64_t elapsed = background ? 0 : pacer.Wait();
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
    }
    return session->Finish();
}

void ReportFailure(int, const std::string& line) { std::fprintf(stderr, "brimvault: %s\n", line.c_str()); }

}  // namespace bv
