#pragma once

struct SDL_Window;

namespace bv {

/// Whether a window manager looks after the window's desktop, so that a request for full
/// screen is carried out. Only a bare X server (a kiosk, a test display) has none; other
/// systems always answer yes.
bool HasWindowManager(SDL_Window* window);

}  // namespace bv
