#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace bv {

/// A picture in memory (RGBA32 surface), loaded once from the asset folder. The renderer
/// uploads it on first draw and keys its cache by `id`.
class Texture {
public:
    Texture(std::string name, SDL_Surface* surface);  // takes ownership
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Surface* Surface() const { return surface_; }
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    SDL_Surface* surface_;
    int width_;
    int height_;
    std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace bv
