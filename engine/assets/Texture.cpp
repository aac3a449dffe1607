/*
 * Takes ownership of a decoded SDL surface and scans its pixels once, in the constructor, so the
 * answers outlive the pixels. The shorter constructor hands on to the longer one, and a null
 * surface skips the scan. ReleasePixels frees the surface early; the destructor goes through it
 * too.
 */
#include "engine/assets/Texture.h"

#include <SDL.h>

#include <atomic>

namespace bv {

namespace {

// Atomic because textures may be made on a decoding thread as well as the game thread.
std::atomic<std::uint64_t> g_nextTextureId{1};

// Fully opaque pictures skip blending, and one-colour pictures (veils, faders) are filled
// instead of stretched, which the software renderer does many times faster, above all when
// faded.
void Inspect(SDL_Surface* s, bool& opaque, bool& uniform, std::uint8_t texel[4]) {
    opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format);
    uniform = false;
    // On this return or a failed lock, `opaque` keeps the format's answer and `uniform` stays
    // false.
    if (s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const Uint32 mask = s->format->Amask;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    bool allOpaque = true, same = true;
    for (int y = 0; y < s->h && (allOpaque || same); ++y) {
        // The pitch counts bytes, padding included, so the row offset is added before the cast to
        // pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != mask) allOpaque = false;
            if (row[x] != first) same = false;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    opaque = opaque || allOpaque;
    uniform = same;
    SDL_GetRGBA(first, s->format, &texel[0], &texel[1], &texel[2], &texel[3]);
}

}  // namespace

Texture::Texture(std::string name, SDL_Surface* surface)
    : Texture(std::move(name), surface, surface ? surface->w : 0, surface ? surface->h : 0) {}

Texture::Texture(std::string name, SDL_Surface* surface, int width, int height)
    : name_(std::move(name)), surface_(surface), width_(width), height_(height),
      pixelWidth_(surface ? surface->w : 0), pixelHeight_(surface ? surface->h : 0), id_(g_nextTextureId++) {
    if (surface_) Inspect(surface_, opaque_, uniform_, texel_);
}

Texture::~Texture() { ReleasePixels(); }

void Texture::ReleasePixels() const {
    if (surface_) SDL_FreeSurface(surface_);
    // Nulling the pointer makes a second call, or the destructor after it, do nothing.
    surface_ = nullptr;
}

}  // namespace bv
