// The browser's side of the frame loop: the page's animation frames step the game, the page
// is told when the first frame shows, when saved progress wants writing out to the browser's
// storage, and when the run ends; the page asks for the game's state and where its buttons are.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Due.h"
#include "engine/store/Database.h"

// Each hook is optional on the page's side, so the game also runs on a bare page.
EM_JS(void, bv_page_first_frame, (), { if (Module.bvFirstFrame) Module.bvFirstFrame(); });
EM_JS(void, bv_page_saved, (), { if (Module.bvSaved) Module.bvSaved(); });
EM_JS(void, bv_page_exit, (int status, const char* line), {
    if (Module.bvExit) Module.bvExit(status, UTF8ToString(line));
});
// The top inset of the page's safe area (a notch), in the canvas's pixels.
EM_JS(int, bv_page_safe_top, (), {
    var area = Module.bvSafeArea;
    return area && area.top > 0 ? Math.round(area.top * (window.devicePixelRatio || 1)) : 0;
});

namespace bv {

namespace {

// A page whose game has shown nothing new for a while is stepped at 20 frames a second, as a
// still desktop window is: a phone on the home screen should cost next to nothing.
constexpr double kStillStepMillis = 50.0;

struct Run {
    std::unique_ptr<GameSession> session;
    double lastMillis = 0;
    double waitedMillis = 0;
    // What the last frame said of the time until the next has something to do (RestMicros).
    std::int64_t restMicros = 0;
    bool firstFrameTold = false;
    std::string failure;
    std::string state;
    std::string located;
};

Run& TheRun() {
    static Run run;
    return run;
}

void End(int status) {
    Run& run = TheRun();
    emscripten_cancel_main_loop();
    Database::SetCommitObserver({});
    run.session.reset();
    // What the last frames saved is written out before the page says goodbye.
    bv_page_saved();
    bv_page_exit(status, run.failure.c_str());
}

void Tick() {
    Run& run = TheRun();
    if (!run.session) return;
    const double now = emscripten_get_now();
    run.waitedMillis += now - run.lastMillis;
    run.lastMillis = now;
    // The page's frames come all the same; those with nothing to do return at once, until
    // input comes (SDL queues the page's events as they happen).
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        if (run.restMicros == kDueNever || run.waitedMillis * 1000.0 < static_cast<double>(run.restMicros)) return;
        if (run.restMicros == 0 && run.session->Still() && run.waitedMillis < kStillStepMillis) return;
    }
    const auto micros = static_cast<std::int64_t>(run.waitedMillis * 1000.0);
    run.waitedMillis = 0;
    try {
        if (run.session->StepShown(micros) == GameSession::Frame::Resumed) run.lastMillis = emscripten_get_now();
        run.restMicros = run.session->RestMicros();
        if (!run.firstFrameTold && run.session->FramesPresented() > 0) {
            run.firstFrameTold = true;
            bv_page_first_frame();
        }
        if (run.session->Done()) End(run.session->Finish());
    } catch (const std::exception& e) {
        ReportFailure(kExitFailed, e.what());
        End(kExitFailed);
    }
}

}  // namespace

int RunShown(std::unique_ptr<GameSession> session) {
    Run& run = TheRun();
    run.session = std::move(session);
    run.lastMillis = emscripten_get_now();
    Database::SetCommitObserver([] { bv_page_saved(); });
    // The browser paces the frames (0: its own rate); main returns and the page goes on.
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}

void ReportFailure(int status, const std::string& line) {
    std::fprintf(stderr, "brimvault: %s\n", line.c_str());
    Run& run = TheRun();
    run.failure = line;
    // Before the loop runs (or once it is gone) nothing else will tell the page.
    if (!run.session) bv_page_exit(status, line.c_str());
}

void PrepareShown(Options& options) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth < 1 || cssHeight < 1) {
        cssWidth = EM_ASM_DOUBLE({ return window.innerWidth; });
        cssHeight = EM_ASM_DOUBLE({ return window.innerHeight; });
    }
    options.screen = std::make_pair(static_cast<int>(cssWidth + 0.5), static_cast<int>(cssHeight + 0.5));
    Application::SetSafeAreaTop(bv_page_safe_top());
}

}  // namespace bv

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* bv_web_state() {
    bv::Run& run = bv::TheRun();
    if (!run.session) return "null";
    bv::Json state = run.session->State();
    state["heap_bytes"] = static_cast<double>(__builtin_wasm_memory_size(0)) * 65536.0;
    run.state = state.dump(-1, ' ', false, bv::Json::error_handler_t::replace);
    return run.state.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bv_web_locate(const char* name) {
    bv::Run& run = bv::TheRun();
    const auto at = run.session && name ? run.session->Locate(name) : std::nullopt;
    if (!at) return "null";
    run.located = bv::Json{{"x", at->first}, {"y", at->second}}.dump();
    return run.located.c_str();
}

EMSCRIPTEN_KEEPALIVE void bv_web_back() {
    if (bv::Run& run = bv::TheRun(); run.session) {
        run.session->PressBack();
        run.restMicros = 0;
    }
}

EMSCRIPTEN_KEEPALIVE void bv_web_restart_frames() {
    if (bv::Run& run = bv::TheRun(); run.session) run.session->RestartFrameFigures();
}

EMSCRIPTEN_KEEPALIVE void bv_web_set_hidden(int hidden) {
    if (bv::Run& run = bv::TheRun(); run.session) {
        run.session->SetHiddenByHost(hidden != 0);
        run.restMicros = 0;
    }
}

}  // extern "C"
