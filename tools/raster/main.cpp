// bvraster IN.svg SIZE OUT.png: draws the picture into a SIZE x SIZE square PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bvraster IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = 0;
    const char* text = argv[2];
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), size);
    // from_chars stops at the first character that isn't part of the number, so "64px" parses as
    // 64 and only the check for the end of the text refuses it. A number too large for int is
    // reported through ec.
    if (ec != std::errc() || *end != '\0' || size < 1 || size > 4096) {
        std::fprintf(stderr, "bvraster: size '%s' is not a whole number from 1 to 4096\n", text);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "bvraster: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    // The loader leaves the stream open, so it is closed here before the result is tested, which
    // covers both outcomes.
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "bvraster: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // The result is kept so the surface is freed whether or not the save worked.
    const bool ok = IMG_SavePNG(picture, argv[3]) == 0;
    if (!ok) std::fprintf(stderr, "bvraster: %s: %s\n", argv[3], IMG_GetError());
    SDL_FreeSurface(picture);
    return ok ? 0 : 1;
}
