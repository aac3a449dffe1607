/*
 * Turns PNG bytes into RGBA32 surfaces and surfaces into PNG files, through SDL_image in the
 * browser build and through libpng's simplified API elsewhere. Both builds offer the same two
 * functions, which keep no state between calls. The caller owns a decoded surface and frees it; a
 * surface given for saving stays the caller's.
 */
#include "engine/assets/PngCodec.h"

#if defined(__EMSCRIPTEN__)
#include <SDL_image.h>
#else
#include <png.h>
#endif

namespace bv {

#if defined(__EMSCRIPTEN__)

SDL_Surface* DecodePng(const std::string& bytes) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = in ? IMG_LoadPNG_RW(in) : nullptr;
    // IMG_LoadPNG_RW leaves its source open, so the stream is closed here whether or not decoding
    // worked.
    if (in) SDL_RWclose(in);
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return rgba;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) { return IMG_SavePNG(surface, file.c_str()) == 0; }

#else

SDL_Surface* DecodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SDL_SetError("%s", image.message);
        return nullptr;
    }
    // Set between the two read calls, this makes libpng expand palette, grey or 16-bit files to
    // four 8-bit channels, the byte order of RGBA32.
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                       32, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        // Only this way out has to free the reader: png_image_finish_read releases it itself, on
        // success and on failure.
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, rgba->pixels, rgba->pitch, nullptr)) {
        SDL_SetError("%s", image.message);
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    const bool ok = png_image_write_to_file(&image, file.c_str(), 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    if (locked) SDL_UnlockSurface(rgba);
    if (!ok) SDL_SetError("%s", image.message);
    // Only a converted copy is freed here.
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok;
}

#endif

}  // namespace bv
