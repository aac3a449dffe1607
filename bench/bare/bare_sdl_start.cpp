// The least an SDL2 program does to show a frame, the mark bench/start_time.sh holds the
// game's start against. In a window: SDL's video, a window of the game's kind and size, and
// its first frame presented as the game presents without a GPU (SDL's software renderer
// writing into the window's own framebuffer). Headless: SDL's dummy video driver and a
// software renderer on an offscreen surface, as the game's --headless draws. Right after the
// present it prints what the game's --quit-at-first-frame prints, and exits.
//
//   bare_sdl_start [--headless] [--screen WxH]    (540x960 unless told)
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_start: %s: %s\n", what, SDL_GetError());
    return 1;
}

void PrintFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    std::printf("first frame at %lld.%06ld cpu %.6f\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, cpu);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int w = 540, h = 960;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: bare_sdl_start [--headless] [--screen WxH]\n");
            return 2;
        }
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start SDL");
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return Fail("cannot create the offscreen surface");
        renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return Fail("cannot open a window");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return Fail("cannot create a renderer");
    SDL_SetRenderDrawColor(renderer, 40, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    PrintFirstFrame();
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
