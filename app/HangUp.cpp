#include "app/HangUp.h"

#include <csignal>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <semaphore.h>

#include <thread>
#endif

namespace bv {

namespace {
volatile std::sig_atomic_t hungUp = 0;

#ifndef __EMSCRIPTEN__
// A loop asleep in SDL's wait for events does not see the mark, and SDL restarts its wait when
// a signal breaks it; the handler can only post a semaphore, so a thread waiting on that
// hands the loop an event that wakes it (a quit, as SIGTERM's is).
sem_t hangUpPosted;

extern "C" void OnHangUp(int) {
    hungUp = 1;
    sem_post(&hangUpPosted);
}
#endif
}  // namespace

void CatchHangUp() {
#ifndef __EMSCRIPTEN__
    static bool caught = false;
    if (caught) return;
    struct sigaction previous {};
    if (sigaction(SIGHUP, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    if (sem_init(&hangUpPosted, 0, 0) != 0) return;
    caught = true;
    std::thread([] {
        while (sem_wait(&hangUpPosted) != 0) {
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }).detach();
    struct sigaction on {};
    on.sa_handler = OnHangUp;
    sigemptyset(&on.sa_mask);
    sigaction(SIGHUP, &on, nullptr);
#endif
}

bool HungUp() { return hungUp != 0; }

}  // namespace bv
