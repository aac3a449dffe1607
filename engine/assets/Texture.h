#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace bv {

/// A picture in memory (RGBA32 surface), loaded once from the asset folder. The renderer
/// uploads it on first draw and keys its cache by `id`. Its pixels are looked at once, where
/// it is made (a picture decoded ahead is looked at on the decoding thread, not at upload).
///
/// Its size (`Width`, `Height`, what layout goes by) is the picture's own; its pixels may be
/// fewer (`PixelWidth`, `PixelHeight`: a map drawn at the size a small window shows it), and a
/// picture for a world that is never drawn has none at all.
class Texture {
public:
    Texture(std::string name, SDL_Surface* surface);  // takes ownership; sized as its pixels
    /// Pixels (owned, may be null) standing for a picture of `width` x `height`.
    Texture(std::string name, SDL_Surface* surface, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The size of the pixels, in which draw sources are given (kept after they are released).
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    /// The decoded pixels; null once a renderer has taken its own copy and let them go.
    SDL_Surface* Surface() const { return surface_; }
    /// Frees the decoded pixels: a renderer that keeps its own copy of the picture calls this
    /// on upload, so a big picture is not held twice. Size and the facts looked at remain.
    /// Game thread only (where pictures are drawn).
    void ReleasePixels() const;
    std::uint64_t Id() const { return id_; }
    /// No pixel lets anything through: it may be drawn without blending.
    bool Opaque() const { return opaque_; }
    /// Every pixel is `Texel()` (R, G, B, A): it may be drawn as a filled rectangle.
    bool Uniform() const { return uniform_; }
    const std::uint8_t* Texel() const { return texel_; }

private:
    std::string name_;
    mutable SDL_Surface* surface_;  // the pixels may go while the picture is shared
    int width_;
    int height_;
    int pixelWidth_;
    int pixelHeight_;
    std::uint64_t id_;
    bool opaque_ = false;
    bool uniform_ = false;
    std::uint8_t texel_[4] = {0, 0, 0, 0};
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace bv
