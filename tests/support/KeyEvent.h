#pragma once
// A key press as SDL delivers it, for tests that feed Input directly.
#include <SDL.h>

namespace bv::test {

inline SDL_Event Key(SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

}  // namespace bv::test
