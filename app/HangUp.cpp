#include "app/HangUp.h"

#include <csignal>

namespace bv {

namespace {
volatile std::sig_atomic_t hungUp = 0;

extern "C" void OnHangUp(int) { hungUp = 1; }
}  // namespace

void CatchHangUp() {
#ifndef __EMSCRIPTEN__
    struct sigaction previous {};
    if (sigaction(SIGHUP, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction on {};
    on.sa_handler = OnHangUp;
    sigemptyset(&on.sa_mask);
    sigaction(SIGHUP, &on, nullptr);
#endif
}

bool HungUp() { return hungUp != 0; }

}  // namespace bv
