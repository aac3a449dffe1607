#include "engine/assets/Texture.h"

#include <SDL.h>

#include <atomic>

namespace bv {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
}

Texture::Texture(std::string name, SDL_Surface* surface)
    : name_(std::move(name)), surface_(surface), width_(surface ? surface->w : 0), height_(surface ? surface->h : 0),
      id_(g_nextTextureId++) {}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace bv
